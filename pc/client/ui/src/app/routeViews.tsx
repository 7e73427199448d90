// Which view each route shows. A view is mounted anew when the route's view changes, the game
// page also when its slug changes; a new query alone keeps the catalogue view.
import type { ReactNode } from 'react';
import type { Route, View } from '../store/types';
import { CatalogView } from '../views/catalog/CatalogView';
import { DownloadsView } from '../views/downloads/DownloadsView';
import { GamePage } from '../views/game/GamePage';
import { HomeView } from '../views/home/HomeView';
import { LibraryView } from '../views/library/LibraryView';
import { SettingsView } from '../views/settings/SettingsView';
import { WishlistView } from '../views/wishlist/WishlistView';

const views: Record<View, (route: Route) => ReactNode> = {
  home: () => <HomeView key="home" />,
  catalog: () => <CatalogView key="catalog" />,
  library: () => <LibraryView key="library" />,
  downloads: () => <DownloadsView key="downloads" />,
  wishlist: () => <WishlistView key="wishlist" />,
  settings: () => <SettingsView key="settings" />,
  game: ({ slug }) => (slug ? <GamePage key={`game:${slug}`} slug={slug} /> : null),
};

export function viewFor(route: Route): ReactNode {
  return views[route.view](route);
}
