import { afterEach, describe, expect, it, vi } from 'vitest';
import { byId, click, installInfo, loadPage, uninstallInfo, visible } from './loadPage';

afterEach(() => vi.useRealTimers());

describe('start-up', () => {
  it.each([
    { info: installInfo, screen: ['welcome', 'welcomeActions'], title: 'Installation de Zumi Store', launch: true },
    { info: uninstallInfo, screen: ['confirm', 'confirmActions'], title: 'Désinstallation de Zumi Store', launch: false },
  ])('shows the $info.mode mode with its screen and title', async ({ info, screen, title, launch }) => {
    const api = await loadPage(info);
    expect(api.commands()).toEqual(['info']);
    expect(visible()).toEqual(screen);
    expect(document.title).toBe(title);
    expect(byId('launchBtn').hidden).toBe(!launch);
    expect(byId('error').hidden).toBe(true);
    expect(byId('path').textContent).toBe(`Dossier : ${info.dir}`);
  });

  it.each([
    { installed: false, label: 'Installer' },
    { installed: true, label: 'Réinstaller · version 0.1.0' },
  ])('labels the install button for installed=$installed', async ({ installed, label }) => {
    await loadPage({ ...installInfo, installed });
    expect(byId('installBtn').textContent).toBe(label);
  });

  it('shows markup from the engine as text', async () => {
    const dir = '<img src=x onerror="alert(1)"><b>C:\\Jeux</b>';
    await loadPage({ ...installInfo, dir, version: '<i>2</i>', installed: true });
    expect(byId('path').textContent).toBe(`Dossier : ${dir}`);
    expect(byId('installBtn').textContent).toBe('Réinstaller · version <i>2</i>');
    expect(document.querySelectorAll('img, b, i')).toHaveLength(0);
  });

  it('shows no screen when "info" is refused, but the window can still be minimised and closed', async () => {
    const api = await loadPage({ rejection: 'échec' });
    expect(visible()).toEqual([]);
    expect(byId('error').hidden).toBe(true);
    await click('min');
    await click('close');
    expect(api.commands()).toEqual(['info', 'plugin:window|minimize', 'plugin:window|close']);
    expect(api.calls.at(-1)?.args).toEqual({ label: 'main' });
  });
});
