import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle } from '../../../tests/support/fakeShell';
import { renderWithStore } from '../../../tests/support/render';
import { picturedCatalog, quietStart, type TestStore, type TestStoreOptions } from '../../../tests/support/store';
import { MainArea } from '../MainArea';
import { TitleBar } from './TitleBar';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

/** The title bar, and the main area under it when asked. */
function mount(options: TestStoreOptions = {}, withMainArea = false) {
  const rendered = renderWithStore(
    <>
      <TitleBar />
      {withMainArea && <MainArea />}
    </>,
    options,
  );
  running = rendered.running;
  return rendered;
}

const tab = (name: string) => screen.getByRole('button', { name });

describe('the title bar', () => {
  it('marks the tab of the route and goes to a tab on click', () => {
    mount({ answers: null });
    expect(tab('Accueil').getAttribute('aria-current')).toBe('page');
    fireEvent.click(tab('Bibliothèque'));
    expect(running.value().route).toEqual({ view: 'library' });
    expect(tab('Bibliothèque').getAttribute('aria-current')).toBe('page');
    expect(tab('Accueil').getAttribute('aria-current')).toBeNull();
  });

  it('enables back after a navigation, logo goes home, shortcuts go to their views', () => {
    mount({ answers: null });
    const back = tab('Retour') as HTMLButtonElement;
    expect(back.disabled).toBe(true);
    fireEvent.click(tab('Téléchargements'));
    expect(running.value().route).toEqual({ view: 'downloads' });
    expect(back.disabled).toBe(false);
    expect(screen.queryByRole('button', { current: 'page' })).toBe(tab('Téléchargements'));
    fireEvent.click(tab('Paramètres'));
    expect(running.value().route).toEqual({ view: 'settings' });
    fireEvent.click(screen.getByRole('button', { name: /Zumi Store/ }));
    expect(running.value().route).toEqual({ view: 'home' });
    fireEvent.click(back);
    expect(running.value().route).toEqual({ view: 'settings' });
  });

  it('hands the focus from "Retour", disabled once the history is empty, to the main area of the view it opened', async () => {
    mount({ answers: null, catalog: picturedCatalog() }, true);
    fireEvent.click(within(screen.getByRole('banner')).getByRole('button', { name: 'Catalogue' }));
    act(() => tab('Retour').focus());
    fireEvent.click(tab('Retour'));
    expect(tab('Retour')).toHaveProperty('disabled', true);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('main')));
  });

  it.each([
    ['running, paused and waiting entries of known games', ['zebu-run', 'baobab', 'vanilla-farm', 'not-in-catalogue'], '3'],
    ['an empty queue, without a badge', [], ''],
  ])('counts %s', (_, slugs, badge) => {
    mount({
      answers: null,
      saved: { downloads: slugs.map((slug, index) => ({ slug, doneMb: 0, paused: index === 1, speed: 0 })) },
    });
    expect(tab('Téléchargements').textContent).toBe(badge);
  });

  it('marks the header and the spacer as drag regions, nothing clickable', () => {
    const { container } = mount({ answers: null });
    const regions = [...container.querySelectorAll('[data-zumi-drag-region]')];
    expect(regions.map((node) => node.tagName)).toEqual(['HEADER', 'DIV']);
    expect(regions.every((node) => node.getAttribute('data-zumi-drag-region') === '')).toBe(true);
  });
});

describe('the window buttons', () => {
  it('send their command for the page\'s own window', async () => {
    mount({ answers: { ...quietStart, 'plugin:window|is_maximized': { result: false } } });
    for (const name of ['Réduire', 'Agrandir', 'Fermer']) fireEvent.click(tab(name));
    await settle();
    const windowCalls = running.shell!.calls.filter((call) => call.cmd.startsWith('plugin:window|'));
    expect(windowCalls).toEqual([
      { cmd: 'plugin:window|is_maximized', args: { label: 'main' } },
      { cmd: 'plugin:window|minimize', args: { label: 'main' } },
      { cmd: 'plugin:window|toggle_maximize', args: { label: 'main' } },
      { cmd: 'plugin:window|close', args: { label: 'main' } },
    ]);
  });

  it('show the restore glyph while maximized, after a resize of this window', async () => {
    const { container } = mount({
      answers: { ...quietStart, 'plugin:window|is_maximized': [{ result: false }, { result: true }] },
    });
    await act(settle);
    const glyph = () => container.querySelector('[data-icon]')?.getAttribute('data-icon');
    expect(glyph()).toBe('maximize');
    expect(running.shell!.subscriptions()).toContainEqual(
      expect.objectContaining({ event: 'zumi://resize', target: { kind: 'Window', label: 'main' } }),
    );
    act(() => running.shell!.emit('zumi://resize', { width: 1, height: 1 }, { kind: 'Window', label: 'main' }));
    await act(settle);
    expect(glyph()).toBe('restore');
    expect(tab('Agrandir')).toBeTruthy();
  });

  it('do nothing outside the shell', () => {
    mount({ answers: null });
    for (const name of ['Réduire', 'Agrandir', 'Fermer']) expect(() => fireEvent.click(tab(name))).not.toThrow();
    expect(running.shell).toBeUndefined();
  });
});
