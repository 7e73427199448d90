import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { Profiler } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settle, type Reply } from '../../../tests/support/fakeShell';
import {
  friendsRoutes,
  overview,
  person,
  renderWithFriends,
  signedInStart,
  type RenderedWithFriends,
} from '../../../tests/support/friends';
import { testClockStart } from '../../../tests/support/store';
import { FriendsPanel } from './FriendsPanel';

let mounted: RenderedWithFriends | undefined;
/** The panel's draws: each commit of any part of it. */
let draws = 0;
afterEach(() => {
  cleanup();
  mounted?.running.stop();
  vi.unstubAllGlobals();
});

const lists = overview({
  friends: [
    person('lina', { presence: { status: 'online' } }),
    person('mialy', { presence: { status: 'away' } }),
    person('fara'),
  ],
  incoming: [person('kanto')],
  outgoing: [person('nomena')],
  blocked: [person('troll42'), person('bob')],
});

/** Moves the panel's clock on by `ms` and lets every answer that falls due arrive. */
async function wait(ms = 0) {
  act(() => mounted!.running.timers.advance(ms));
  await act(() => settle(10));
}

async function mount(routes: Record<string, Reply> = {}) {
  const panel = (
    <Profiler id="panel" onRender={() => draws++}>
      <FriendsPanel />
    </Profiler>
  );
  mounted = renderWithFriends(panel, {
    answers: {
      ...signedInStart(),
      friends_api: friendsRoutes({
        'GET /api/v1/me/friends/suggestions': { result: [] },
        'GET /api/v1/me/friends': { result: lists },
        ...routes,
      }),
    },
  });
  mounted.friends.setOpen(true);
  await wait();
  return mounted;
}

const requests = () =>
  mounted!.running.shell!.calls.filter((call) => call.cmd === 'friends_api').map((call) => `${String(call.args.method)} ${String(call.args.path)}`);
const searches = () => requests().filter((request) => request.includes('/users/search'));
const toasts = () => mounted!.running.value().toasts.map(({ text, tone }) => `${tone}: ${text}`);
const section = (name: string) => screen.getByRole('region', { name });
const type = (text: string) => fireEvent.change(screen.getByLabelText('Trouver un joueur'), { target: { value: text } });

describe('the friends panel', () => {
  it('shows requests, friends by presence, requests sent and the collapsed blocked list', async () => {
    await mount();
    expect(screen.getByRole('heading', { name: /Amis/ }).textContent).toBe('Amis3');
    expect(within(section('Demandes reçues')).getByText('@kanto')).toBeTruthy();
    expect(section('En ligne').querySelector('h3')!.textContent).toBe('En ligne— 2');
    expect(within(section('En ligne')).getByText('Absent')).toBeTruthy();
    expect(within(section('Hors ligne')).getByText('@fara')).toBeTruthy();
    expect(within(section('Demandes envoyées')).getByText('Demande envoyée')).toBeTruthy();
    const blocked = screen.getByRole('button', { name: /Bloqués · 2/ });
    expect(screen.queryByText('@troll42')).toBeNull();
    fireEvent.click(blocked);
    expect(screen.getByText('@troll42')).toBeTruthy();
  });

  it('shows placeholders until the lists load, and the empty text for no friends', async () => {
    await mount({ 'GET /api/v1/me/friends': { error: 'api_unreachable' } });
    expect(section('Mes amis').querySelectorAll('.animate-pulse')).toHaveLength(3);
    mounted!.running.shell!.answer('friends_api', { result: overview() });
    void mounted!.friends.refresh();
    await wait();
    expect(within(section('Mes amis')).getByText(/pas encore d'amis/)).toBeTruthy();
  });

  it('keeps "Vu il y a …" true while shown, with a timer only while the panel is there', async () => {
    const seen = new Date(testClockStart - 59 * 60_000).toISOString();
    await mount({
      'GET /api/v1/me/friends': { result: overview({ friends: [person('fara', { presence: { status: 'offline', last_seen: seen } })] }) },
    });
    const presence = () => within(section('Hors ligne')).getByText(/^Vu /).textContent;
    expect(presence()).toBe('Vu il y a 59 minutes');
    await wait(30_000 - 1);
    expect(presence()).toBe('Vu il y a 59 minutes');
    await wait(1);
    expect(presence()).toBe('Vu il y a 1 heure');
    mounted!.unmount();
    // The store's own ticking stopped too, nothing is left to run.
    mounted!.running.stopStore();
    expect(mounted!.running.timers.pending()).toBe(0);
  });

  const day = 86_400_000;
  it.each([
    ['46 days ago', 'Vu il y a 2 mois', 'Vu il y a 3 mois', -46 * day, 29 * day - 30_000],
    ['76 days ago', 'Vu il y a 3 mois', 'Vu il y a 4 mois', -76 * day, 29 * day - 30_000],
    ['30 days ahead', 'Vu il y a 1 minute', 'Vu il y a 2 minutes', 30 * day, 30 * day + 90_000],
  ])('draws a friend seen %s once, then again when "%s" becomes "%s"', async (_, text, next, seenFromNow, changesIn) => {
    const seen = new Date(testClockStart + seenFromNow).toISOString();
    await mount({
      'GET /api/v1/me/friends': { result: overview({ friends: [person('fara', { presence: { status: 'offline', last_seen: seen } })] }) },
    });
    const presence = () => within(section('Hors ligne')).getByText(/^Vu /).textContent;
    expect(presence()).toBe(text);
    draws = 0;
    await wait(changesIn - 1);
    expect([presence(), draws]).toEqual([text, 0]);
    await wait(1);
    expect(presence()).toBe(next);
  });

  it('searches 250 ms after the last change, from 2 characters besides a leading "@"', async () => {
    await mount({ 'GET /api/v1/users/search': { result: [person('lina', { relation: 'friend', mutual: 1 })] } });
    type('@a');
    await wait(1000);
    expect(searches()).toEqual([]);
    type('@ab');
    await wait(249);
    expect(searches()).toEqual([]);
    await wait(1);
    expect(searches()).toEqual(['GET /api/v1/users/search?q=%40ab']);
    type('  ab ');
    await wait(100);
    type(' abc ');
    await wait(250);
    expect(searches()).toEqual(['GET /api/v1/users/search?q=%40ab', 'GET /api/v1/users/search?q=abc']);
    expect(within(section('Résultats')).getByText('1 ami en commun')).toBeTruthy();
    type('a');
    expect(screen.queryByRole('region', { name: 'Résultats' })).toBeNull();
  });

  it('shows only the answer to the latest text', async () => {
    await mount();
    mounted!.running.shell!.hold('friends_api');
    type('ab');
    await wait(250);
    type('abc');
    await wait(250);
    const shell = mounted!.running.shell!;
    shell.release('friends_api', { result: [person('abc')] }, true, true);
    await wait();
    shell.release('friends_api', { result: [person('ab')] });
    await wait();
    expect(within(section('Résultats')).getByText('@abc')).toBeTruthy();
    expect(screen.queryByText('@ab')).toBeNull();
  });

  it('shows the empty-result text when the search is refused', async () => {
    await mount({ 'GET /api/v1/users/search': { error: 'api_error' } });
    type('a..b');
    await wait(250);
    expect(within(section('Résultats')).getByText(/Aucun joueur trouvé/)).toBeTruthy();
  });

  it.each([
    ['@Lina with a result lina', '@Lina', [person('lina')], 'lina'],
    ['@Lina without results', '@Lina', [], 'Lina'],
  ])('Enter on %s adds %s', async (_, text, results, added) => {
    await mount({
      'GET /api/v1/users/search': { result: results },
      'POST /api/v1/me/friends': { result: { relation: 'outgoing' } },
    });
    type(text);
    await wait(250);
    fireEvent.submit(screen.getByRole('search'));
    await wait();
    const add = mounted!.running.shell!.calls.find((call) => call.args.method === 'POST');
    expect(add?.args.body).toEqual({ username: added });
    expect(toasts()).toContain('success: Demande envoyée.');
  });

  it('Enter on "@" alone does nothing', async () => {
    await mount();
    type('@');
    fireEvent.submit(screen.getByRole('search'));
    await wait(300);
    expect(requests().filter((request) => request.startsWith('POST'))).toEqual([]);
  });

  it.each([
    ['an add that makes friends at once', 'POST /api/v1/me/friends', { result: { relation: 'friend' } }, ['success: Vous êtes maintenant amis.']],
    ['an add', 'POST /api/v1/me/friends', { result: { relation: 'outgoing' } }, ['success: Demande envoyée.']],
    ['a refused add', 'POST /api/v1/me/friends', { error: 'user_not_found' }, ['info: Aucun joueur avec ce pseudo.']],
    ['an add without a connection', 'POST /api/v1/me/friends', { error: 'api_unreachable' }, ['info: Impossible de joindre le serveur. Vérifie ta connexion internet.']],
    ['an add refused by the shell', 'POST /api/v1/me/friends', { error: 'commande refusée' }, ['info: Une erreur inattendue est survenue.']],
  ])('toasts for %s and sets the relation of the result', async (_, route, reply, expected) => {
    await mount({ 'GET /api/v1/users/search': { result: [person('haja', { relation: 'none' })] }, [route]: reply });
    type('haja');
    await wait(250);
    fireEvent.click(within(section('Résultats')).getByRole('button', { name: 'Ajouter' }));
    await wait();
    expect(toasts()).toEqual(expected);
    const relation = 'result' in reply ? (reply.result as { relation: string }).relation : 'none';
    const row = within(section('Résultats'));
    if (relation === 'friend') expect(row.getByText('Ami')).toBeTruthy();
    if (relation === 'outgoing') expect(row.getByText('Demande envoyée')).toBeTruthy();
    if (relation === 'none') expect(row.getByRole('button', { name: 'Ajouter' })).toBeTruthy();
  });

  it('accepts and refuses requests; a refusal shows the row busy, its loader on the accept button, and no toast', async () => {
    await mount({
      'POST /api/v1/me/friends/kanto/accept': { result: { relation: 'friend' } },
      'DELETE /api/v1/me/friends/kanto': { result: null },
    });
    const row = within(section('Demandes reçues'));
    mounted!.running.shell!.hold('friends_api');
    fireEvent.click(row.getByRole('button', { name: 'Refuser' }));
    expect(row.getByRole('button', { name: 'Accepter' }).getAttribute('aria-busy')).toBe('true');
    expect(row.getByRole('button', { name: 'Refuser' }).getAttribute('aria-busy')).toBe('true');
    expect(row.getByRole('button', { name: 'Accepter' }).querySelector('.animate-spin')).not.toBeNull();
    expect(row.getByRole('button', { name: 'Refuser' }).querySelector('.animate-spin')).toBeNull();
    mounted!.running.shell!.release('friends_api');
    await wait();
    expect(toasts()).toEqual([]);
    expect(row.getByRole('button', { name: 'Accepter' }).getAttribute('aria-busy')).toBeNull();
    fireEvent.click(row.getByRole('button', { name: 'Accepter' }));
    await wait();
    expect(toasts()).toEqual(['success: Vous êtes maintenant amis.']);
    expect(requests()).toContain('POST /api/v1/me/friends/kanto/accept');
    expect(requests()).toContain('DELETE /api/v1/me/friends/kanto');
  });

  it('removes and blocks a friend through the confirmation step, named by its question, the name encoded', async () => {
    await mount({ 'PUT /api/v1/me/blocks/': { result: { relation: 'blocked' } } });
    const menu = () => screen.getByRole('button', { name: "Plus d'actions : Lina" });
    fireEvent.click(menu());
    fireEvent.click(screen.getByRole('menuitem', { name: 'Bloquer' }));
    expect(screen.getByRole('menu', { name: /^Bloquer Lina \? Il ou elle/ })).toBeTruthy();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Retour' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Retirer de mes amis' }));
    expect(screen.getByRole('menu', { name: 'Retirer Lina de tes amis ?' })).toBeTruthy();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.click(menu());
    fireEvent.click(screen.getByRole('menuitem', { name: 'Bloquer' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Confirmer' }));
    await wait();
    expect(requests()).toContain('PUT /api/v1/me/blocks/lina');
    expect(toasts()).toEqual(['success: Joueur bloqué.']);
  });

  it.each(['Retirer de mes amis', 'Bloquer'])('opens the confirmation of "%s" on "Retour": a second Enter there confirms nothing', async (choice) => {
    await mount();
    const trigger = screen.getByRole('button', { name: "Plus d'actions : Lina" });
    act(() => trigger.focus());
    // A click that no pointer made (detail 0) is Enter's or Space's.
    fireEvent.click(trigger, { detail: 0 });
    fireEvent.click(screen.getByRole('menuitem', { name: choice }), { detail: 0 });
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'Retour' }));

    fireEvent.click(document.activeElement!, { detail: 0 });
    await wait();
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'Voir le profil' }));
    expect(requests().filter((request) => !request.startsWith('GET'))).toEqual([]);
  });

  it("gives the focus to the row now at the removed friend's place, not to that friend's menu, when the row goes away", async () => {
    await mount();
    const more = (name: string) => screen.queryByRole('button', { name: `Plus d'actions : ${name}` });
    const nextRow = more('Lina')!.closest('[data-item]')!.nextElementSibling;
    expect(nextRow?.getAttribute('data-item')).toBe('mialy');
    act(() => more('Lina')!.focus());
    fireEvent.click(more('Lina')!);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Retirer de mes amis' }));
    mounted!.running.shell!.answer(
      'friends_api',
      friendsRoutes({
        'GET /api/v1/me/friends/suggestions': { result: [] },
        'GET /api/v1/me/friends': { result: { ...lists, friends: lists.friends.slice(1) } },
        'DELETE /api/v1/me/friends/lina': { result: null },
      }),
    );
    fireEvent.click(screen.getByRole('menuitem', { name: 'Confirmer' }));
    expect(document.activeElement).toBe(more('Lina'));
    await wait();
    expect(more('Lina')).toBeNull();
    expect(document.activeElement).toBe(nextRow);
  });

  it('leaves the focus on a search result\'s row once "Débloquer" became "Ajouter": a second Enter sends no request', async () => {
    await mount({
      'GET /api/v1/users/search': { result: [person('troll42', { relation: 'blocked' })] },
      'DELETE /api/v1/me/blocks/': { result: { relation: 'none' } },
      'POST /api/v1/me/friends': { result: { relation: 'outgoing' } },
    });
    type('troll');
    await wait(250);
    const result = within(section('Résultats'));
    const unblock = result.getByRole('button', { name: 'Débloquer' });
    act(() => unblock.focus());
    fireEvent.click(unblock, { detail: 0 });
    await wait();
    expect(result.getByRole('button', { name: 'Ajouter' })).toBeTruthy();
    expect(document.activeElement).toBe(unblock.closest('[data-item]'));

    fireEvent.click(document.activeElement!, { detail: 0 });
    await wait();
    expect(requests().filter((request) => request.startsWith('POST'))).toEqual([]);
  });

  it('encodes user names in paths', async () => {
    await mount({ 'GET /api/v1/users/search': { result: [person('a/../b?c', { relation: 'blocked' })] } });
    type('a/');
    await wait(250);
    fireEvent.click(within(section('Résultats')).getByRole('button', { name: 'Débloquer' }));
    await wait();
    expect(requests()).toContain('DELETE /api/v1/me/blocks/a%2F..%2Fb%3Fc');
  });

  it('asks for the invitation link on opening and makes a new one', async () => {
    await mount({
      'GET /api/v1/me/friends/invite': { result: { code: 'ab c' } },
      'POST /api/v1/me/friends/invite': { result: { code: 'new' } },
    });
    fireEvent.click(screen.getByRole('button', { name: /Inviter avec un lien/ }));
    await wait();
    expect(screen.getByText('https://zumistore.mg/fr/pc/amis/invitation/ab%20c')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Nouveau lien' }));
    await wait();
    expect(screen.getByText('https://zumistore.mg/fr/pc/amis/invitation/new')).toBeTruthy();
    expect(toasts()).toEqual(["success: Nouveau lien créé : l'ancien ne marche plus."]);
  });

  it.each([
    ['a written link shows that it was copied for 2 s', true],
    ['a refused write changes nothing', false],
  ])('%s', async (_, allowed) => {
    const writeText = vi.fn(() => (allowed ? Promise.resolve() : Promise.reject(new Error('refusé'))));
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    await mount({ 'GET /api/v1/me/friends/invite': { result: { code: 'abc' } } });
    fireEvent.click(screen.getByRole('button', { name: /Inviter avec un lien/ }));
    await wait();
    fireEvent.click(screen.getByRole('button', { name: 'Copier le lien' }));
    await wait();
    expect(writeText).toHaveBeenCalledWith('https://zumistore.mg/fr/pc/amis/invitation/abc');
    expect(screen.queryByRole('button', { name: 'Copié' }) !== null).toBe(allowed);
    await wait(1999);
    expect(screen.queryByRole('button', { name: 'Copié' }) !== null).toBe(allowed);
    await wait(1);
    expect(screen.getByRole('button', { name: 'Copier le lien' })).toBeTruthy();
  });
});
