// The title bar's tabs, in their order, and which one the route marks.
import type { Route, View } from '../../store/types';

export const tabViews = ['home', 'catalog', 'library', 'wishlist'] as const satisfies readonly View[];

export type TabView = (typeof tabViews)[number];

/** The tab marked for `route`; none on the game, downloads and settings views. */
export function activeTab(route: Route): TabView | null {
  return (tabViews as readonly View[]).includes(route.view) ? (route.view as TabView) : null;
}
