// A titled row of game cards that scrolls sideways by pages, with its page count. Only the cards
// within a page of the visible part are drawn, with those the keyboard needs to walk the whole row
// (`reachable.ts`), each in its own column of the track; the columns of the others stay empty, and
// the last card, always drawn, keeps the track's whole width and page count. The card shown first
// stays first through changes of the row's width until every card fits (`firstCard.ts`). The
// track's 4 px of padding all round (its side padding outside the row's edges) hold the focused
// card's outline.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../../catalog/catalogGame';
import { rowPages, type RowPages } from '../../lib/rowPages';
import { GameCard } from '../../ui/GameCard';
import { Icon } from '../../ui/icons';
import { button, buttonRadius } from '../../ui/patterns';
import { focusedItem, reachableSpans } from '../reachable';
import { keepFirstCard, noMeasureYet } from './firstCard';
import { rowWindow, type RowWindow } from './rowWindow';

/** Cards drawn before the track is measured: more than a page at the widest. */
const cardsBeforeMeasure = 10;

/** The cards near the visible page, and the card holding the focus. */
interface Drawn extends RowWindow {
  focused: number | null;
}

const pagerButton = `flex size-9 items-center justify-center ${buttonRadius.medium} ${button.outlined} disabled:opacity-30`;

export function GameRow({ title, items, onSeeAll }: { title: string; items: CatalogGame[]; onSeeAll?: () => void }) {
  const { t } = useTranslation();
  const trackRef = useRef<HTMLDivElement>(null);
  const [pages, setPages] = useState<RowPages>({ page: 1, total: 1 });
  const [drawn, setDrawn] = useState<Drawn>({ first: 0, end: cardsBeforeMeasure, focused: null });
  const count = useRef(items.length);
  count.current = items.length;
  const kept = useRef(noMeasureYet);

  const measure = useCallback(() => {
    const track = trackRef.current;
    if (!track) return;
    // Any drawn column gives the width of all; without one laid out, every card is drawn.
    const columnWidth = track.firstElementChild?.getBoundingClientRect().width ?? 0;
    const style = getComputedStyle(track);
    const gap = parseFloat(style.columnGap) || 0;
    const pitch = columnWidth > 0 ? columnWidth + gap : 0;
    const shownWidth = track.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    // The columns fill the width exactly: the small slack keeps rounding from losing one.
    const perPage = pitch > 0 ? Math.max(1, Math.floor((shownWidth + gap) / pitch + 0.01)) : 1;
    const focused = focusedItem(track, 'data-card', 0);
    const { card, scrollTo } = keepFirstCard(
      kept.current,
      { pitch, offset: track.scrollLeft, perPage, count: count.current },
      focused,
    );
    if (scrollTo !== null) track.scrollTo({ left: scrollTo, behavior: 'instant' });
    kept.current = { card, pitch, offset: track.scrollLeft };
    const next = rowPages(track);
    setPages((shown) => (shown.page === next.page && shown.total === next.total ? shown : next));
    const { scrollLeft, clientWidth } = track;
    const near = rowWindow(count.current, pitch, scrollLeft - clientWidth, scrollLeft + 2 * clientWidth);
    setDrawn((shown) =>
      shown.first === near.first && shown.end === near.end && shown.focused === focused ? shown : { ...near, focused },
    );
  }, []);

  useLayoutEffect(() => {
    measure();
    const track = trackRef.current;
    if (!track || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(track);
    return () => observer.disconnect();
  }, [measure, items.length]);

  const turn = (direction: 1 | -1) => {
    const track = trackRef.current;
    track?.scrollBy({ left: direction * track.clientWidth, behavior: 'smooth' });
  };

  return (
    <section>
      <div className="mb-4 flex items-center justify-between gap-4">
        <h2 className="font-display text-2xl font-bold tracking-tight">{title}</h2>
        <div className="flex items-center gap-2">
          {onSeeAll && (
            <button
              type="button"
              onClick={onSeeAll}
              className={`h-9 px-3 text-sm font-semibold ${buttonRadius.medium} ${button.ghost}`}
            >
              {t('common.seeAll')}
            </button>
          )}
          {/* One group for the pager, so that a page button disabled under the focus hands it to the other. */}
          <div className="contents">
            <button type="button" aria-label="Précédent" disabled={pages.page === 1} onClick={() => turn(-1)} className={pagerButton}>
              <Icon.previous className="size-4" />
            </button>
            <span className="min-w-14 text-center text-sm text-muted tabular-nums">
              {t('common.pageOf', { page: pages.page, total: pages.total })}
            </span>
            <button
              type="button"
              aria-label="Suivant"
              disabled={pages.page === pages.total}
              onClick={() => turn(1)}
              className={pagerButton}
            >
              <Icon.next className="size-4" />
            </button>
          </div>
        </div>
      </div>
      <div
        ref={trackRef}
        onScroll={measure}
        onFocus={measure}
        className="scroll-row -mx-1 grid snap-x scroll-px-1 px-1 pt-1 pb-3 snap-proximity auto-cols-[calc((100%-100px)/6)] grid-flow-col gap-5 overflow-x-auto main-2xl:auto-cols-[calc((100%-140px)/8)]"
      >
        {reachableSpans(items.length, drawn, drawn.focused).flatMap(({ first, end }) =>
          items.slice(first, end).map((game, offset) => (
            <div key={game.slug} data-card={first + offset} className="snap-start" style={{ gridColumnStart: first + offset + 1 }}>
              <GameCard game={game} />
            </div>
          )),
        )}
      </div>
    </section>
  );
}
