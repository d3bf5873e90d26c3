// Minifies one script of the site with Debian's terser: the comments and the white space go, dead
// code is dropped and the names local to a function are shortened. Every name another script or
// the page can see (a script's top-level names, every property, the exports of a module) stays
// as it is, so the page script, its modules and the program's loader keep working together.
// A stylesheet loses its comments and the white space that separates nothing.
//   node WebMinify.js TERSER INPUT OUTPUT   (TERSER: the folder of the terser module)
'use strict';

const fs = require('fs');

// White space stays only where it separates two words or values ("and (hover: none)", "0 0");
// around a brace, a semicolon, a comma or a child combinator it means nothing, nor after a
// property's colon inside a block of declarations (in a selector it would: "a :hover").
function minifiedStylesheet(text) {
  return text.replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,>])\s*/g, '$1')
    .replace(/\{([^{}]*)\}/g, (block, declarations) => `{${declarations.replace(/:\s+/g, ':')}}`)
    .replace(/;}/g, '}')
    .trim();
}

async function minifiedScript(terserFolder, text) {
  const terser = require(terserFolder);
  const result = await terser.minify(text, {
    compress: { passes: 2 },
    mangle: true,
    format: { comments: false },
  });
  return result.code;
}

async function main() {
  const [terserFolder, input, output] = process.argv.slice(2);
  if (!output) {
    throw new Error('usage: node WebMinify.js TERSER INPUT OUTPUT');
  }
  const text = fs.readFileSync(input, 'utf8');
  fs.writeFileSync(output, input.endsWith('.css')
    ? minifiedStylesheet(text) : await minifiedScript(terserFolder, text));
}

main().catch((error) => {
  console.error(`WebMinify.js: ${error.message}`);
  process.exit(1);
});
