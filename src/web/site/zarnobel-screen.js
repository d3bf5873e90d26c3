// The program's screen on the page: its picture on the canvas at the largest whole scale that
// fits, the border colour around it, and its rows as text for a screen reader.

// Where a picture of `picture` pixels stands in a room of `room` CSS pixels, on a display of
// `ratio` device pixels to the CSS pixel: at the largest whole scale in device pixels, so that
// every picture pixel is a square of them, and in the middle; where the room is smaller than the
// picture, it shrinks smoothly to fit. The size and place in CSS pixels.
export function fitPicture(picture, room, ratio) {
  const device = { width: room.width * ratio, height: room.height * ratio };
  const fits = Math.min(device.width / picture.width, device.height / picture.height);
  const scale = fits >= ratio ? Math.floor(fits) : fits;
  const width = picture.width * scale;
  const height = picture.height * scale;
  return {
    smooth: !Number.isInteger(scale),
    width: width / ratio,
    height: height / ratio,
    left: Math.floor((device.width - width) / 2) / ratio,
    top: Math.floor((device.height - height) / 2) / ratio,
  };
}

// What a screen reader reads: the rows' words, the frames and shades drawn around them left
// out (each as a blank, so that the rows keep their lines).
const frameCharacters = /[\u2500-\u259f]/g;
export function wordsOf(rows) {
  return rows.split('\n').map((row) => row.replace(frameCharacters, ' ').trimEnd()).join('\n');
}

// The canvas keeps the size of the program's picture, which the program hands over with every
// picture; until the first one it has the page's own.
export function createScreen({ canvas, stage, text, themeColour, background }) {
  const picture = canvas.getContext('2d');
  const screen = {
    rows: '',  // the 25 rows as the program gave them, frames included

    fit() {
      const placed = fitPicture({ width: canvas.width, height: canvas.height },
        { width: stage.clientWidth, height: stage.clientHeight }, window.devicePixelRatio || 1);
      canvas.classList.toggle('smooth', placed.smooth);
      canvas.style.width = `${placed.width}px`;
      canvas.style.height = `${placed.height}px`;
      canvas.style.left = `${placed.left}px`;
      canvas.style.top = `${placed.top}px`;
    },
    // The `width` x `rows` rectangle at (left, top) of the program's picture of `pitch` x
    // `height` pixels, R, G, B, A bytes each.
    show(bytes, pitch, height, left, top, width, rows) {
      if (canvas.width !== pitch || canvas.height !== height) {
        canvas.width = pitch;
        canvas.height = height;
        screen.fit();
      }
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, pitch * height * 4);
      picture.putImageData(new ImageData(pixels, pitch, height), 0, 0, left, top, width, rows);
    },
    fillAround(red, green, blue) {
      const colour = `rgb(${red}, ${green}, ${blue})`;
      background.style.background = colour;
      themeColour.setAttribute('content', colour);
    },
    showText(rows) {
      screen.rows = rows;
      text.textContent = wordsOf(rows);
    },
  };
  return screen;
}
