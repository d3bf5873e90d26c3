// Where the page puts the program's picture: at the largest whole scale of device pixels that the
// room has, in its middle on whole device pixels, and shrunk smoothly where the room is smaller
// than the picture; on displays of 1, 1.5, 2 and 3 device pixels to the CSS pixel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fitPicture } from '../../../src/web/site/zarnobel-screen.js';

const picture = { width: 736, height: 416 };

const cases = [
  { name: 'a room for twice the picture', room: [1600, 1000], ratio: 1,
    placed: { smooth: false, width: 1472, height: 832, left: 64, top: 84 } },
  { name: 'a room just short of twice', room: [1471, 1000], ratio: 1,
    placed: { smooth: false, width: 736, height: 416, left: 367, top: 292 } },
  { name: 'a room whose height decides', room: [3000, 900], ratio: 1,
    placed: { smooth: false, width: 1472, height: 832, left: 764, top: 34 } },
  { name: 'a room smaller than the picture', room: [368, 1000], ratio: 1,
    placed: { smooth: true, width: 368, height: 208, left: 0, top: 396 } },
  // 1.5: three device pixels to each picture pixel, not two and a quarter.
  { name: 'a display of 1.5 device pixels', room: [1600, 1000], ratio: 1.5,
    placed: { smooth: false, width: 1472, height: 832, left: 64, top: 84 } },
  { name: 'a display of 2 device pixels, an odd room', room: [1101, 700], ratio: 2,
    placed: { smooth: false, width: 736, height: 416, left: 182.5, top: 142 } },
  { name: 'a display of 3 device pixels', room: [1000, 800], ratio: 3,
    placed: { smooth: false, width: 981 + 1 / 3, height: 554 + 2 / 3, left: 9.333333333333334,
      top: 122.66666666666667 } },
];

for (const { name, room, ratio, placed } of cases) {
  test(`the picture in ${name}`, () => {
    const [width, height] = room;
    const fitted = fitPicture(picture, { width, height }, ratio);
    assert.equal(fitted.smooth, placed.smooth);
    for (const side of ['width', 'height', 'left', 'top']) {
      assert.ok(Math.abs(fitted[side] - placed[side]) < 1e-9,
        `${side} ${fitted[side]}, not ${placed[side]}`);
    }
    if (!fitted.smooth) {
      // every picture pixel a whole square of device pixels, on whole device pixels
      const scale = (fitted.width * ratio) / picture.width;
      assert.ok(Number.isInteger(scale) && Number.isInteger(Math.round(fitted.left * ratio * 1e6)
        / 1e6), `scale ${scale}`);
      assert.equal(fitted.height * ratio, picture.height * scale);
    }
  });
}
