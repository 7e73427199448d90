// Every control that runs a command while the page waits for its answer: busy meanwhile, it is not
// disabled but marked busy (`aria-disabled`, `aria-busy`), keeps the keyboard's focus, and a second
// press, click or Enter, sends nothing, nor does a press on another control of the same item. The
// second click of a double click on a control that acts on an item of a list does nothing.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeShell, settle, type FakeShell } from '../../tests/support/fakeShell';
import { friendsRoutes, overview, person, renderWithFriends, signedInStart } from '../../tests/support/friends';
import { renderWithStore } from '../../tests/support/render';
import { picturedCatalog, quietStart, startTestStore } from '../../tests/support/store';
import { AuthDialog } from '../account/AuthDialog';
import { StoreProvider } from '../store/StoreProvider';
import type { InstalledEntry } from '../store/types';
import { DownloadsView } from '../views/downloads/DownloadsView';
import { LibraryView } from '../views/library/LibraryView';
import { SettingsView } from '../views/settings/SettingsView';
import { AppBody } from './AppBody';
import { TitleBar } from './titlebar/TitleBar';

const stops: (() => void)[] = [];
afterEach(() => {
  cleanup();
  stops.splice(0).forEach((stop) => stop());
  document.body.replaceChildren();
});

/** The friends panel open on a request, a friend, a request sent, a suggestion and a blocked player. */
async function friendsPanel(): Promise<FakeShell> {
  const mounted = renderWithFriends(
    <>
      <TitleBar />
      <AppBody />
    </>,
    {
      answers: {
        ...signedInStart(),
        account_notifications: { result: { items: [], unread: 0 } },
        friends_api: friendsRoutes({
          'GET /api/v1/me/friends/suggestions': { result: [person('sitraka', { relation: 'none' })] },
          'GET /api/v1/me/friends': {
            result: overview({ friends: [person('lina')], incoming: [person('kanto')], outgoing: [person('nomena')], blocked: [person('haja')] }),
          },
          'POST /api/v1/me/friends': { result: { relation: 'friend' } },
          'DELETE /api/v1/me/friends': { result: null },
          'DELETE /api/v1/me/blocks': { result: null },
        }),
      },
    },
  );
  stops.push(() => mounted.running.stop());
  await act(() => settle());
  act(() => mounted.friends.setOpen(true));
  await act(() => settle(10));
  fireEvent.click(screen.getByRole('button', { name: /^Bloqués/ }));
  return mounted.running.shell!;
}

/** The sign-in dialog open, its fields filled. */
async function signInDialog(): Promise<FakeShell> {
  const running = startTestStore({ answers: { ...quietStart, account_login: { error: 'invalid_credentials' }, account_google: { error: 'cancelled' } } });
  stops.push(() => running.stop());
  render(
    <StoreProvider store={running.store}>
      <AuthDialog />
    </StoreProvider>,
  );
  act(() => running.value().openAuth('login'));
  for (const [name, value] of [['email', 'rova@example.mg'], ['password', 'secret']])
    fireEvent.change(document.querySelector(`input[name="${name}"]`)!, { target: { value } });
  return running.shell!;
}

/** The settings view in the shell, its three settings read. */
async function settings(): Promise<FakeShell> {
  const shell = installFakeShell({
    installation_folder: { result: '/home/rova/Jeux' },
    download_limit: { result: 3_000_000 },
    close_to_tray: { result: false },
    set_download_limit: { result: null },
    set_close_to_tray: { result: null },
    choose_installation_folder: { result: '/mnt/jeux' },
  });
  stops.push(() => shell.uninstall());
  render(<SettingsView />);
  await act(() => settle());
  return shell;
}

const named = (role: string, name: string | RegExp, scope: HTMLElement = document.body) => () => within(scope).getByRole(role, { name });
const row = (username: string) => document.querySelector<HTMLElement>(`[data-username="${username}"]`)!;
const inRow = (username: string, name: string) => () => within(row(username)).getByRole('button', { name });
const click = (control: HTMLElement) => fireEvent.click(control, { detail: 1 });
/** Enter on a button: the engine's click with no count. */
const enter = (control: HTMLElement) => {
  if (!fireEvent.keyDown(control, { key: 'Enter' })) return;
  if (control instanceof HTMLButtonElement && control.type === 'submit') fireEvent.submit(control.form!);
  else fireEvent.click(control, { detail: 0 });
};
/** A new value chosen in a list. */
const choose = (value: string) => (control: HTMLElement) => fireEvent.change(control, { target: { value } });
/** The commands sent that change something (the friends lists' reloads left out). */
const sentChanges = (shell: FakeShell, cmd: string) =>
  shell.calls.filter((call) => call.cmd === cmd && call.args.method !== 'GET').length;

type Press = (control: HTMLElement) => void;
interface Case {
  mount: () => Promise<FakeShell>;
  cmd: string;
  control: () => HTMLElement;
  press: Press;
  /** What is done before the press. */
  prepare?: () => void;
  /** Another control of the same item, whose press must send nothing meanwhile. */
  sibling?: () => HTMLElement;
}

const limitList = () => screen.getByLabelText<HTMLSelectElement>('Limite de débit');

const cases: Record<string, Case> = {
  '"Accepter" of a request': { mount: friendsPanel, cmd: 'friends_api', control: inRow('kanto', 'Accepter'), press: enter, sibling: inRow('kanto', 'Refuser') },
  '"Refuser" of a request': { mount: friendsPanel, cmd: 'friends_api', control: inRow('kanto', 'Refuser'), press: click, sibling: inRow('kanto', 'Accepter') },
  '"Annuler la demande" of a request sent': { mount: friendsPanel, cmd: 'friends_api', control: inRow('nomena', 'Annuler la demande'), press: enter },
  '"Ajouter" of a suggestion': { mount: friendsPanel, cmd: 'friends_api', control: inRow('sitraka', 'Ajouter'), press: click },
  '"Débloquer" of a blocked player': { mount: friendsPanel, cmd: 'friends_api', control: inRow('haja', 'Débloquer'), press: enter },
  'the Google sign-in': { mount: signInDialog, cmd: 'account_google', control: named('button', /Google|navigateur/), press: enter },
  '"Se connecter"': { mount: signInDialog, cmd: 'account_login', control: named('button', 'Se connecter'), press: enter },
  'the close-to-tray switch': { mount: settings, cmd: 'set_close_to_tray', control: named('switch', /zone de notification/), press: enter },
  '"Changer" of the installation folder': { mount: settings, cmd: 'choose_installation_folder', control: named('button', 'Changer'), press: click },
  'the download limit': { mount: settings, cmd: 'set_download_limit', control: limitList, press: choose('5') },
  '"Appliquer" of a custom limit': {
    mount: settings,
    cmd: 'set_download_limit',
    control: named('button', 'Appliquer'),
    press: enter,
    prepare: () => {
      choose('custom')(limitList());
      fireEvent.change(screen.getByLabelText('Limite personnalisée en Mo/s'), { target: { value: '2' } });
    },
  },
};

describe('a control whose command is under way', () => {
  it.each(Object.entries(cases))('%s keeps the focus, shows it is busy and sends nothing more', async (_, { mount, cmd, control, press, prepare, sibling }) => {
    const shell = await mount();
    prepare?.();
    shell.hold(cmd);
    act(() => control().focus());
    press(control());
    await act(() => settle());
    const sent = sentChanges(shell, cmd);
    expect(sent).toBe(1);

    const busy = control();
    expect(busy).toHaveProperty('disabled', false);
    expect([busy.getAttribute('aria-disabled'), busy.getAttribute('aria-busy')]).toEqual(['true', 'true']);
    expect(document.activeElement).toBe(busy);
    for (const again of [click, enter, press]) again(busy);
    if (sibling) for (const other of [click, enter]) other(sibling());
    await act(() => settle());
    expect(sentChanges(shell, cmd)).toBe(sent);
    expect(document.activeElement).toBe(busy);
  });
});

/** The library with two games installed and its installed games shown, or three downloads. */
async function storeView(view: 'library' | 'downloads'): Promise<FakeShell> {
  const installed: Record<string, InstalledEntry> = view === 'library' ? { 'zebu-run': { playtimeMin: 150, lastPlayed: 'Hier' }, baobab: { playtimeMin: 12, lastPlayed: null } } : {};
  const { running } = renderWithStore(view === 'library' ? <LibraryView /> : <DownloadsView />, {
    catalog: picturedCatalog(),
    saved: {
      owned: ['zebu-run', 'baobab', 'vanilla-farm'],
      installed,
      downloads: view === 'library' ? [] : ['zebu-run', 'baobab', 'vanilla-farm'].map((slug) => ({ slug, doneMb: 0, paused: true, speed: 0 })),
    },
    answers: {
      installed_games: { result: Object.keys(installed).map((slug) => ({ slug, version: '1' })) },
      uninstall_game: { result: null },
      cancel_game: { result: null },
    },
  });
  stops.push(() => running.stop());
  await act(() => settle());
  if (view === 'library') fireEvent.click(screen.getByRole('button', { name: 'Installés' }));
  return running.shell!;
}

describe('the second click of a double click on a control that acts on an item', () => {
  // The first click takes the item away; the second, on the control now under the pointer, is another item's.
  const items = () => [...document.querySelectorAll<HTMLElement>('[data-item]')];
  const inFirstItem = (name: string) => () => within(items()[0]!).getByRole('button', { name });
  it.each<[string, () => Promise<FakeShell>, string, () => HTMLElement]>([
    ['"Désinstaller" of the installed games', () => storeView('library'), 'uninstall_game', inFirstItem('Désinstaller')],
    ['"Annuler" of the current download', () => storeView('downloads'), 'cancel_game', inFirstItem('Annuler')],
    ['"Annuler" of a waiting download', () => storeView('downloads'), 'cancel_game', () => within(items()[1]!).getByRole('button', { name: 'Annuler' })],
    ['"Accepter" of a request', friendsPanel, 'friends_api', inRow('kanto', 'Accepter')],
  ])('%s does nothing', async (_, mount, cmd, control) => {
    const shell = await mount();
    const first = control();
    fireEvent.click(first, { detail: 1 });
    await act(() => settle(10));
    const [sent, shown] = [sentChanges(shell, cmd), items().length];
    expect(sent).toBe(1);
    fireEvent.click(control(), { detail: 2 });
    await act(() => settle(10));
    expect([sentChanges(shell, cmd), items().length]).toEqual([sent, shown]);
  });
});
