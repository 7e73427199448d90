// The home view: the featured slide show, then the four rows of games, each by its own rule.
import { useTranslation } from 'react-i18next';
import { homeRows } from '../../catalog/homeRows';
import { useStore } from '../../store/StoreProvider';
import { GameRow } from './GameRow';
import { HeroCarousel } from './HeroCarousel';

export function HomeView() {
  const { t } = useTranslation();
  const { catalog, go } = useStore();
  return (
    <div>
      <HeroCarousel />
      <div className="space-y-12 px-10 pt-4 pb-10">
        {homeRows(catalog.games).map((row) => (
          <GameRow
            key={row.titleKey}
            title={t(row.titleKey)}
            items={row.games}
            {...(row.seeAll && { onSeeAll: () => go({ view: 'catalog' }) })}
          />
        ))}
      </div>
    </div>
  );
}
