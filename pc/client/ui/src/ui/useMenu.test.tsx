// The page's two menus from the keyboard: the account menu and a friend's menu.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settle } from '../../tests/support/fakeShell';
import { renderWithStore } from '../../tests/support/render';
import { quietStart, type TestStore } from '../../tests/support/store';
import { testUser } from '../../tests/support/user';
import { AccountMenu } from '../account/AccountMenu';
import { FriendMenu } from '../app/friends/FriendMenu';

vi.mock('../bridge/browser');

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
  running = undefined;
});

const onRemove = vi.fn();
const onBlock = vi.fn();

async function mountAccountMenu() {
  running = renderWithStore(
    <>
      <AccountMenu />
      <button type="button">Réduire</button>
    </>,
    { answers: { ...quietStart, account_me: { result: testUser() }, account_logout: { result: null } } },
  ).running;
  await act(settle);
}

async function mountFriendMenu() {
  render(
    <>
      <FriendMenu name="Lina" username="lina" onRemove={onRemove} onBlock={onBlock} />
      <button type="button">Réduire</button>
    </>,
  );
}

const menus = [
  ['the account menu', mountAccountMenu, ['Bibliothèque', 'Mon profil public', 'Paramètres du compte (site)', 'Se déconnecter']],
  ["a friend's menu", mountFriendMenu, ['Voir le profil', 'Retirer de mes amis', 'Bloquer']],
] as const;

const trigger = () => document.querySelector<HTMLButtonElement>('[aria-haspopup="menu"]')!;
const isOpen = () => trigger().getAttribute('aria-expanded') === 'true';
const focused = () => document.activeElement?.textContent;
const item = (name: string) => screen.getByRole('menuitem', { name, hidden: true });
const press = (key: string) => fireEvent.keyDown(document.activeElement!, { key });
/** Enter or Space on a button: a click that no pointer made. */
const pressTrigger = () => {
  act(() => trigger().focus());
  fireEvent.click(trigger(), { detail: 0 });
};

describe.each(menus)('%s from the keyboard', (_, mount, items) => {
  it('opens on Enter or Space with the focus on the first item, and on a click without moving it', async () => {
    await mount();
    pressTrigger();
    expect(isOpen()).toBe(true);
    expect(focused()).toBe(items[0]);
    press('Escape');
    expect(isOpen()).toBe(false);
    fireEvent.click(trigger(), { detail: 1 });
    expect(isOpen()).toBe(true);
    expect(document.activeElement).toBe(trigger());
  });

  it('opens on Down and moves with Down, Up, Home and End, round the ends', async () => {
    await mount();
    act(() => trigger().focus());
    expect(press('ArrowDown')).toBe(false);
    expect(isOpen()).toBe(true);
    const walk = ['ArrowDown', 'ArrowUp', 'ArrowUp', 'End', 'ArrowDown', 'Home', 'End'].map((key) => {
      press(key);
      return focused();
    });
    const last = items[items.length - 1];
    expect(walk).toEqual([items[1], items[0], last, last, items[0], items[0], last]);
  });

  it.each(['Tab', 'Escape'])('shuts on %s with the focus back on the trigger', async (key) => {
    await mount();
    pressTrigger();
    act(() => item(items[1]).focus());
    press(key);
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(trigger());
  });

  it('keeps its items out of the Tab order', async () => {
    await mount();
    pressTrigger();
    expect(items.map((name) => item(name).tabIndex)).toEqual(items.map(() => -1));
  });
});

describe('the focus after a choice', () => {
  it('comes back to the account trigger from "Bibliothèque", on the library view', async () => {
    await mountAccountMenu();
    pressTrigger();
    fireEvent.click(item('Bibliothèque'), { detail: 0 });
    expect(running!.value().route).toEqual({ view: 'library' });
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(trigger());
  });

  it('passes from "Se déconnecter" to the sign-in button that takes the account button\'s place', async () => {
    await mountAccountMenu();
    pressTrigger();
    press('End');
    fireEvent.click(document.activeElement!, { detail: 0 });
    await act(settle);
    expect(running!.value().user).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Se connecter' })));
  });

  it("goes to each step's start in a friend's menu, \"Retour\" in a confirmation, and back to the trigger when it shuts", async () => {
    await mountFriendMenu();
    pressTrigger();
    press('ArrowDown');
    fireEvent.click(document.activeElement!, { detail: 0 });
    expect(focused()).toBe('Retour');
    press('ArrowDown');
    expect(focused()).toBe('Confirmer');
    press('ArrowDown');
    fireEvent.click(document.activeElement!, { detail: 0 });
    expect(focused()).toBe('Voir le profil');
    press('End');
    fireEvent.click(document.activeElement!, { detail: 0 });
    expect(screen.getByText(/^Bloquer Lina \?/)).toBeTruthy();
    expect(focused()).toBe('Retour');
    press('Home');
    fireEvent.click(document.activeElement!, { detail: 0 });
    expect(onBlock).toHaveBeenCalledOnce();
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(trigger());
  });
});
