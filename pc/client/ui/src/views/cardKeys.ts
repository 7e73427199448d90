// The keys of the cards a windowed grid draws, by game. A game drawn before keeps its key, and so
// its element, for as long as it stays drawn. A game coming into view takes the key of a card
// that left, where the page can move that one element without moving a card that stays (the
// cards that stay keep their order, and an element is moved when it was before one placed ahead
// of it): scrolling down, the cards that left above lend their elements to those coming in below
// instead of being thrown away while new ones are made. Otherwise it gets a new key. The card of
// the game that holds the focus lends nothing: its focus would stay with another game.

/**
 * `drawn`'s games in order, each with its key; `previous` is the last drawing's, in its order, and
 * `focused` the game whose card holds the focus.
 */
export function cardKeys(
  previous: ReadonlyMap<string, number>,
  drawn: readonly string[],
  focused: string | null,
  newKey: () => number,
): Map<string, number> {
  const staying = new Set(drawn);
  const placeBefore = new Map<number, number>();
  const left: number[] = [];
  let place = 0;
  for (const [slug, key] of previous) {
    placeBefore.set(key, place++);
    if (!staying.has(slug) && slug !== focused) left.push(key);
  }
  // For each card, the earliest former place among the cards kept after it.
  const keptAfter = new Array<number>(drawn.length);
  let earliest = Infinity;
  for (let index = drawn.length - 1; index >= 0; index--) {
    keptAfter[index] = earliest;
    const kept = previous.get(drawn[index]!);
    if (kept !== undefined) earliest = placeBefore.get(kept)!;
  }
  const keys = new Map<string, number>();
  let lent = 0;
  drawn.forEach((slug, index) => {
    const kept = previous.get(slug);
    if (kept !== undefined) keys.set(slug, kept);
    else if (lent < left.length && placeBefore.get(left[lent]!)! < keptAfter[index]!) keys.set(slug, left[lent++]!);
    else keys.set(slug, newKey());
  });
  return keys;
}
