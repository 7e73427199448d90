import { cleanup, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { catalogGame } from '../../tests/support/catalogGame';
import { renderWithStore } from '../../tests/support/render';
import type { TestStore } from '../../tests/support/store';
import type { StoreState } from '../store/types';
import { GameStateLabel } from './GameStateLabel';
import { HighlightedTitle } from './HighlightedTitle';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

describe('GameStateLabel', () => {
  it.each<[Partial<StoreState>, string, string | undefined]>([
    [{}, '25\u202f000 Ar', undefined],
    [{ owned: ['baobab'], installed: { baobab: { playtimeMin: 0, lastPlayed: null } } }, 'Installé', 'text-accent-2'],
    [{ owned: ['baobab'], downloads: [{ slug: 'baobab', doneMb: 0, paused: true, speed: 0 }] }, 'Téléchargements', 'text-accent'],
    [{ owned: ['baobab'] }, 'Dans ta bibliothèque', 'text-muted'],
  ])('%j reads %s', (saved, text, colour) => {
    const game = catalogGame({ slug: 'baobab', priceMga: 25000 });
    const rendered = renderWithStore(<GameStateLabel game={game} />, { saved, answers: null });
    running = rendered.running;
    const label = rendered.container.firstElementChild as HTMLElement;
    expect(label.textContent).toBe(text);
    if (colour) expect(label.classList).toContain(colour);
  });
});

describe('HighlightedTitle', () => {
  it('marks the word starts the query matches, keeping the title as written and as text', () => {
    renderWithStore(<h2><HighlightedTitle text="L'Île <b>Étoilée</b>" query="ile eto" /></h2>, { answers: null }).running.stop();
    const heading = screen.getByRole('heading');
    expect(heading.textContent).toBe("L'Île <b>Étoilée</b>");
    expect([...heading.querySelectorAll('mark')].map((mark) => mark.textContent)).toEqual(['Île', 'Éto']);
    expect(heading.querySelector('b')).toBeNull();
  });
});
