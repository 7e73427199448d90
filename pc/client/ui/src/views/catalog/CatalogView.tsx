// The catalogue view: every game, or the matches of the route's query, narrowed to a genre and
// sorted, as a grid of cards. The genre and sort stay while only the query changes.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { catalogList, catalogSortKeys, catalogSortLabelKey, toggleGenre, type CatalogSortKey } from '../../catalog/catalogList';
import { useStore } from '../../store/StoreProvider';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, field } from '../../ui/patterns';
import { ViewHeader } from '../../ui/ViewHeader';
import { CardGrid } from '../CardGrid';
import { listViewPage } from '../layout';

const chip = 'rounded-full border px-4 py-1.5 text-sm font-semibold transition-colors';
const chipLook = (chosen: boolean) =>
  chosen ? 'border-accent bg-accent text-white' : 'border-line text-muted hover:text-foreground';

export function CatalogView() {
  const { t } = useTranslation();
  const { catalog, route, go } = useStore();
  const [genre, setGenre] = useState<string | null>(null);
  const [sort, setSort] = useState<CatalogSortKey>('popular');
  const query = route.query?.trim() ?? '';
  // The same list while the catalogue, query, genre and sort are the same, whatever else changes.
  const games = useMemo(() => catalogList(catalog.games, { query, genre, sort }), [catalog.games, query, genre, sort]);

  return (
    <div className={listViewPage}>
      <ViewHeader title={t('catalog.title')} subtitle={t('catalog.subtitle', { count: games.length })}>
        {query !== '' && (
          <div className="flex h-11 items-center gap-2 rounded-xl border border-accent/40 bg-accent/10 pr-1.5 pl-3.5 text-sm font-semibold">
            <Icon.search aria-hidden="true" className="size-4 text-accent" />
            {t('search.results', { query })}
            <button
              type="button"
              aria-label={t('search.clear')}
              onClick={() => go({ view: 'catalog' })}
              className={`flex size-8 items-center justify-center ${buttonRadius.medium} ${button.ghost}`}
            >
              <Icon.close className="size-4" />
            </button>
          </div>
        )}
        <select aria-label={t('catalog.sortLabel')} value={sort} onChange={(event) => setSort(event.target.value as CatalogSortKey)} className={field.sort}>
          {catalogSortKeys.map((key) => (
            <option key={key} value={key}>
              {t(catalogSortLabelKey(key))}
            </option>
          ))}
        </select>
      </ViewHeader>
      <div className="flex flex-wrap gap-2">
        <button type="button" aria-pressed={genre === null} onClick={() => setGenre(null)} className={`${chip} ${chipLook(genre === null)}`}>
          {t('catalog.all')}
        </button>
        {catalog.genres.map((name) => (
          <button
            key={name}
            type="button"
            aria-pressed={genre === name}
            onClick={() => setGenre((chosen) => toggleGenre(chosen, name))}
            className={`${chip} ${chipLook(genre === name)}`}
          >
            {name}
          </button>
        ))}
      </div>
      <CardGrid games={games} emptyLabel={t('catalog.empty')} />
    </div>
  );
}
