// The home view: the featured slide show, then the four rows of games, each by its own rule. Its
// heading, the view's name as every view has, is for assistive technology alone: the slide show
// stands in its place.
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
      <h1 className="sr-only">{t('nav.home')}</h1>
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
