import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { builtPage } from './harness';

const built = builtPage();

const rgb = (hex: string) => {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
};

describe('page start-up', () => {
  it('shows its frame in the theme colours and starts the store without asking for the API base', async () => {
    const { context, page, blocked, errors } = await built.open({
      installed_games: { result: [] },
      account_me: { result: null },
      list_games: { error: 'api_unreachable' },
    });
    await page.locator('#root header').waitFor();

    const look = await page.evaluate(() => {
      const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
      return {
        lang: document.documentElement.lang,
        title: document.title,
        body: style('body').backgroundColor,
        text: style('body').color,
        userSelect: style('body').userSelect,
        bodyOverflow: style('body').overflow,
        header: style('#root header').backgroundColor,
        headerHeight: style('#root header').height,
        footer: style('#root footer').backgroundColor,
        footerHeight: style('#root footer').height,
        mainOverflow: style('#root main').overflowY,
        accent: style('html').getPropertyValue('--color-accent').trim(),
        dragRegion: document.querySelector('#root header')!.hasAttribute('data-zumi-drag-region'),
        frameHeight: document.querySelector('#root > div')!.getBoundingClientRect().height,
      };
    });
    expect(look).toEqual({
      lang: 'fr',
      title: 'Zumi Store',
      body: rgb('#07090f'),
      text: rgb('#eef2f7'),
      userSelect: 'none',
      bodyOverflow: 'hidden',
      header: rgb('#0b0d13'),
      headerHeight: '56px',
      footer: rgb('#0b0d13'),
      footerHeight: '48px',
      mainOverflow: 'auto',
      accent: '#4c7dff',
      dragRegion: true,
      frameHeight: 900,
    });

    const commands = () =>
      page.evaluate(() => window.__fakeShell.calls.map((call) => call.cmd).filter((cmd) => !cmd.startsWith('plugin:')));
    await expect.poll(async () => (await commands()).sort()).toEqual(['account_me', 'installed_games', 'list_games']);
    expect(
      await page.evaluate(() => window.__fakeShell.subscriptions().map((sub) => sub.event).sort()),
    ).toEqual(['game-exited', 'game-progress', 'zumi://resize']);
    expect(blocked).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('puts every theme token on the root element, used by a class or not', async () => {
    const css = readFileSync(join(__dirname, '..', '..', 'src', 'styles', 'index.css'), 'utf8');
    const theme = css.slice(css.indexOf('@theme'), css.indexOf('}', css.indexOf('@theme')));
    const tokens = [...theme.matchAll(/(--[\w-]+):\s*([^;]+);/g)].map(([, name, value]) => [name!, value!.trim()] as const);
    expect(tokens.length).toBeGreaterThan(0);
    const { context, page } = await built.open(null);
    await page.locator('#root header').waitFor();
    const onRoot = await page.evaluate(
      (names) => names.map((name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()),
      tokens.map(([name]) => name),
    );
    expect(onRoot.map((value) => value.replaceAll('"', "'"))).toEqual(tokens.map(([, value]) => value.replaceAll('"', "'")));
    await context.close();
  });

  it('runs as a demonstration outside the shell, without errors', async () => {
    const { context, page, blocked, errors } = await built.open(null);
    await page.locator('#root header').waitFor();
    expect(await page.evaluate(() => 'isInShell' in window || '__ZUMI_SHELL__' in window)).toBe(false);
    expect(blocked).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });

  it.each([
    ['no-preference', { 'pop-in': 'pop-in', 'toast-in': 'toast-in' }],
    ['reduce', { 'pop-in': 'none', 'toast-in': 'none' }],
  ] as const)('animates with the %s motion preference as the look asks', async (reducedMotion, expected) => {
    const { context, page } = await built.open(null, { reducedMotion });
    await page.locator('#root header').waitFor();
    const names = await page.evaluate((classes) => {
      const found: Record<string, string> = {};
      for (const name of classes) {
        const probe = document.createElement('div');
        probe.className = name;
        document.body.append(probe);
        found[name] = getComputedStyle(probe).animationName;
      }
      return found;
    }, Object.keys(expected));
    expect(names).toEqual(expected);
    await context.close();
  });

  it.each(['no-preference', 'reduce'] as const)(
    'grows the current slide line with the %s motion preference, stepped without a style animation',
    async (reducedMotion) => {
      const { context, page } = await built.open(null, { reducedMotion });
      const line = page.getByTestId('slide-progress');
      await line.waitFor();
      const drawn = () => line.evaluate((element) => element.getBoundingClientRect().width);
      const first = await drawn();
      await expect.poll(drawn, { timeout: 10_000 }).toBeGreaterThan(first);
      expect(await line.evaluate((element) => element.getAnimations().length)).toBe(0);
      await context.close();
    },
  );
});
