#pragma once
// Scripts the client benchmark runs in the page through WebDriver. Each is the body of an
// asynchronous script: its arguments are `arguments`, and the last one is the callback that
// answers. Every script begins with the helpers of `kHelpers`.

namespace zumi::bench::scripts {

constexpr const char* kHelpers = R"js(
const done = arguments[arguments.length - 1];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (probe, what) => {
  for (let i = 0; i < 1200; i++) { const found = probe(); if (found) return found; await sleep(50); }
  throw new Error('nothing came: ' + what);
};
const buttons = (scope) => [...document.querySelectorAll(scope + ' button')];
const button = (scope, test) => buttons(scope).find((b) => test(b.getAttribute('aria-label') ?? '', b.textContent.trim()));
// Resolves once the frame that follows the current work has been drawn.
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
const type = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
const answer = (work) => work().then((value) => done(value), (error) => done({ error: String(error) }));
)js";

// The home view drawn with its pictures.
constexpr const char* kHomeShown = R"js(
answer(async () => { await until(() => document.querySelector('main section img'), 'the home view'); return true; });
)js";

// Clicks the title bar's button named (label or text) arguments[0] and waits until it marks its view.
constexpr const char* kOpenView = R"js(
const name = arguments[0];
answer(async () => {
  const found = await until(() => button('header', (label, text) => label === name || text === name), name);
  found.click();
  await until(() => found.getAttribute('aria-current') === 'page', name + ' shown');
  return true;
});
)js";

// Opens the game page of the game titled arguments[0] from the card on the current view.
constexpr const char* kOpenGame = R"js(
const title = arguments[0];
answer(async () => {
  (await until(() => button('main', (label, text) => text.includes(title)), title)).click();
  await until(() => [...document.querySelectorAll('main h1')].some((h) => h.textContent.includes(title)), 'the game page');
  return true;
});
)js";

// Presses the title bar's button labelled arguments[0] after answering: a minimised or hidden
// window may no longer draw the page, which some driver calls wait for.
constexpr const char* kPressLater = R"js(
const name = arguments[0];
const found = button('header', (label) => label === name);
if (found) setTimeout(() => found.click(), 100);
done(Boolean(found));
)js";

constexpr const char* kVisibility = R"js(
done(document.visibilityState);
)js";

// The number of games the catalogue view's subtitle announces, or -1 while none is read.
constexpr const char* kCatalogueCount = R"js(
const match = /([\d\s\u202f]+) jeux PC/.exec(document.querySelector('main')?.textContent ?? '');
done(match ? Number(match[1].replace(/\D/g, '')) : -1);
)js";

// Frame intervals (ms) while the home view's carousel changes slide: from the first change of
// the hero section's markup for 1.5 s, waited for at most arguments[0] seconds.
constexpr const char* kSlideChangeFrames = R"js(
const waitSeconds = arguments[0];
answer(async () => {
  const hero = await until(() => document.querySelector('main section'), 'the hero section');
  let changedAt = null;
  const observer = new MutationObserver(() => { changedAt ??= performance.now(); });
  observer.observe(hero, { subtree: true, childList: true, attributes: true, characterData: true });
  const stamps = [];
  const started = performance.now();
  await new Promise((resolve) => {
    const frame = (now) => {
      stamps.push(now);
      const over = changedAt !== null ? now - changedAt > 1500 : now - started > waitSeconds * 1000;
      if (over) resolve(); else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  observer.disconnect();
  const from = stamps.findIndex((stamp) => changedAt !== null && stamp >= changedAt);
  const kept = from > 0 ? stamps.slice(from - 1) : [];
  return kept.slice(1).map((stamp, i) => stamp - kept[i]);
});
)js";

// Scrolls the main area down by arguments[1] px a frame to its end (waiting for content that grows
// as it scrolls), for at most arguments[0] seconds; answers the frame intervals (ms) and whether
// the end was reached.
constexpr const char* kScrollToEnd = R"js(
const [limitSeconds, step] = arguments;
answer(async () => {
  const area = document.querySelector('main');
  area.scrollTop = 0;
  await nextFrame();
  const stamps = [];
  const started = performance.now();
  let endSince = null;
  await new Promise((resolve) => {
    const frame = (now) => {
      stamps.push(now);
      const atEnd = area.scrollTop + area.clientHeight >= area.scrollHeight - 1;
      endSince = atEnd ? (endSince ?? now) : null;
      if ((endSince !== null && now - endSince > 1000) || now - started > limitSeconds * 1000) return resolve();
      area.scrollTop += step;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const intervals = stamps.slice(1).map((stamp, i) => stamp - stamps[i]);
  return { intervals, end: endSince !== null };
});
)js";

// Types arguments[0] into the title bar's search box one key at a time; answers, per key, the
// milliseconds from the key to the frame drawn after it. Empties the box afterwards.
constexpr const char* kSearchKeystrokes = R"js(
const text = arguments[0];
answer(async () => {
  const input = await until(() => document.querySelector('header input'), 'the search box');
  input.focus();
  const delays = [];
  for (let i = 1; i <= text.length; i++) {
    await nextFrame();
    const before = performance.now();
    type(input, text.slice(0, i));
    await nextFrame();
    delays.push(performance.now() - before);
  }
  type(input, '');
  input.blur();
  return delays;
});
)js";

// With the main area scrolled to its end, types arguments[0] into the title bar's search box at
// once, arguments[1] times; answers, each time, the milliseconds from the input to the second frame
// drawn after it, by which the page's changes are on the screen. Empties the box after each.
constexpr const char* kSearchAtEnd = R"js(
const [text, times] = arguments;
answer(async () => {
  const area = document.querySelector('main');
  const input = await until(() => document.querySelector('header input'), 'the search box');
  const delays = [];
  for (let i = 0; i < times; i++) {
    // Rows placed near the end may change the area's height: scrolled again until it stays there.
    for (let frame = 0; frame < 100 && area.scrollTop + area.clientHeight < area.scrollHeight - 1; frame++) {
      area.scrollTop = area.scrollHeight;
      await nextFrame();
    }
    input.focus();
    await nextFrame();
    await nextFrame();
    const before = performance.now();
    type(input, text);
    await nextFrame();
    await nextFrame();
    delays.push(performance.now() - before);
    type(input, '');
    input.blur();
    await sleep(500);
  }
  return delays;
});
)js";

// Signs the demo account in through the page's dialog; resolves once the account menu shows.
constexpr const char* kSignIn = R"js(
answer(async () => {
  (await until(() => button('', (label, text) => text === 'Se connecter'), 'the sign-in button')).click();
  const dialog = await until(() => document.querySelector('[role=dialog]'), 'the dialog');
  type(dialog.querySelector('input[name=email]'), 'ravo@zumi.test');
  type(dialog.querySelector('input[name=password]'), 'Vanille-2026');
  dialog.querySelector('button[type=submit]').click();
  await until(() => document.querySelector('header [aria-haspopup=menu]'), 'the account menu');
  return true;
});
)js";

// From the home view, signed in, asks for a game the demo account owns, as a click on its install
// button on its page; resolves once the download has begun.
constexpr const char* kInstallFromHome = R"js(
answer(async () => {
  (await until(() => button('main', (label, text) => text.includes('Baolina Cup')), 'the game card')).click();
  // The home view lingers a moment after the click, its carousel showing another game's button.
  await until(() => document.querySelector('main h1')?.textContent === 'Baolina Cup', 'the game page');
  (await until(() => button('main', (label, text) => text.startsWith('Installer')), 'the install button')).click();
  await until(() => document.querySelector('footer button'), 'the download bar');
  return true;
});
)js";

// Whether the download bar shows a running download: its pause button.
constexpr const char* kDownloadRunning = R"js(
done(Boolean(button('footer', (label) => label === 'Pause')));
)js";

}  // namespace zumi::bench::scripts
