// The two drop-downs under the header search box: recent searches while the box is empty, the
// best matches while it holds text. A press inside keeps the focus in the box, so clicks complete.
// Each row has an id, so that the box can name the highlighted one to assistive technology.
import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../catalog/catalogGame';
import { GameStateLabel } from '../ui/GameStateLabel';
import { HighlightedTitle } from '../ui/HighlightedTitle';
import { Icon } from '../ui/icons';
import { surface } from '../ui/patterns';

const keepFocus = (event: MouseEvent) => event.preventDefault();

/** The id of the panel's row at `index`. */
export const searchRowId = (panelId: string, index: number) => `${panelId}-row-${index}`;
const rowLook = (highlighted: boolean) =>
  `flex w-full cursor-pointer items-center gap-3 rounded-lg px-3 text-left transition-colors ${highlighted ? 'bg-white/6' : ''}`;

function Panel({ id, children }: { id: string; children: ReactNode }) {
  return (
    <div
      id={id}
      onMouseDown={keepFocus}
      className={`absolute top-full right-0 z-30 mt-2 w-[440px] overflow-hidden p-1.5 ${surface.popover}`}
    >
      {children}
    </div>
  );
}

interface RowEvents {
  highlight: number;
  onHover(index: number): void;
}

export function RecentSearchesPanel({
  id,
  recent,
  highlight,
  onHover,
  onSubmit,
  onClear,
}: RowEvents & { id: string; recent: readonly string[]; onSubmit(query: string): void; onClear(): void }) {
  const { t } = useTranslation();
  return (
    <Panel id={id}>
      <div className="flex items-center justify-between px-3 py-2 text-xs font-semibold text-muted">
        <span>{t('search.recent')}</span>
        <button type="button" onClick={onClear} className="rounded px-1.5 py-0.5 transition-colors hover:text-foreground">
          {t('search.clearRecent')}
        </button>
      </div>
      <ul role="listbox" aria-label={t('search.recent')}>
        {recent.map((query, index) => (
          <li
            key={query}
            id={searchRowId(id, index)}
            role="option"
            aria-selected={index === highlight}
            onMouseEnter={() => onHover(index)}
            onClick={() => onSubmit(query)}
            className={`${rowLook(index === highlight)} py-2 text-sm`}
          >
            <Icon.recent aria-hidden="true" className="size-4 shrink-0 text-muted" />
            <span className="truncate">{query}</span>
          </li>
        ))}
      </ul>
    </Panel>
  );
}

export function SearchResultsPanel({
  id,
  text,
  shown,
  total,
  highlight,
  onHover,
  onPick,
  onSubmit,
}: RowEvents & {
  id: string;
  text: string;
  shown: readonly CatalogGame[];
  total: number;
  onPick(game: CatalogGame): void;
  onSubmit(query: string): void;
}) {
  const { t } = useTranslation();
  if (shown.length === 0) {
    return (
      <Panel id={id}>
        <p className="px-3 py-4 text-sm text-muted">{t('search.none', { query: text })}</p>
      </Panel>
    );
  }
  return (
    <Panel id={id}>
      <ul role="listbox" aria-label={t('nav.search')}>
        {shown.map((game, index) => (
          <li
            key={game.slug}
            id={searchRowId(id, index)}
            role="option"
            aria-selected={index === highlight}
            onMouseEnter={() => onHover(index)}
            onClick={() => onPick(game)}
            className={`${rowLook(index === highlight)} py-2`}
          >
            <span className="size-11 shrink-0 overflow-hidden rounded-lg bg-card">
              {game.icon && <img src={game.icon} alt="" className="size-full object-cover" />}
            </span>
            <span className="min-w-0 flex-1">
              <span className="block truncate text-sm font-semibold">
                <HighlightedTitle text={game.title} query={text} />
              </span>
              <span className="block truncate text-xs text-muted">
                {game.studio} · {game.genres.join(', ')}
              </span>
            </span>
            <span className="shrink-0">
              <GameStateLabel game={game} />
            </span>
          </li>
        ))}
      </ul>
      <button
        type="button"
        onClick={() => onSubmit(text)}
        className="mt-1 flex w-full items-center gap-2 rounded-lg border-t border-line px-3 py-2.5 text-sm font-semibold text-accent transition-colors hover:bg-white/6"
      >
        <Icon.search aria-hidden="true" className="size-4" />
        {t('search.seeAll', { count: total })}
      </button>
    </Panel>
  );
}
