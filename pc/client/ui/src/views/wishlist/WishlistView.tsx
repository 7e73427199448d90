// The wishlist view: the wished games as cards, in the wishlist's order.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { gamesOf } from '../../catalog/library';
import { useStore } from '../../store/StoreProvider';
import { ViewHeader } from '../../ui/ViewHeader';
import { CardGrid } from '../CardGrid';
import { listViewPage } from '../layout';

export function WishlistView() {
  const { t } = useTranslation();
  const { catalog, wishlist } = useStore();
  const games = useMemo(() => gamesOf(catalog.games, wishlist), [catalog.games, wishlist]);
  return (
    <div className={listViewPage}>
      <ViewHeader title={t('wishlist.title')} subtitle={t('wishlist.subtitle')} />
      <CardGrid games={games} emptyLabel={t('wishlist.empty')} />
    </div>
  );
}
