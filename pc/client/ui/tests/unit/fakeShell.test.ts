import { afterEach, describe, expect, it } from 'vitest';
import { invoke, listen } from '../../src/bridge/native';
import { installFakeShell, settle, type FakeShell } from '../support/fakeShell';

let shell: FakeShell;
afterEach(() => shell.uninstall());

describe('the fake shell', () => {
  it('gives successive answers, the last one repeating, and takes new ones', async () => {
    shell = installFakeShell({ download_limit: [{ result: 1 }, { error: 'x' }, { result: 3 }] });
    const answers = await Promise.all([1, 2, 3, 4].map(() => invoke('download_limit').catch((code: unknown) => code)));
    expect(answers).toEqual([1, 'x', 3, 3]);
    shell.answer('download_limit', { result: 9 });
    await expect(invoke('download_limit')).resolves.toBe(9);
  });

  it('holds answers until released, oldest first, with the scripted or a given reply', async () => {
    shell = installFakeShell({ close_to_tray: { result: true } });
    shell.hold('close_to_tray');
    const order: unknown[] = [];
    void invoke('close_to_tray').then((value) => order.push(['first', value]));
    void invoke('close_to_tray').then((value) => order.push(['second', value]));
    await settle();
    expect(order).toEqual([]);
    expect(shell.heldCount('close_to_tray')).toBe(2);
    shell.release('close_to_tray', { result: false });
    shell.release('close_to_tray');
    await settle();
    expect(order).toEqual([['first', false], ['second', true]]);
    await expect(invoke('close_to_tray')).resolves.toBe(true);
    expect(() => shell.release('close_to_tray')).toThrow();
  });

  it('sends an event with a target only to subscriptions that take it', async () => {
    shell = installFakeShell();
    const heard: string[] = [];
    await listen('zumi://resize', () => heard.push('main'), { kind: 'Window', label: 'main' });
    await listen('zumi://resize', () => heard.push('other'), { kind: 'Window', label: 'other' });
    await listen('zumi://resize', () => heard.push('any'));
    shell.emit('zumi://resize', null, { kind: 'Window', label: 'main' });
    expect(heard.sort()).toEqual(['any', 'main']);
  });
});
