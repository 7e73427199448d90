// The page receives command answers and events as the native side wrote them: the members of a
// game record and of a "game-progress" event keep their written order (the page's objects keep
// the order of the text they were read from).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  invoke,
  launchClient,
  recordPageEvents,
  waitFor,
} from '../harness/index.js';

const GAME_MEMBERS = [
  'id', 'slug', 'title', 'short_description', 'price_mga', 'cover_url', 'platforms', 'studio',
  'description', 'genres', 'icon_url', 'screenshots', 'version', 'download', 'studio_slug', 'tags',
  'old_price_mga', 'made_in_mg', 'rating', 'rating_count', 'features', 'languages', 'age_rating',
  'release_date', 'updated', 'size', 'requirements', 'android', 'popularity', 'featured_rank',
  'demo', 'sale_ends_at',
];
const PROGRESS_MEMBERS = ['slug', 'phase', 'done', 'total', 'speed', 'error'];
const GAME = 'lemur-quest';

// The answer to `list_games` as the page's own JSON text of what it received.
function listGamesAsPageText(driver) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__ZUMI_TRANSPORT__.invoke('list_games').then(
       (games) => done(JSON.stringify(games)), (err) => done('rejected: ' + String(err)));`,
  );
}

test('answers and events reach the page with the members in the order written', async (t) => {
  const { driver } = await launchClient(t);

  await invoke(driver, 'api_base'); // the page's transport is ready
  const text = await listGamesAsPageText(driver);
  const games = JSON.parse(text);
  assert.ok(games.length > 0, text);
  for (const game of games) assert.deepEqual(Object.keys(game), GAME_MEMBERS, game.slug);
  const game = games.find((g) => g.slug === GAME);
  assert.equal(game.rating, 4.7);

  assert.equal(await recordPageEvents(driver, 'game-progress'), true);
  const { download } = game;
  const started = await invoke(driver, 'install_game', {
    slug: GAME,
    urls: download.mirrors,
    size: download.size,
    sha256: download.sha256,
    launch: download.launch,
    version: game.version,
  });
  assert.deepEqual(started, { ok: null });
  const events = await waitFor(
    async () => {
      const received = await driver.executeScript(
        'return (window.__received[arguments[0]] ?? []).map((p) => JSON.stringify(p))',
        'game-progress',
      );
      return received.length > 0 && received;
    },
    { what: `progress of "${GAME}"` },
  );
  for (const payload of events) {
    const event = JSON.parse(payload);
    assert.deepEqual(Object.keys(event), PROGRESS_MEMBERS, payload);
    assert.equal(event.slug, GAME);
    assert.equal(typeof event.speed, 'number');
  }
});
