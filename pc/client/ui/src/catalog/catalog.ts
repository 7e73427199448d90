// Placeholder until the catalogue model lands: the page starts with an empty catalogue and
// never refreshes it.

/** Fills the catalogue from the cache or the compiled-in list, synchronously. */
export function loadCachedCatalog(): void {}

/** Asks the native side for the catalogue; true when it changed. */
export function refreshCatalog(): Promise<boolean> {
  return Promise.resolve(false);
}
