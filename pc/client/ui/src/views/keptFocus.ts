// The game whose card holds the focus in a grid of cards keyed by their game, and the focus given
// back when a drawing takes it away. A card stays while its game stays in the list, so the focus
// is lost only when the list is reordered (its element moved) or its game left: the focus then
// goes back to the game's card, or, once the game is gone, to the card now at its place, or to
// the grid's empty text; never to the page's body. The focused card is kept in view whenever the
// list or the column count changes.
import { useLayoutEffect, useRef, type FocusEvent, type RefObject } from 'react';
import type { CatalogGame } from '../catalog/catalogGame';
import { focusOnBody } from '../ui/focusPlace';

export interface FocusedCard {
  slug: string;
  /** Its place in the list when it took the focus. */
  place: number;
}

/**
 * The place in `games` of the card that holds, or takes back, the focus: its game's, else the
 * card now at its place (the last when the list got shorter); null when the list is empty.
 */
export function keptPlace(games: readonly Pick<CatalogGame, 'slug'>[], focused: FocusedCard): number | null {
  const place = games.findIndex((game) => game.slug === focused.slug);
  if (place >= 0) return place;
  return games.length === 0 ? null : Math.min(focused.place, games.length - 1);
}

/** The card at `place` in the grid `list`, whose items carry their place from 1 (`aria-posinset`). */
const cardAt = (list: HTMLElement | null, place: number) =>
  list?.querySelector<HTMLElement>(`[aria-posinset="${place + 1}"] button`) ?? null;

/**
 * Follows the focus in the grid `list` (give it `onFocus` and `onBlur`) drawn from `games` with
 * `columns`; `empty` is the text shown instead of an empty grid, which takes the focus when the
 * list empties under it.
 */
export function useKeptFocus(
  list: RefObject<HTMLElement | null>,
  empty: RefObject<HTMLElement | null>,
  games: readonly CatalogGame[],
  columns: number,
) {
  const focused = useRef<FocusedCard | null>(null);

  function onFocus(event: FocusEvent<HTMLElement>) {
    const place = Number(event.target.closest('[aria-posinset]')?.getAttribute('aria-posinset')) - 1;
    const game = games[place];
    focused.current = game ? { slug: game.slug, place } : null;
  }

  function onBlur(event: FocusEvent<HTMLElement>) {
    const next = event.relatedTarget;
    if (next instanceof Node) {
      if (!event.currentTarget.contains(next)) focused.current = null;
      return;
    }
    // Towards nothing: a press on a bare part of the page, or the card leaving the document, which
    // takes the focus back below. Only the first is the user's.
    const card = event.target;
    queueMicrotask(() => {
      if (card.isConnected) focused.current = null;
    });
  }

  // After every drawing: the focus a drawing took from a card goes back.
  useLayoutEffect(() => {
    const kept = focused.current;
    if (kept === null || !focusOnBody()) return;
    const place = keptPlace(games, kept);
    if (place === null) {
      focused.current = null;
      empty.current?.focus();
      return;
    }
    // Not yet drawn: the grid places its rows for the new list first, and this runs again.
    const card = cardAt(list.current, place);
    if (!card) return;
    card.focus({ preventScroll: true });
    card.scrollIntoView({ block: 'nearest' });
  });

  // A new list or column count moves the focused card: it stays in view.
  useLayoutEffect(() => {
    const active = document.activeElement;
    if (active instanceof HTMLElement && list.current?.contains(active)) active.scrollIntoView({ block: 'nearest' });
  }, [list, games, columns]);

  return { focused, onFocus, onBlur };
}
