// Minifies one script of the site with Debian's terser: the comments and the white space go, dead
// code is dropped and the names local to a function are shortened. Every name another script or
// the page can see (a script's top-level names, every property, the exports of a module) stays
// as it is, so the page script, its modules and the program's loader keep working together.
//   node WebMinify.js TERSER INPUT OUTPUT   (TERSER: the folder of the terser module)
'use strict';

const fs = require('fs');

async function main() {
  const [terserFolder, input, output] = process.argv.slice(2);
  if (!output) {
    throw new Error('usage: node WebMinify.js TERSER INPUT OUTPUT');
  }
  const terser = require(terserFolder);
  const result = await terser.minify(fs.readFileSync(input, 'utf8'), {
    compress: { passes: 2 },
    mangle: true,
    format: { comments: false },
  });
  fs.writeFileSync(output, result.code);
}

main().catch((error) => {
  console.error(`WebMinify.js: ${error.message}`);
  process.exit(1);
});
