// The way from the title to the screen shown, as the keys the program took: each key that gives
// a printable character as that character, any other as a blank (which every prompt takes as the
// other key did: it goes on, or it is refused). At each prompt the screen is a stop on the way; a
// screen seen before (the main menu again, a refused key's prompt) cuts the way back to where it
// was first seen. The address's fragment holds the way, so that a link types it ahead; the
// browser's history gets a new entry where a menu choice led on.

// The keys a link types ahead: as many as the PC's keyboard holds.
const mostLinkKeys = 15;
const linkPrefix = '#keys=';

// The keys of a link's fragment (`hash`); null where the fragment holds no such keys.
export function keysOfAddress(hash) {
  if (!hash.startsWith(linkPrefix)) {
    return null;
  }
  let keys;
  try {
    keys = decodeURIComponent(hash.slice(linkPrefix.length));
  } catch (error) {
    return null;
  }
  return /^[\x20-\x7e]{1,15}$/.test(keys) ? keys : null;
}

// `location` and `history` as the window has them.
export function createTrail(location, history) {
  const trail = {
    keys: '',
    stops: [],

    reset() {
      trail.keys = '';
      trail.stops = [];
    },
    // A key event the program took.
    took(key) {
      const plain = key.key.length === 1 && !key.ctrlKey && !key.altKey && !key.metaKey
        && key.key >= ' ' && key.key <= '~';
      trail.keys += plain ? key.key : ' ';
    },
    atPrompt(rows) {
      const seen = trail.stops.findIndex((stop) => stop.rows === rows);
      if (seen >= 0) {
        trail.stops.length = seen + 1;
        trail.keys = trail.stops[seen].keys;
      } else {
        trail.stops.push({ rows, keys: trail.keys });
      }
      trail.showInAddress();
    },
    showInAddress() {
      const keys = trail.keys.length <= mostLinkKeys ? trail.keys : '';
      const shown = keysOfAddress(location.hash);
      if (keys === (shown === null ? '' : shown)) {
        return;
      }
      const address = `${location.pathname}${location.search}`
        + (keys === '' ? '' : `${linkPrefix}${encodeURIComponent(keys)}`);
      const choice = keys.length > (shown || '').length && /[1-9]$/.test(keys)
        && keys.startsWith(shown || '');
      try {
        if (choice) {
          history.pushState(null, '', address);
        } else {
          history.replaceState(null, '', address);
        }
      } catch (error) {
        // a browser that limits how often the address changes keeps the older one
      }
    },
  };
  return trail;
}
