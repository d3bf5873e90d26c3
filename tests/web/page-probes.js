// What the browser tests and benchmarks look at in the page, injected into every page before
// its own scripts (see browser.js): window.zarnobel, made of the page's own modules once they
// have run, with a log of the program's tones, its keys taken, whether it waits at a prompt,
// and when it drew its first picture. The page itself keeps none of this.
(() => {
  'use strict';

  if (window.zarnobel || !/^https?:$/.test(location.protocol)) {
    return;
  }
  let site = null;
  const loaded = new Promise((resolve) => {
    document.addEventListener('DOMContentLoaded', () => {
      if (!document.querySelector('script[type="module"][src="zarnobel.js"]')) {
        return;
      }
      const module = (name) => import(new URL(name, document.baseURI).href);
      Promise.all([module('zarnobel.js'), module('zarnobel-audio.js')])
        .then(([page, audio]) => resolve({ ...page, squareTone: audio.squareTone }), () => {});
    });
  }).then((modules) => {
    site = modules;
    const { bridge } = site;
    bridge.toneLog = [];
    bridge.keysTaken = 0;
    bridge.firstPictureAt = null;
    Object.defineProperty(bridge, 'awaitingKey', {
      get: () => bridge.sleeping !== null && bridge.sleeping.atPrompt,
    });
    const wrap = (name, after) => {
      const call = bridge[name];
      bridge[name] = (...rest) => {
        const result = call(...rest);
        after(result, ...rest);
        return result;
      };
    };
    wrap('beginRun', () => { bridge.toneLog = []; });
    wrap('takeKey', (key) => {
      if (key !== null) {
        bridge.keysTaken += 1;
      }
    });
    wrap('startTone', () => { bridge.toneLog.push(bridge.sounding); });
    wrap('showPicture', () => {
      if (bridge.firstPictureAt === null) {
        bridge.firstPictureAt = performance.now();
      }
    });
    return site;
  });
  const get = (take) => (site === null ? undefined : take(site));
  window.zarnobel = {
    loaded,
    ready: loaded.then((modules) => modules.ready),
    get page() { return get((modules) => modules.bridge); },
    get recipes() { return get((modules) => modules.recipes); },
    get trail() { return get((modules) => modules.trail); },
    get screenRows() { return get((modules) => modules.screen.rows); },
    get state() { return get((modules) => modules.app.state); },
    get module() { return get((modules) => modules.app.module); },
    get audio() { return get((modules) => modules.sound.audio); },
    get scheduleTone() { return get((modules) => modules.squareTone); },
  };
})();
