// The keyboard's focus through the changes that take its control away, in the signed-in frame
// (title bar, main area, friends panel): it stays with its item, or goes to the item or list now at
// its place in the same list, else to the nearest control of its area, or to the main area when the
// change opened another view; a focus move under way is never a fall; it falls to the page's body only after a press on
// a bare part of the page or the search box's Escape. The engine's blur of a disabled control and
// its focus moves are played by hand (happy-dom does not do them as the engine does).
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { settle } from '../../tests/support/fakeShell';
import { blurDisabledLikeTheEngine, engineBlur, engineMove } from '../../tests/support/focus';
import { overview, person, renderWithFriends, signedInStart, type RenderedWithFriends } from '../../tests/support/friends';
import { renderWithStore } from '../../tests/support/render';
import { picturedCatalog, type TestStore } from '../../tests/support/store';
import { recentSearchesKey } from '../catalog/recentSearches';
import type { FriendPerson, FriendsOverview } from '../friends/types';
import type { NotificationItem } from '../notifications/items';
import { useStore } from '../store/StoreProvider';
import type { DownloadEntry, StoreState } from '../store/types';
import { keepFocus } from '../ui/focusKeeper';
import { LibraryView } from '../views/library/LibraryView';
import { GameRow } from '../views/home/GameRow';
import { AppBody } from './AppBody';
import { FocusKeeper } from './FocusKeeper';
import { TitleBar } from './titlebar/TitleBar';

let mounted: RenderedWithFriends | undefined;
let running: TestStore | undefined;
let stopBlurring: (() => void) | undefined;
let stopKeeping: (() => void) | undefined;
// The opener module loads on first use: loaded here, its calls come without delay.
beforeAll(() => import('../bridge/opener'));
afterEach(() => {
  cleanup();
  mounted?.running.stop();
  running?.stop();
  stopBlurring?.();
  stopKeeping?.();
  document.body.replaceChildren();
  mounted = running = stopBlurring = stopKeeping = undefined;
});

/** What holds the focus: its accessible name, "main" for the main area, "body" for nothing. */
function focused(): string {
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  if (element.tagName === 'MAIN') return 'main';
  return element.getAttribute('aria-label') ?? element.textContent?.trim() ?? '';
}

/** The server's friends lists, changed by the requests as the server would. */
function friendsServer() {
  let lists: FriendsOverview = overview({
    friends: [person('lina')],
    incoming: [person('kanto'), person('rado')],
    outgoing: [person('nomena'), person('hery')],
  });
  let suggestions: FriendPerson[] = [person('sitraka', { relation: 'none' }), person('tahiry', { relation: 'none' })];
  const without = (people: FriendPerson[], username: string) => people.filter((one) => one.username !== username);
  return (args: Record<string, unknown>) => {
    const [method, path] = [String(args.method), String(args.path)];
    const name = path.split('/')[5] ?? '';
    if (method === 'GET' && path === '/api/v1/me/friends') return { result: lists };
    if (method === 'GET' && path === '/api/v1/me/friends/suggestions') return { result: suggestions };
    if (method === 'POST' && path.endsWith('/accept')) {
      lists = { ...lists, incoming: without(lists.incoming, name), friends: [...lists.friends, person(name)] };
      return { result: { relation: 'friend' } };
    }
    if (method === 'POST' && path === '/api/v1/me/friends') {
      const username = String((args.body as { username: string }).username);
      suggestions = suggestions.map((one) => (one.username === username ? { ...one, relation: 'outgoing' } : one));
      lists = { ...lists, outgoing: [...lists.outgoing, person(username)] };
      return { result: { relation: 'outgoing' } };
    }
    if (method === 'DELETE') {
      lists = { ...lists, incoming: without(lists.incoming, name), outgoing: without(lists.outgoing, name) };
      return { result: null };
    }
    return { error: 'api_error' };
  };
}

const notification = (id: number, data: Record<string, unknown>): NotificationItem => ({
  id,
  kind: 'wishlist_sale',
  read: false,
  created_at: new Date().toISOString(),
  data: { price_mga: 1000, old_price_mga: 2000, ...data },
});

// A download running, two waiting.
const downloads: DownloadEntry[] = [
  { slug: 'zebu-run', doneMb: 100, paused: false, speed: 0 },
  { slug: 'vanilla-farm', doneMb: 0, paused: true, speed: 0 },
  { slug: 'lemur-jump', doneMb: 0, paused: true, speed: 0 },
];

/** The signed-in frame: title bar, main area and, when asked, the friends panel. */
async function mountFrame({ friendsOpen = false, saved = downloads } = {}) {
  stopBlurring = blurDisabledLikeTheEngine();
  mounted = renderWithFriends(
    <>
      <TitleBar />
      <AppBody />
    </>,
    {
      catalog: picturedCatalog(),
      saved: { downloads: saved },
      answers: {
        ...signedInStart(),
        friends_api: friendsServer(),
        account_notifications: {
          result: { items: [notification(1, { title: 'Baobab', slug: 'baobab' }), notification(2, { title: 'Zebu Run' })], unread: 2 },
        },
        account_notifications_read: { result: { unread: 0 } },
        install_game: { result: null },
        cancel_game: { result: null },
      },
    },
  );
  await act(() => settle());
  if (friendsOpen) {
    act(() => mounted!.friends.setOpen(true));
    await act(() => settle(10));
  }
}

const button = (name: string, scope: HTMLElement = document.body) => within(scope).getByRole('button', { name });
const panel = () => screen.getByRole('complementary', { name: 'Amis' });
const bell = () => screen.getByRole('button', { name: 'Notifications' });
/** Focuses `element` and presses it from the keyboard. */
const press = (element: HTMLElement) => {
  act(() => element.focus());
  fireEvent.click(element, { detail: 0 });
};

/**
 * Where the focus is: "@name in section" on a control of that person's row, "row @name in section"
 * on the row itself, else the name of the section or panel.
 */
function focusedRowOrList(): string {
  const element = document.activeElement!;
  const row = element.closest('[data-username]');
  const section = element.closest('section')?.getAttribute('aria-label');
  if (row) return `${row === element ? 'row ' : ''}@${row.getAttribute('data-username')} in ${section}`;
  return element.getAttribute('aria-label') ?? focused();
}

describe('a control of the friends panel busy, then done with its row', () => {
  it.each([
    ['"Accepter" of a request, gone to the friends', 'Demandes reçues', 'Accepter', 'row @rado in Demandes reçues'],
    ['"Refuser" of a request', 'Demandes reçues', 'Refuser', 'row @rado in Demandes reçues'],
    ['"Ajouter" of a suggestion, gone to the requests sent', 'Suggestions', 'Ajouter', 'row @tahiry in Suggestions'],
    ['"Annuler la demande" of a request sent', 'Demandes envoyées', 'Annuler la demande', 'row @hery in Demandes envoyées'],
  ])('keeps the focus on %s while it works, then on the row now at its place in the same list, never on another row\'s control', async (_, section, name, expected) => {
    await mountFrame({ friendsOpen: true });
    const [first] = within(screen.getByRole('region', { name: section })).getAllByRole('button', { name }) as [HTMLElement];
    const row = first.closest<HTMLElement>('[data-username]')!;
    const person = `@${row.getAttribute('data-username')}`;
    mounted!.running.shell!.hold('friends_api');
    press(first);
    // The row shows its request under way; the pressed control keeps the focus meanwhile.
    await act(() => settle());
    expect(within(row).getAllByRole('button')[0]!.getAttribute('aria-busy')).toBe('true');
    expect(document.activeElement).toBe(first);
    expect(focusedRowOrList()).toBe(`${person} in ${section}`);

    mounted!.running.shell!.release('friends_api');
    await act(() => settle(10));
    await waitFor(() => expect(first.isConnected).toBe(false));
    await waitFor(() => expect(focusedRowOrList()).toBe(expected), { timeout: 3000 });
    expect(panel().contains(document.activeElement)).toBe(true);
  });

  it('gives the focus back to "Amis" when "Fermer le panneau Amis" shuts the panel', async () => {
    await mountFrame({ friendsOpen: true });
    press(button('Fermer le panneau Amis'));
    await act(() => settle());
    expect(screen.queryByRole('complementary', { name: 'Amis' })).toBeNull();
    await waitFor(() => expect(focused()).toBe('Amis'));
  });
});

describe('a button of the downloads view whose download moves or goes', () => {
  const current = () => screen.getByRole('region', { name: 'En cours' });
  const queue = () => screen.getByRole('region', { name: "File d'attente" });
  const lastWaiting = () => within(queue()).getAllByRole('listitem').at(-1)!;
  it.each([
    ['"Annuler" of the only download', downloads.slice(0, 1), () => button('Annuler', current()), () => screen.getByRole('main')],
    ['"Annuler" of the current download, others waiting', downloads, () => button('Annuler', current()), current],
    [
      '"Passer en premier" of the last one waiting',
      downloads,
      () => button('Passer en premier', lastWaiting()),
      () => within(queue()).getAllByRole('listitem').at(-1)!,
    ],
    ['"Annuler" of the last one waiting', downloads, () => button('Annuler', lastWaiting()), () => within(queue()).getAllByRole('listitem')[0]!],
    ['"Annuler" of the only one waiting', downloads.slice(0, 2), () => button('Annuler', lastWaiting()), current],
  ])('hands the focus from %s to its download, else to the download or list now at its place', async (_, saved, control, expected) => {
    await mountFrame({ saved });
    act(() => mounted!.running.value().go({ view: 'downloads' }));
    const pressed = control();
    press(pressed);
    await act(() => settle());
    expect(pressed.isConnected).toBe(false);
    await waitFor(() => expect(document.activeElement).toBe(expected()));
  });
});

describe('the search box', () => {
  it.each([
    ['a picked result', ['ArrowDown', 'Enter'], { view: 'game', slug: 'baobab' }],
    ['a query', ['Enter'], { view: 'catalog', query: 'baobab' }],
  ])('gives the focus to the main area when Enter on %s opens a view', async (_, keys, route) => {
    await mountFrame();
    const box = screen.getByRole('combobox');
    act(() => box.focus());
    fireEvent.change(box, { target: { value: 'baobab' } });
    for (const key of keys) fireEvent.keyDown(box, { key });
    expect(mounted!.running.value().route).toEqual(route);
    await waitFor(() => expect(focused()).toBe('main'));
  });

  it("gives the focus to the main area when a press on a result opens the game's page", async () => {
    await mountFrame();
    const box = screen.getByRole('combobox');
    act(() => box.focus());
    fireEvent.change(box, { target: { value: 'baobab' } });
    const result = screen.getAllByRole('option')[0]!;
    fireEvent.mouseDown(result);
    fireEvent.click(result);
    expect(mounted!.running.value().route).toEqual({ view: 'game', slug: 'baobab' });
    await waitFor(() => expect(focused()).toBe('main'));
  });

  it.each([
    ['with its list open', 'baobab', () => screen.getByRole('combobox')],
    ['from "Effacer la recherche"', 'baobab', () => button('Effacer la recherche')],
    ['with the recent searches open', '', () => screen.getByRole('combobox')],
  ])('lets the focus move %s to another control, and shuts its list', async (_, text, from) => {
    await mountFrame();
    localStorage.setItem(recentSearchesKey, JSON.stringify(['tsingy']));
    const box = screen.getByRole('combobox');
    act(() => box.focus());
    fireEvent.change(box, { target: { value: text } });
    expect(box.getAttribute('aria-expanded')).toBe('true');
    const control = from();
    act(() => control.focus());
    const wishlist = button('Liste de souhaits');
    await act(() => engineMove(control, wishlist));
    await act(() => settle());
    expect(document.activeElement).toBe(wishlist);
    expect(box.getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});

describe('the bell panel', () => {
  it('hands the focus from "Tout marquer comme lu", gone, to the first notification', async () => {
    await mountFrame();
    press(bell());
    await act(() => settle());
    const markAll = button('Tout marquer comme lu');
    press(markAll);
    expect(markAll.isConnected).toBe(false);
    await waitFor(() => expect(focused()).toMatch(/^Baobab est en promotion/));
    expect(screen.getByRole('dialog', { name: 'Notifications' })).toBeTruthy();
  });

  it("gives the focus back to the bell when a notification opens its game's page and shuts the panel", async () => {
    await mountFrame();
    press(bell());
    await act(() => settle());
    press(screen.getByRole('button', { name: /^Baobab est en promotion/ }));
    expect(mounted!.running.value().route).toEqual({ view: 'game', slug: 'baobab' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => settle());
    expect(document.activeElement).toBe(bell());
  });
});

describe("a home row's pager", () => {
  function RowOfAll() {
    return <GameRow title="Nouveautés" items={[...useStore().catalog.games]} onSeeAll={() => {}} />;
  }

  it.each([
    ['"Suivant" when it goes back to the first page', 1000, 0, 'Suivant'],
    ['"Tout voir" when a wider window fits the row in one page', 1400, 160, 'Tout voir'],
  ])('hands the focus from "Précédent" to %s', async (_, newWidth, newScroll, expected) => {
    stopBlurring = blurDisabledLikeTheEngine();
    running = renderWithStore(<RowOfAll />, { answers: null, catalog: picturedCatalog() }).running;
    const track = screen.getByRole('heading').closest('section')!.lastElementChild as HTMLElement;
    let width = 1000;
    let scroll = 160;
    Object.defineProperties(track, {
      clientWidth: { get: () => width },
      scrollWidth: { get: () => Math.max(width, 1160) },
      scrollLeft: { get: () => (width < 1160 ? scroll : 0) },
    });
    fireEvent.scroll(track);
    const previous = button('Précédent');
    act(() => previous.focus());
    width = newWidth;
    scroll = newScroll;
    fireEvent.scroll(track);
    expect(previous).toHaveProperty('disabled', true);
    await waitFor(() => expect(focused()).toBe(expected));
  });
});

describe('Escape while the bell panel is open and the focus is elsewhere', () => {
  it('shuts the panel and leaves the focus on the control the Tab key reached', async () => {
    await mountFrame();
    press(bell());
    await act(() => settle());
    const account = screen.getByRole('button', { name: /Ravo/ });
    act(() => account.focus());
    fireEvent.keyDown(account, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => settle());
    expect(document.activeElement).toBe(account);
  });

  it('shuts the panel, and the search box reached by Ctrl+K lets the focus go', async () => {
    await mountFrame();
    press(bell());
    await act(() => settle());
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    const box = screen.getByRole('combobox');
    expect(document.activeElement).toBe(box);
    fireEvent.keyDown(box, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => settle());
    expect(focused()).toBe('body');
  });
});

describe('a press of the pointer', () => {
  it('on the title bar\'s drag region leaves the focus kept: "Retour" disabled hands it to the main area', async () => {
    await mountFrame();
    act(() => mounted!.running.value().go({ view: 'downloads' }));
    const back = button('Retour');
    act(() => back.focus());
    // The drag region moves the window: the engine leaves the focus where it is.
    fireEvent.mouseDown(screen.getByRole('banner').querySelector('div[data-zumi-drag-region]')!);
    await act(() => settle());
    press(back);
    expect(back).toHaveProperty('disabled', true);
    await act(() => settle());
    await waitFor(() => expect(focused()).toBe('main'), { timeout: 3000 });
  });

  it('on a bare part of the page that takes the focus leaves it on the body through later changes', async () => {
    await mountFrame();
    act(() => mounted!.running.value().go({ view: 'downloads' }));
    const pause = button('Reprendre');
    act(() => pause.focus());
    // The engine blurs the focused control at a press on a bare part, in the press's own task.
    const bare = screen.getByRole('banner').querySelector('div[data-zumi-drag-region]')!;
    bare.addEventListener('mousedown', () => engineBlur(pause), { once: true });
    fireEvent.mouseDown(bare);
    act(() => mounted!.running.value().togglePause('zebu-run'));
    await act(() => settle());
    expect(focused()).toBe('body');
  });
});

/** A small page of `html` with the keeper running over it; returns its element named `name` by label. */
function keptPage(html: string) {
  document.body.innerHTML = html;
  stopBlurring = blurDisabledLikeTheEngine();
  stopKeeping = keepFocus({ mainArea: () => null, view: () => 'the one view' });
  return (name: string) => document.querySelector<HTMLElement>(`[aria-label="${name}"]`)!;
}

describe('a control disabled under the focus', () => {
  const page = '<div><button aria-label="Envoyer">Envoyer</button><input aria-label="Message"></div>';
  it.each([
    ['disabled', (send: HTMLElement) => send.setAttribute('disabled', ''), (send: HTMLElement) => send.removeAttribute('disabled')],
    ['hidden', (send: HTMLElement) => ((send.hidden = true), engineBlur(send)), (send: HTMLElement) => (send.hidden = false)],
  ])('hands it to its neighbour when %s, which keeps it once the control is back', async (_, away, back) => {
    const named = keptPage(page);
    const send = named('Envoyer');
    act(() => send.focus());
    away(send);
    await act(() => settle());
    expect(focused()).toBe('Message');
    back(send);
    await act(() => settle());
    expect(focused()).toBe('Message');
  });
});

describe('an item gone from its list', () => {
  // A suggestion sent a request: its row goes, then shows in the requests sent.
  const page = `
    <section tabindex="-1" aria-label="Suggestions">
      <div data-item="haja" tabindex="-1" aria-label="Haja"><button aria-label="Ajouter Haja">+</button></div>
      <div data-item="tahiry" tabindex="-1" aria-label="Tahiry"><button aria-label="Plus Tahiry" style="opacity: 0">…</button></div>
    </section>
    <section tabindex="-1" aria-label="Demandes envoyées"></section>`;
  it.each([
    ['removed', (named: (name: string) => HTMLElement) => named('Haja').remove()],
    [
      'shown at once in another list',
      (named: (name: string) => HTMLElement) => {
        named('Haja').remove();
        named('Demandes envoyées').insertAdjacentHTML('beforeend', '<div data-item="haja" tabindex="-1"><button aria-label="Annuler Haja">x</button></div>');
      },
    ],
  ])('gives the focus to the row now at its place when %s, never following it, nor later', async (_, change) => {
    const named = keptPage(page);
    act(() => named('Ajouter Haja').focus());
    change(named);
    await act(() => settle());
    expect(focused()).toBe('Tahiry');
    named('Demandes envoyées').insertAdjacentHTML('beforeend', '<div data-item="haja" tabindex="-1"><button aria-label="Annuler Haja">x</button></div>');
    await act(() => settle());
    expect(focused()).toBe('Tahiry');
  });

  // A request accepted: its buttons give way to the friend's menu button, shown on hover or with the ring only.
  it.each([
    ['a press of the pointer', (element: HTMLElement) => fireEvent.mouseDown(element), 'Haja'],
    ['a key', (element: HTMLElement) => fireEvent.keyDown(element, { key: 'Enter' }), "Plus d'actions Haja"],
  ])('after %s, gives the focus to a transparent control now at its place only with the ring', async (_, press, expected) => {
    const named = keptPage(`
      <section tabindex="-1" aria-label="Amis">
        <div data-item="haja" tabindex="-1" aria-label="Haja"><button aria-label="Accepter Haja">+</button></div>
      </section>`);
    const accept = named('Accepter Haja');
    act(() => accept.focus({ focusVisible: true } as FocusOptions));
    press(accept);
    accept.insertAdjacentHTML('afterend', `<button aria-label="Plus d'actions Haja" style="opacity: 0">…</button>`);
    accept.remove();
    await act(() => settle());
    expect(focused()).toBe(expected);
  });
});

describe('an open modal dialog', () => {
  // The dialog before the page behind it, as a portal may put it.
  const page = `
    <div role="dialog" aria-modal="true" aria-label="Connexion">
      <button aria-label="Fermer">x</button>
      <button aria-label="Google">G</button>
      <div><button aria-label="Se connecter">Se connecter</button></div>
    </div>
    <div><button aria-label="Derrière">Derrière</button></div>`;
  it.each([
    ['removed', (control: HTMLElement) => control.remove(), 'Google'],
    ['disabled', (control: HTMLElement) => control.setAttribute('disabled', ''), 'Google'],
    ['hidden', (control: HTMLElement) => ((control.hidden = true), engineBlur(control)), 'Google'],
  ])('hands the focus from its last control, %s, within the dialog, never to the page behind', async (_, change, expected) => {
    const named = keptPage(page);
    const submit = named('Se connecter');
    act(() => submit.focus());
    change(submit);
    await act(() => settle());
    expect(focused()).toBe(expected);
  });
});

describe('"Désinstaller" on a library card', () => {
  const library: Partial<StoreState> = {
    owned: ['vanilla-farm', 'zebu-run', 'baobab', 'lemur-jump'],
    installed: { 'zebu-run': { playtimeMin: 150, lastPlayed: 'Hier' }, baobab: { playtimeMin: 12, lastPlayed: null } },
  };
  const card = (slug: string) => document.querySelector<HTMLElement>(`[data-item="${slug}"]`);
  /** The library with its filter `filter`; presses "Désinstaller" on the card of `slug` from the keyboard. */
  async function uninstallFrom(filter: string, slug: string) {
    const onDisk = Object.keys(library.installed!).map((one) => ({ slug: one, version: '1' }));
    running = renderWithStore(
      <>
        <FocusKeeper />
        <LibraryView />
      </>,
      { catalog: picturedCatalog(), saved: library, answers: { installed_games: { result: onDisk }, uninstall_game: { result: null } } },
    ).running;
    await act(() => settle());
    fireEvent.click(button(filter));
    const uninstall = button('Désinstaller', card(slug)!);
    press(uninstall);
    await act(() => settle());
    expect(uninstall.isConnected).toBe(false);
  }

  it.each(['zebu-run', 'baobab'])('keeps the focus on the card of %s, now showing "Installer", with every game shown', async (slug) => {
    await uninstallFrom('Tous', slug);
    expect(within(card(slug)!).getByRole('button', { name: /Installer/ })).toBeTruthy();
    await waitFor(() => expect(document.activeElement?.closest('[data-item]')).toBe(card(slug)));
    expect(document.activeElement).toBe(within(card(slug)!).getAllByRole('button')[0]);
  });

  it.each([
    ['zebu-run', 'baobab'],
    ['baobab', 'zebu-run'],
  ])('gives the focus from the card of %s, gone with the installed games shown, to the card of %s, not its buttons', async (slug, taker) => {
    await uninstallFrom('Installés', slug);
    expect(card(slug)).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(card(taker)));
  });
});
