// The page's recipe storage against stand-ins for the browser's storage: one that keeps, one
// that refuses to be named, one that is full, one that holds something else under the page's
// key; the own file is kept, refused or used for the visit only, and the program's file system
// is handed the right bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createStorage } from '../../../src/web/site/zarnobel-storage.js';
import {
  createRecipes, isText, mostBytesKept, ownRecipesKey,
} from '../../../src/web/site/zarnobel-recipes.js';

// A storage of the browser's: a map, or one whose every call throws as a blocked one does, or
// one that holds at most `room` characters, as a full one.
function fakeStore({ blocked = false, room = Infinity, kept = {} } = {}) {
  const items = new Map(Object.entries(kept));
  const refuse = () => { throw new Error('SecurityError'); };
  return {
    items,
    getItem: (key) => (blocked ? refuse() : (items.has(key) ? items.get(key) : null)),
    setItem: (key, value) => {
      if (blocked) {
        refuse();
      }
      if (value.length > room) {
        throw new Error('QuotaExceededError');
      }
      items.set(key, value);
    },
    removeItem: (key) => (blocked ? refuse() : items.delete(key)),
  };
}

// The program's file system as the page uses it.
function fakeProgram() {
  const files = new Map();
  return {
    files,
    FS: {
      writeFile: (name, bytes) => files.set(name, bytes),
      rename: (from, to) => { files.set(to, files.get(from)); files.delete(from); },
      analyzePath: (name) => ({ exists: files.has(name) }),
      unlink: (name) => files.delete(name),
    },
  };
}

function setUp(store) {
  const told = [];
  const program = fakeProgram();
  const recipes = createRecipes({ storage: createStorage(() => store),
    tell: (what) => told.push(what), running: () => program });
  recipes.shipped = new TextEncoder().encode('shipped\r\n');
  return { recipes, told, program };
}

const file = (name, bytes) => ({ name, arrayBuffer: async () => bytes.buffer });
const text = (words) => new TextEncoder().encode(words);

const keptCases = [
  { name: 'a storage that keeps', store: () => fakeStore(), kept: true },
  { name: 'a storage the browser blocks', store: () => fakeStore({ blocked: true }), kept: false },
  { name: 'a full storage', store: () => fakeStore({ room: 10 }), kept: false },
];

for (const { name, store, kept } of keptCases) {
  test(`an own file with ${name}: used now, ${kept ? 'and' : 'not'} kept for the next visit`,
    async () => {
      const browserStore = store();
      const { recipes, told, program } = setUp(browserStore);
      await recipes.useOwn(file('mine.lst', text('Mild Ale\r\n')));
      assert.deepEqual([...program.files.get('/recipe.lst')], [...text('Mild Ale\r\n')]);
      assert.deepEqual(told.at(-1), { own: true, text: kept ? 'Recipes from mine.lst'
        : 'Recipes from mine.lst, until this page closes (the browser keeps no copy)' });
      const next = setUp(browserStore);
      next.recipes.loadOwn();
      assert.equal(next.recipes.ownName, kept ? 'mine.lst' : '');
      assert.deepEqual([...next.recipes.current()],
        [...(kept ? text('Mild Ale\r\n') : next.recipes.shipped)]);
    });
}

test('a file larger than the storage keeps is used for the visit and never stored', async () => {
  const store = fakeStore({ kept: { [ownRecipesKey]: JSON.stringify({ name: 'old.lst',
    data: btoa('old') }) } });
  const { recipes } = setUp(store);
  const large = new Uint8Array(mostBytesKept + 1).fill(0x41);
  await recipes.useOwn(file('large.lst', large));
  assert.equal(recipes.current().length, large.length);
  assert.equal(store.items.has(ownRecipesKey), false, 'nor does the older file come back');
});

// Anything under the page's key that the page did not write is passed over.
const foreignCases = [
  ['text that is no JSON', 'recipes'],
  ['JSON of another kind', JSON.stringify([1, 2])],
  ['a name without bytes', JSON.stringify({ name: 'x.lst' })],
  ['bytes that are no base64', JSON.stringify({ name: 'x.lst', data: '***' })],
  ['a name that is no string', JSON.stringify({ name: 5, data: btoa('x') })],
];
for (const [name, value] of foreignCases) {
  test(`kept under the page's key, ${name} gives the shipped recipes`, () => {
    const { recipes } = setUp(fakeStore({ kept: { [ownRecipesKey]: value } }));
    recipes.loadOwn();
    assert.equal(recipes.own, null);
    assert.equal(recipes.current(), recipes.shipped);
  });
}

test('a file that is no text is refused and the recipes stay as they were', async () => {
  const { recipes, told, program } = setUp(fakeStore());
  await recipes.useOwn(file('mine.lst', text('Stout\r\n')));
  const picture = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]);
  await recipes.useOwn(file('beer.png', picture));
  assert.deepEqual(told.at(-1), { own: true,
    text: 'beer.png is not a text file: the recipes stay as they were' });
  assert.deepEqual([...program.files.get('/recipe.lst')], [...text('Stout\r\n')]);
  const zeros = new Uint8Array(100);
  zeros.set(text('Stout'));
  assert.equal(isText(zeros), false, 'mostly zeros');
  assert.equal(isText(text('Caf\u00e9 Stout \u2013 50\u00b0F')), true);
});

test('the shipped recipes again: the own file goes from the storage and the program', async () => {
  const store = fakeStore();
  const { recipes, told, program } = setUp(store);
  await recipes.useOwn(file('mine.lst', text('Porter\r\n')));
  recipes.useShipped();
  assert.equal(store.items.has(ownRecipesKey), false);
  assert.deepEqual(told.at(-1), { own: false, text: '' });
  assert.deepEqual([...program.files.get('/recipe.lst')], [...recipes.shipped]);
  recipes.shipped = null;
  recipes.handOver(program);
  assert.equal(program.files.has('/recipe.lst'), false, 'no file: the program reports it');
});
