import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { openInBrowser } from './browser';

let shell: FakeShell | undefined;
afterEach(() => {
  shell?.uninstall();
  vi.restoreAllMocks();
});

describe('openInBrowser', () => {
  const url = 'https://zumistore.mg/fr/mot-de-passe-oublie';

  it('hands the address to the opener, leaving the program unset', async () => {
    shell = installFakeShell({ 'plugin:opener|open_url': { result: null } });
    const open = vi.spyOn(window, 'open');
    await openInBrowser(url);
    expect(shell.calls).toEqual([{ cmd: 'plugin:opener|open_url', args: { url } }]);
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    ['the opener refuses', () => (shell = installFakeShell({ 'plugin:opener|open_url': { error: 'non autorisé' } }))],
    ['the page runs outside the shell', () => {}],
  ])('opens a new browser window when %s', async (_, setUp) => {
    setUp();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openInBrowser(url);
    expect(open).toHaveBeenCalledWith(url, '_blank', 'noopener');
  });

  it('never rejects, even when the fallback fails', async () => {
    vi.spyOn(window, 'open').mockImplementation(() => {
      throw new Error('bloqué');
    });
    await expect(openInBrowser(url)).resolves.toBeUndefined();
  });
});
