import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settle, type Answers } from '../../tests/support/fakeShell';
import { quietStart, startTestStore, type TestStore } from '../../tests/support/store';
import { testUser } from '../../tests/support/user';
import { openInBrowser } from '../bridge/browser';
import { StoreProvider, useStore } from '../store/StoreProvider';
import type { AuthMode } from '../store/types';
import { AuthDialog } from './AuthDialog';

vi.mock('../bridge/browser');
const opened = vi.mocked(openInBrowser);

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
  vi.clearAllMocks();
});

function mount(answers: Answers, { mode = 'login', hold = [] }: { mode?: AuthMode; hold?: string[] } = {}) {
  running = startTestStore({ answers: { ...quietStart, ...answers }, hold });
  const view = render(
    <StoreProvider store={running.store}>
      <AuthDialog />
    </StoreProvider>,
  );
  act(() => running.value().openAuth(mode));
  return view;
}

const field = (name: string) => document.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
const typeInto = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });
const submitButton = () => screen.getByRole('button', { name: /Se connecter|Créer mon compte/ }) as HTMLButtonElement;
const googleButton = () => screen.getByRole('button', { name: /Google|navigateur/ }) as HTMLButtonElement;
const calls = (cmd: string) => running.shell!.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;

async function submit(fields: Record<string, string>) {
  for (const [name, value] of Object.entries(fields)) typeInto(name, value);
  fireEvent.submit(field('email').form!);
  await act(settle);
}

describe('submitting the dialog', () => {
  it.each<[AuthMode, Record<string, string>, string, Record<string, string>]>([
    ['login', { email: 'rova@example.mg', password: 'x' }, 'account_login', { email: 'rova@example.mg', password: 'x' }],
    [
      'register',
      { name: 'Rova', email: 'rova@example.mg', password: 'motdepasse' },
      'account_register',
      { email: 'rova@example.mg', password: 'motdepasse', displayName: 'Rova' },
    ],
    [
      'register',
      { email: 'rova@example.mg', password: 'motdepasse' },
      'account_register',
      { email: 'rova@example.mg', password: 'motdepasse', displayName: '' },
    ],
  ])('in %s mode sends its command, then closes and welcomes the user', async (mode, fields, cmd, args) => {
    mount({ [cmd]: { result: testUser() } }, { mode });
    await submit(fields);
    expect(calls(cmd)).toEqual([args]);
    expect(running.value().authOpen).toBeNull();
    expect(running.value().toasts.map((toast) => toast.text)).toContain('Bienvenue, Rova !');
  });

  it.each([
    ['email_taken', 'Un compte existe déjà avec cette adresse. Connecte-toi.'],
    ['invalid_credentials', 'E-mail ou mot de passe incorrect.'],
    ['too_many_attempts', "Trop d'essais. Réessaie dans 15 minutes, ou utilise « Mot de passe oublié »."],
    ['api_unreachable', 'Impossible de joindre le serveur. Vérifie ta connexion internet.'],
    ['xyz', 'Une erreur inattendue est survenue.'],
    [{ message: 'pas un code' }, 'Une erreur inattendue est survenue.'],
  ])('shows the text of the rejection %o and stays open', async (code, text) => {
    mount({ account_login: { error: code } });
    await submit({ email: 'rova@example.mg', password: 'x' });
    expect(alertText()).toBe(text);
    expect(running.value().authOpen).toBe('login');
    expect(submitButton().disabled).toBe(false);
  });

  it('asks for 8 characters in register mode only', () => {
    mount({}, { mode: 'register' });
    typeInto('email', 'rova@example.mg');
    typeInto('password', '1234567');
    expect(field('password').minLength).toBe(8);
    expect(field('email').form!.checkValidity()).toBe(false);
    typeInto('password', '12345678');
    expect(field('email').form!.checkValidity()).toBe(true);
    expect(field('name').maxLength).toBe(40);
    act(() => running.value().openAuth('login'));
    typeInto('email', 'rova@example.mg');
    typeInto('password', '1');
    expect(field('email').form!.checkValidity()).toBe(true);
  });
});

describe('while busy', () => {
  it('marks both buttons busy; the overlay does not close, the close button does; the error outlives closing', async () => {
    const { container } = mount({ account_login: { error: 'invalid_credentials' } }, { hold: ['account_login'] });
    await submit({ email: 'rova@example.mg', password: 'x' });
    expect([submitButton(), googleButton()].map((button) => [button.disabled, button.getAttribute('aria-busy')])).toEqual([
      [false, 'true'],
      [false, 'true'],
    ]);
    expect(googleButton().textContent).toBe('Termine la connexion dans ton navigateur…');
    const overlay = container.firstElementChild!;
    fireEvent.mouseDown(screen.getByRole('dialog'));
    fireEvent.mouseDown(overlay);
    expect(running.value().authOpen).toBe('login');
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    expect(running.value().authOpen).toBeNull();
    expect(container.firstElementChild).toBeNull();

    running.shell!.release('account_login');
    await act(settle);
    act(() => running.value().openAuth());
    expect(alertText()).toBe('E-mail ou mot de passe incorrect.');
    expect(submitButton().hasAttribute('aria-busy')).toBe(false);
    fireEvent.mouseDown(container.firstElementChild!);
    expect(running.value().authOpen).toBeNull();
  });

  it.each([
    ['idle', [], null],
    ['busy', ['account_login'], 'login'],
  ])('a press on the overlay moves no focus while %s', async (_, hold, openAfter) => {
    const { container } = mount({ account_login: { error: 'invalid_credentials' } }, { hold });
    await submit({ email: 'rova@example.mg', password: 'x' });
    // fireEvent answers false once the press's default was prevented.
    expect(fireEvent.mouseDown(screen.getByRole('dialog'))).toBe(true);
    expect(fireEvent.mouseDown(container.firstElementChild!)).toBe(false);
    expect(running.value().authOpen).toBe(openAfter);
  });

  it('completes a Google sign-in that answers after the dialog was closed', async () => {
    mount({ account_google: { result: testUser('Hery') } }, { hold: ['account_google'] });
    fireEvent.click(googleButton());
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    act(() => running.value().openAuth());
    expect(googleButton().textContent).toBe('Termine la connexion dans ton navigateur…');
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    running.shell!.release('account_google');
    await act(settle);
    expect(running.value().user?.display_name).toBe('Hery');
    expect(running.value().toasts.map((toast) => toast.text)).toContain('Bienvenue, Hery !');
  });

  it('shows a refused Google sign-in in the alert box', async () => {
    mount({ account_google: { error: 'google_cancelled' } });
    fireEvent.click(googleButton());
    await act(settle);
    expect(alertText()).toBe('Connexion avec Google annulée.');
    expect(googleButton().textContent).toBe('Continuer avec Google');
  });
});

describe('the forgotten password link', () => {
  it('opens the web page and leaves the dialog open', () => {
    mount({});
    fireEvent.click(screen.getByRole('button', { name: 'Mot de passe oublié ?' }));
    expect(opened.mock.calls).toEqual([['https://zumistore.mg/fr/mot-de-passe-oublie']]);
    expect(running.value().authOpen).toBe('login');
  });
});

describe('switching mode', () => {
  it('empties the fields, removes the alert and focuses the e-mail field', async () => {
    mount({ account_login: { error: 'invalid_credentials' } });
    await submit({ email: 'rova@example.mg', password: 'x' });
    expect(alertText()).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Pas encore de compte ? Créer un compte' }));
    expect(running.value().authOpen).toBe('register');
    expect(screen.getByRole('heading').textContent).toBe('Créer ton compte Zumi Store');
    expect([field('email').value, field('password').value, field('name').value]).toEqual(['', '', '']);
    expect(alertText()).toBeNull();
    expect(document.activeElement).toBe(field('email'));
    fireEvent.click(screen.getByRole('button', { name: 'Déjà un compte ? Se connecter' }));
    expect(field('name')).toBeNull();
  });
});

/** The page behind the dialog: the sign-in button, which the account's button replaces once signed in, between two others. */
function PageBehind() {
  const { user, openAuth } = useStore();
  return (
    <div>
      <button type="button">Catalogue</button>
      {user ? <button type="button">Compte</button> : <button type="button" onClick={() => openAuth('login')}>Ouvrir</button>}
      <button type="button">Réduire</button>
    </div>
  );
}

/** Opens the dialog from the page's "Ouvrir" button, which holds the focus, as a keyboard user does. */
function openFromPage(answers: Answers = {}) {
  running = startTestStore({ answers: { ...quietStart, ...answers } });
  render(
    <StoreProvider store={running.store}>
      <PageBehind />
      <AuthDialog />
    </StoreProvider>,
  );
  const opener = screen.getByRole('button', { name: 'Ouvrir' });
  opener.focus();
  fireEvent.click(opener);
  return opener;
}

const dialog = () => screen.getByRole('dialog');
const key = (init: KeyboardEventInit) => fireEvent.keyDown(document.activeElement ?? document.body, init);

describe('the keyboard while the dialog is open', () => {
  it('goes round the dialog\'s controls with Tab and Shift+Tab, and brings a focus that left back in', () => {
    openFromPage();
    expect(document.activeElement).toBe(field('email'));
    const close = within(dialog()).getByRole('button', { name: 'Fermer' });
    const modeSwitch = within(dialog()).getByRole('button', { name: 'Pas encore de compte ? Créer un compte' });
    modeSwitch.focus();
    key({ key: 'Tab' });
    expect(document.activeElement).toBe(close);
    key({ key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(modeSwitch);
    act(() => modeSwitch.blur());
    key({ key: 'Tab' });
    expect(document.activeElement).toBe(close);
    // A focus moved out from the first control goes round to the last, and from any other to the first.
    act(() => screen.getByRole('button', { name: 'Catalogue' }).focus());
    expect(document.activeElement).toBe(modeSwitch);
    act(() => screen.getByRole('button', { name: 'Réduire' }).focus());
    expect(document.activeElement).toBe(close);
  });

  it('lets no key reach the page behind: neither Ctrl+K nor Escape from inside, nothing aimed outside', () => {
    openFromPage();
    const heard = vi.fn();
    window.addEventListener('keydown', heard);
    try {
      key({ key: 'k', ctrlKey: true });
      key({ key: 'Escape' });
      expect(heard).not.toHaveBeenCalled();
      expect(running.value().authOpen).toBe('login');
      key({ key: 'a' });
      expect(heard).toHaveBeenCalledTimes(1);
      act(() => field('email').blur());
      expect(key({ key: 'Enter' })).toBe(false);
      expect(heard).toHaveBeenCalledTimes(1);
    } finally {
      window.removeEventListener('keydown', heard);
    }
  });
});

describe('the focus once the dialog closes', () => {
  it('goes back to the control that opened it when "Fermer" closes it', () => {
    const opener = openFromPage();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Fermer' }));
    expect(running.value().authOpen).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('goes to the control standing in the opener\'s place after a sign-in replaced it', async () => {
    openFromPage({ account_login: { result: testUser() } });
    await submit({ email: 'rova@example.mg', password: 'x' });
    expect(running.value().authOpen).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Compte' }));
  });
});
