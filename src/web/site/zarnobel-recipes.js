// The recipe file the program reads at every visit of its recipes: the shipped one, or the
// user's own, kept in the browser's storage until the user goes back to the shipped one.

export const ownRecipesKey = 'zarnobel.ownRecipes';
// No browser keeps much more than this in a page's storage (base64 makes it a third larger); a
// larger file is used for the visit only, and never encoded.
export const mostBytesKept = 3 * 1024 * 1024;
const recipeFileName = '/recipe.lst';
// A recipe file is text, whatever bytes it holds: only a file that begins as a picture, a sound,
// an archive, a document or a program does, or one whose first bytes are zeros by a tenth or
// more, is plainly none.
const bytesLookedAt = 65536;
const mostZeros = 0.1;
const binarySignatures = [
  [0x89, 0x50, 0x4e, 0x47],  // PNG
  [0xff, 0xd8, 0xff],  // JPEG
  [0x47, 0x49, 0x46, 0x38],  // GIF
  [0x52, 0x49, 0x46, 0x46],  // RIFF: WAV, WebP, AVI
  [0x4f, 0x67, 0x67, 0x53],  // Ogg
  [0x49, 0x44, 0x33],  // MP3 with its tags
  [0x25, 0x50, 0x44, 0x46, 0x2d],  // PDF
  [0xd0, 0xcf, 0x11, 0xe0],  // older office documents
  [0x50, 0x4b, 0x03, 0x04],  // ZIP, and the office documents made of one
  [0x1f, 0x8b],  // gzip
  [0x37, 0x7a, 0xbc, 0xaf],  // 7-Zip
  [0x52, 0x61, 0x72, 0x21],  // RAR
  [0x7f, 0x45, 0x4c, 0x46],  // ELF programs
  [0x00, 0x61, 0x73, 0x6d],  // WebAssembly
];

export function isText(bytes) {
  const start = bytes.subarray(0, bytesLookedAt);
  if (binarySignatures.some((signature) => signature.length <= start.length
    && signature.every((byte, at) => start[at] === byte))) {
    return false;
  }
  return start.filter((byte) => byte === 0).length < start.length * mostZeros;
}

function bytesToBase64(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return btoa(text);
}

function isBase64(text) {
  return text.length % 4 === 0 && /^[A-Za-z0-9+/]*={0,2}$/.test(text);
}

function base64ToBytes(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; at += 1) {
    bytes[at] = binary.charCodeAt(at);
  }
  return bytes;
}

// `storage` as createStorage makes it; `tell({ own, text })` shows which recipes the program
// reads (own: the user's file, whose name the text gives) or why a file was refused (text only).
// `running()` gives the module of the program that runs now, if any.
export function createRecipes({ storage, tell, running }) {
  const recipes = {
    shipped: null,
    own: null,
    ownName: '',

    // Only what the page itself wrote is taken: a name and the bytes in base64, both strings.
    // Anything else kept under the page's key (another program's, a damaged one) is passed over
    // for the shipped recipes.
    loadOwn() {
      recipes.own = null;
      recipes.ownName = '';
      try {
        const kept = JSON.parse(storage.get(ownRecipesKey) || 'null');
        if (kept === null || typeof kept !== 'object' || typeof kept.name !== 'string'
          || typeof kept.data !== 'string' || !isBase64(kept.data)) {
          return;
        }
        recipes.own = base64ToBytes(kept.data);
        recipes.ownName = kept.name;
      } catch (error) {
        recipes.own = null;
        recipes.ownName = '';
      }
    },
    current() {
      return recipes.own || recipes.shipped;
    },
    async useOwn(file) {
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        tell({ own: Boolean(recipes.own),
          text: `${file.name} could not be read: the recipes stay as they were` });
        return;
      }
      if (!isText(bytes)) {
        tell({ own: Boolean(recipes.own),
          text: `${file.name} is not a text file: the recipes stay as they were` });
        return;
      }
      recipes.own = bytes;
      recipes.ownName = file.name;
      // A file too large for the browser's storage, or a browser that keeps nothing: this visit
      // only, and no older file comes back at the next.
      const kept = bytes.length <= mostBytesKept && storage.set(ownRecipesKey,
        JSON.stringify({ name: file.name, data: bytesToBase64(bytes) }));
      if (!kept) {
        storage.remove(ownRecipesKey);
      }
      recipes.showChoice(kept);
      recipes.handOver(running());
    },
    useShipped() {
      recipes.own = null;
      recipes.ownName = '';
      storage.remove(ownRecipesKey);
      recipes.showChoice(true);
      recipes.handOver(running());
    },
    // Puts the file where the program looks for it; without one the program reports it missing.
    // A new file takes the old one's name at once, so that a program reading the old one reads
    // it to its end, as when a file is replaced on a disk.
    handOver(module) {
      if (!module) {
        return;
      }
      const bytes = recipes.current();
      if (bytes) {
        module.FS.writeFile(`${recipeFileName}.new`, bytes);
        module.FS.rename(`${recipeFileName}.new`, recipeFileName);
      } else if (module.FS.analyzePath(recipeFileName).exists) {
        module.FS.unlink(recipeFileName);
      }
    },
    showChoice(kept) {
      if (!recipes.own) {
        tell({ own: false, text: '' });
      } else {
        const until = kept ? '' : ', until this page closes (the browser keeps no copy)';
        tell({ own: true, text: `Recipes from ${recipes.ownName}${until}` });
      }
    },
  };
  return recipes;
}
