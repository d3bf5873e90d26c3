// The browser's storage, where it has one for the page: a browser that blocks it (or throws at
// its very name) keeps nothing, and the page works on for this visit. `store` gives the storage
// (window.localStorage); it may throw.
export function createStorage(store) {
  return {
    get(key) {
      try {
        return store().getItem(key);
      } catch (error) {
        return null;
      }
    },
    set(key, value) {
      try {
        store().setItem(key, value);
        return true;
      } catch (error) {
        return false;
      }
    },
    remove(key) {
      try {
        store().removeItem(key);
      } catch (error) {
        // nothing was kept
      }
    },
  };
}
