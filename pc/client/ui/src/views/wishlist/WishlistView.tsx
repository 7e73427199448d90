// The wishlist view: the wished games as cards, in the wishlist's order.
import { useTranslation } from 'react-i18next';
import { gamesOf } from '../../catalog/library';
import { useStore } from '../../store/StoreProvider';
import { GameCard } from '../../ui/GameCard';
import { ViewHeader } from '../../ui/ViewHeader';
import { cardGrid, emptyText, listViewPage } from '../layout';

export function WishlistView() {
  const { t } = useTranslation();
  const { catalog, wishlist } = useStore();
  const games = gamesOf(catalog.games, wishlist);
  return (
    <div className={listViewPage}>
      <ViewHeader title={t('wishlist.title')} subtitle={t('wishlist.subtitle')} />
      {games.length > 0 ? (
        <div className={cardGrid}>
          {games.map((game) => (
            <GameCard key={game.slug} game={game} />
          ))}
        </div>
      ) : (
        <p className={emptyText}>{t('wishlist.empty')}</p>
      )}
    </div>
  );
}
