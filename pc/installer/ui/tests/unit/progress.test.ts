import { afterEach, describe, expect, it, vi } from 'vitest';
import { bar, byId, click, elapse, installInfo, loadPage, settle, uninstallInfo, visible } from './loadPage';

afterEach(() => vi.useRealTimers());

describe('an engine that answers at once', () => {
  it('fills the bar evenly over 2.2 s, the label following the bar', async () => {
    const api = await loadPage(installInfo);
    await click('installBtn');
    api.answer({ ok: true });
    await settle();
    expect(visible()).toEqual(['working', 'progress']);
    expect(byId('main').classList.contains('busy')).toBe(true);

    let now = 0;
    for (const [at, step, pct] of [
      [90, 'Préparation…', '4 %'],
      [120, 'Copie des fichiers…', '5 %'],
      [1740, 'Copie des fichiers…', '79 %'],
      [1770, 'Création des raccourcis…', '80 %'],
      [2040, 'Création des raccourcis…', '92 %'],
      [2070, 'Finalisation…', '94 %'],
      [2190, 'Finalisation…', '99 %'],
      [2220, 'Terminé', '100 %'],
    ] as const) {
      await elapse(at - now);
      now = at;
      expect(bar(), `at ${at} ms`).toMatchObject({ step, pct });
    }
    expect(bar().width).toBe('100%');
  });

  it.each([
    { info: installInfo, button: 'installBtn', title: 'Zumi Store est prêt !', text: "Tes jeux t'attendent.", actions: ['launchBtn', 'closeBtn'] },
    { info: uninstallInfo, button: 'uninstallBtn', title: 'Zumi Store a été désinstallé', text: "Merci d'avoir joué avec nous. À bientôt !", actions: ['closeBtn'] },
  ])('shows the $info.mode done screen 400 ms after the bar is full, never before 2.6 s', async ({ info, button, title, text, actions }) => {
    const api = await loadPage(info);
    await click(button);
    api.answer({ ok: true });
    await elapse(2599);
    expect(visible()).toEqual(['working', 'progress']);
    await elapse(21);
    expect(visible()).toEqual(['done', 'doneActions']);
    expect(byId('doneTitle').textContent).toBe(title);
    expect(byId('doneText').textContent).toBe(text);
    expect(byId('main').className).toBe('done');
    expect(['launchBtn', 'closeBtn'].filter((id) => !byId(id).hidden)).toEqual(actions);
  });
});

describe('a slow engine', () => {
  it('holds the bar at the reported fraction and fills it at once on success', async () => {
    const api = await loadPage(installInfo);
    await click('installBtn');
    api.progress('prepare', 0.02);
    await elapse(990);
    expect(bar()).toEqual({ step: 'Préparation…', pct: '2 %', width: '2%' });

    api.progress('copy', 0.5);
    await elapse(30); // 1020 ms: the bar catches up at its own pace
    expect(bar()).toMatchObject({ step: 'Copie des fichiers…', pct: '46 %' });
    await elapse(2000);
    expect(bar()).toMatchObject({ step: 'Copie des fichiers…', pct: '50 %' });

    api.progress('shortcuts', 0.85);
    await elapse(30);
    expect(bar()).toMatchObject({ step: 'Création des raccourcis…', pct: '85 %' });

    api.progress('register', 0.9999);
    await elapse(10_000);
    expect(bar()).toEqual({ step: 'Finalisation…', pct: '99 %', width: '99.99%' });
    expect(visible()).toEqual(['working', 'progress']);

    api.progress('done', 1);
    api.answer({ ok: true });
    await settle();
    expect(bar()).toEqual({ step: 'Terminé', pct: '100 %', width: '100%' });
    await elapse(399);
    expect(visible()).toEqual(['working', 'progress']);
    await elapse(1);
    expect(visible()).toEqual(['done', 'doneActions']);
  });

  it.each([
    [0.0499, 'Préparation…', '4 %'],
    [0.05, 'Copie des fichiers…', '5 %'],
    [0.7999, 'Copie des fichiers…', '79 %'],
    [0.8, 'Création des raccourcis…', '80 %'],
    [0.9299, 'Création des raccourcis…', '92 %'],
    [0.93, 'Finalisation…', '93 %'],
    [0.9999, 'Finalisation…', '99 %'],
    [1, 'Terminé', '100 %'],
  ])('labels a copy reported at %f by the bar: %s %s', async (pct, step, text) => {
    const api = await loadPage(uninstallInfo);
    await click('uninstallBtn');
    await elapse(3000);
    api.progress('copy', pct);
    await elapse(30);
    expect(bar()).toMatchObject({ step, pct: text });
  });
});
