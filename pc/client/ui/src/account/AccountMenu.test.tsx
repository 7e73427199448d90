import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settle, type Answers } from '../../tests/support/fakeShell';
import { quietStart, startTestStore, type TestStore } from '../../tests/support/store';
import { testUser } from '../../tests/support/user';
import type { User } from '../bridge/commands';
import { openInBrowser } from '../bridge/browser';
import { StoreProvider } from '../store/StoreProvider';
import { AccountMenu } from './AccountMenu';
import { resendNotice } from './resend';

vi.mock('../bridge/browser');
const opened = vi.mocked(openInBrowser);

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
  vi.clearAllMocks();
});

async function mount(user: User | null, answers: Answers = {}) {
  running = startTestStore({ answers: { ...quietStart, account_me: { result: user }, ...answers } });
  render(
    <StoreProvider store={running.store}>
      <AccountMenu />
      <p data-testid="outside">ailleurs</p>
    </StoreProvider>,
  );
  await act(settle);
}

const trigger = () => document.querySelector<HTMLButtonElement>('[aria-haspopup="menu"]')!;
const menu = () => screen.getByRole('menu', { hidden: true });
/** The menu with the name and address above it. */
const popup = () => menu().parentElement!;
const isOpen = () => popup().getAttribute('aria-hidden') === 'false';
const item = (name: string) => screen.getByRole('menuitem', { name, hidden: true });

describe('the account menu', () => {
  it('is a sign-in button while nobody is signed in', async () => {
    await mount(null);
    fireEvent.click(screen.getByRole('button', { name: 'Se connecter' }));
    expect(running.value().authOpen).toBe('login');
  });

  it('shows the avatar, the name and the grouped balance on its trigger', async () => {
    await mount(testUser('rova', 1_500_000));
    expect(trigger().textContent).toBe('Rrova1\u202f500\u202f000 Ar');
    expect(popup().textContent).toContain('@rova · rova@example.mg');
    // The menu is named by the user's name; the top-up, not yet offered, is an item out of use.
    expect(menu().getAttribute('aria-labelledby')).toBe(popup().querySelector('p')!.id);
    expect(item('Recharger · bientôt disponible')).toHaveProperty('disabled', true);
  });

  it('opens on click and closes on a press outside, or on Escape giving the focus back', async () => {
    await mount(testUser());
    expect(isOpen()).toBe(false);
    fireEvent.click(trigger());
    expect(isOpen()).toBe(true);
    fireEvent.mouseDown(menu());
    expect(isOpen()).toBe(true);
    fireEvent.mouseDown(screen.getByTestId('outside'));
    expect(isOpen()).toBe(false);
    fireEvent.click(trigger());
    item('Bibliothèque').focus();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(trigger());
  });

  it('goes to the library, signs out, and closes with each choice', async () => {
    await mount(testUser(), { account_logout: { result: null } });
    fireEvent.click(trigger());
    fireEvent.click(item('Bibliothèque'));
    expect(isOpen()).toBe(false);
    expect(running.value().route).toEqual({ view: 'library' });
    fireEvent.click(trigger());
    fireEvent.click(item('Se déconnecter'));
    await act(settle);
    expect(running.value().user).toBeNull();
    expect(screen.getByRole('button', { name: 'Se connecter' })).toBeTruthy();
  });

  it.each([
    ['rova', 'https://zumistore.mg/fr/pc/joueur/rova'],
    ['a b/../c?d', 'https://zumistore.mg/fr/pc/joueur/a%20b%2F..%2Fc%3Fd'],
  ])('opens the public profile of %o, encoded, and the account settings', async (username, url) => {
    await mount(testUser('Rova', 0, { username }));
    fireEvent.click(trigger());
    fireEvent.click(item('Mon profil public'));
    fireEvent.click(trigger());
    fireEvent.click(item('Paramètres du compte (site)'));
    expect(opened.mock.calls).toEqual([[url], ['https://zumistore.mg/fr/pc/compte/parametres']]);
  });
});

describe('resending the confirmation link', () => {
  it.each([
    ['nothing sent yet', null, { text: null, showLink: true }],
    ['sent to this user', { userId: 'u1', text: 'envoyé', sent: true }, { text: 'envoyé', showLink: false }],
    ['failed for this user', { userId: 'u1', text: 'trop tôt', sent: false }, { text: 'trop tôt', showLink: true }],
    ['sent to another user', { userId: 'u2', text: 'envoyé', sent: true }, { text: null, showLink: true }],
  ])('%s', (_, outcome, notice) => {
    expect(resendNotice(outcome, 'u1')).toEqual(notice);
  });

  it('keeps the link after a failure, replaces it after a success, and only for that user', async () => {
    const rova = testUser('Rova', 0, { email_verified: false });
    await mount(rova, {
      account_resend_verification: [{ error: 'too_soon' }, { result: null }],
      account_logout: { result: null },
      account_login: { result: testUser('Hery', 0, { email_verified: false }) },
    });
    expect(menu().textContent).toContain('Adresse e-mail non confirmée');
    fireEvent.click(trigger());
    fireEvent.click(item('Renvoyer le lien de confirmation'));
    await act(settle);
    expect(menu().textContent).toContain('Un e-mail vient d\'être envoyé. Attends 2 minutes.');
    fireEvent.click(item('Renvoyer le lien de confirmation'));
    await act(settle);
    expect(menu().textContent).toContain('Lien envoyé : regarde ta boîte de réception.');
    expect(screen.queryByRole('menuitem', { name: 'Renvoyer le lien de confirmation', hidden: true })).toBeNull();

    await act(() => running.value().signOut());
    await act(() => running.value().signIn('hery@example.mg', 'x'));
    expect(menu().textContent).not.toContain('Lien envoyé');
    expect(item('Renvoyer le lien de confirmation')).toBeTruthy();
  });

  it('opens from the keyboard on "Bibliothèque", past the link: a second Enter sends nothing', async () => {
    await mount(testUser('Rova', 0, { email_verified: false }), { account_resend_verification: { result: null } });
    // Enter on the trigger: a click that no pointer made.
    fireEvent.click(trigger(), { detail: 0 });
    expect(document.activeElement).toBe(item('Bibliothèque'));
    fireEvent.click(document.activeElement!, { detail: 0 });
    await act(settle);
    expect(running.shell!.calls.map((call) => call.cmd)).not.toContain('account_resend_verification');
    expect(running.value().route).toEqual({ view: 'library' });
  });

  it('passes the focus from the link, once sent, to "Bibliothèque"', async () => {
    await mount(testUser('Rova', 0, { email_verified: false }), { account_resend_verification: [{ error: 'too_soon' }, { result: null }] });
    fireEvent.keyDown(trigger(), { key: 'ArrowDown' });
    const link = item('Renvoyer le lien de confirmation');
    act(() => link.focus());
    fireEvent.click(link);
    await act(settle);
    expect(document.activeElement).toBe(link);
    fireEvent.click(link);
    await act(settle);
    expect(document.activeElement).toBe(item('Bibliothèque'));
  });

  it('shows no notice for a confirmed address', async () => {
    await mount(testUser());
    expect(menu().textContent).not.toContain('Adresse e-mail non confirmée');
  });
});
