import { afterEach, describe, expect, it, vi } from 'vitest';
import { bar, byId, click, elapse, installInfo, loadPage, settle, uninstallInfo, visible } from './loadPage';

afterEach(() => vi.useRealTimers());

const closing = ['close', 'closeBtn', 'cancelBtn'];

describe('a refused run', () => {
  it.each([
    { info: installInfo, button: 'installBtn', back: ['welcome', 'welcomeActions'] },
    { info: uninstallInfo, button: 'uninstallBtn', back: ['confirm', 'confirmActions'] },
  ])('shows the $info.mode rejection verbatim, then starts again from 0 %', async ({ info, button, back }) => {
    const api = await loadPage(info);
    const rejection = 'Zumi Store est ouvert. Ferme-le, puis réessaie.';
    await click(button);
    api.progress('copy', 0.5);
    await elapse(3000);
    api.answer({ rejection });
    await settle();
    expect(visible()).toEqual(back);
    expect(byId('error').hidden).toBe(false);
    expect(byId('error').textContent).toBe(rejection);
    expect(byId('path').textContent).toBe(`Dossier : ${info.dir}`);

    await elapse(1000); // the redraw has stopped
    expect(bar().pct).toBe('50 %');

    await click(button);
    expect(byId('error').hidden).toBe(true);
    expect(visible()).toEqual(['working', 'progress']);
    await elapse(30);
    expect(bar()).toEqual({ step: 'Préparation…', pct: '0 %', width: '0%' });
    expect(api.commands().filter((cmd) => cmd === info.mode)).toHaveLength(2);
  });

  it('shows a rejection holding markup as text', async () => {
    const api = await loadPage(installInfo);
    await click('installBtn');
    api.answer({ rejection: 'Écriture impossible (<img src=x onerror="alert(1)">).' });
    await settle();
    expect(byId('error').textContent).toBe('Écriture impossible (<img src=x onerror="alert(1)">).');
    expect(byId('error').children).toHaveLength(0);
  });
});

describe('the window controls', () => {
  it('do not close the window while a run is busy, up to the done screen; minimise always works', async () => {
    const api = await loadPage(installInfo);
    await click('installBtn');
    const closeAll = async () => {
      for (const id of [...closing, 'min']) await click(id);
    };
    await closeAll();
    api.answer({ ok: true });
    await elapse(2500); // the bar is full; the pause before the done screen still counts as busy
    await closeAll();
    expect(api.commands()).toEqual(['info', 'install', 'plugin:window|minimize', 'plugin:window|minimize']);

    await elapse(200);
    expect(visible()).toEqual(['done', 'doneActions']);
    await click('closeBtn');
    expect(api.calls.at(-1)).toEqual({ cmd: 'plugin:window|close', args: { label: 'main' } });
  });

  it.each(closing)('%s closes the window when no run is busy', async (id) => {
    const api = await loadPage(uninstallInfo);
    await click(id);
    expect(api.calls.at(-1)).toEqual({ cmd: 'plugin:window|close', args: { label: 'main' } });
  });

  it('closes again after a refused run', async () => {
    const api = await loadPage(uninstallInfo);
    await click('uninstallBtn');
    api.answer({ rejection: 'non' });
    await settle();
    await click('cancelBtn');
    expect(api.commands().at(-1)).toBe('plugin:window|close');
  });
});

describe('install and launch', () => {
  it('sends the desktop choice as it stands at each click', async () => {
    const api = await loadPage(installInfo);
    const desktop = byId('desktop') as HTMLInputElement;
    expect(desktop.checked).toBe(true);
    desktop.checked = false;
    await click('installBtn');
    api.answer({ rejection: 'non' });
    await settle();
    desktop.checked = true;
    await click('installBtn');
    expect(api.calls.filter((call) => call.cmd === 'install').map((call) => call.args)).toEqual([
      { desktop: false },
      { desktop: true },
    ]);
  });

  it('sends "launch" from the done screen and stays there when it is refused', async () => {
    const api = await loadPage(installInfo);
    await click('installBtn');
    api.answer({ ok: true });
    await elapse(3000);
    await click('launchBtn');
    expect(api.calls.at(-1)).toEqual({ cmd: 'launch', args: {} });
    expect(visible()).toEqual(['done', 'doneActions']);
    expect(byId('error').hidden).toBe(true);
  });
});
