import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { testCatalog } from '../../tests/support/store';
import type { Catalog } from '../catalog/catalog';
import type { CatalogGame } from '../catalog/catalogGame';
import { AppShell } from './AppShell';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** The test catalogue with one game that breaks the header search: its genres are no list. */
function brokenCatalog(): Catalog {
  const catalog = testCatalog();
  const shown = catalog.snapshot();
  const broken = { ...shown.games[0]!, genres: null } as unknown as CatalogGame;
  const snapshot = { ...shown, games: [broken, ...shown.games.slice(1)] };
  return { ...catalog, snapshot: () => snapshot };
}

describe('AppShell', () => {
  it('shows the general error text in place of the frame when a part outside the views fails', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.clear();
    const { container } = render(<AppShell catalog={brokenCatalog()} />);
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'zebu' } });
    expect(screen.getByRole('alert').textContent).toBe('Une erreur inattendue est survenue.');
    expect(container.querySelector('header')).toBeNull();
  });
});
