import { describe, expect, it } from 'vitest';
import type { Route } from '../../store/types';
import { activeTab } from './tabs';

describe('the marked tab', () => {
  it.each<[Route, string | null]>([
    [{ view: 'home' }, 'home'],
    [{ view: 'catalog', query: 'zebu' }, 'catalog'],
    [{ view: 'library' }, 'library'],
    [{ view: 'wishlist' }, 'wishlist'],
    [{ view: 'game', slug: 'baobab' }, null],
    [{ view: 'downloads' }, null],
    [{ view: 'settings' }, null],
  ])('%o marks %s', (route, tab) => {
    expect(activeTab(route)).toBe(tab);
  });
});
