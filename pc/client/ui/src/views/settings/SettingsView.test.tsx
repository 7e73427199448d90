import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import '../../i18n/setup';
import { installFakeShell, settle, type Answers, type FakeShell } from '../../../tests/support/fakeShell';
import { blurDisabledLikeTheEngine } from '../../../tests/support/focus';
import { keepFocus } from '../../ui/focusKeeper';
import { SettingsView } from './SettingsView';

let shell: FakeShell | undefined;
afterEach(() => {
  cleanup();
  shell?.uninstall();
  shell = undefined;
});

const reads = {
  installation_folder: { result: '/home/rova/Jeux' },
  download_limit: { result: 0 },
  close_to_tray: { result: false },
};
const settled: Answers = { ...reads, set_download_limit: { result: null }, set_close_to_tray: { result: null } };

/** Shows the view inside the shell and waits for the three reads to be answered. */
async function open(answers: Answers = {}) {
  shell = installFakeShell({ ...settled, ...answers });
  const view = render(<SettingsView />);
  await act(() => settle());
  return { view, fake: shell };
}

const limitSelect = () => screen.getByLabelText<HTMLSelectElement>('Limite de débit');
const customField = () => screen.getByLabelText<HTMLInputElement>('Limite personnalisée en Mo/s');
const applyButton = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Appliquer' });
const changeButton = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Changer' });
const traySwitch = () => screen.getByRole<HTMLButtonElement>('switch', { name: /zone de notification/ });
const alerts = () => screen.queryAllByRole('alert').map((line) => line.textContent);
const sent = (fake: FakeShell, cmd: string) => fake.calls.filter((call) => call.cmd === cmd).map((call) => call.args);

async function typeCustom(text: string) {
  fireEvent.change(customField(), { target: { value: text } });
  fireEvent.click(applyButton());
  await act(() => settle());
}

describe('opening', () => {
  it('reads the three native settings at once and shows them', async () => {
    shell = installFakeShell(reads);
    render(<SettingsView />);
    expect(shell.calls.map((call) => call.cmd).sort()).toEqual(['close_to_tray', 'download_limit', 'installation_folder']);
    expect(screen.getByText('Chargement du dossier…')).toBeTruthy();

    expect(await screen.findByText('/home/rova/Jeux')).toBeTruthy();
    expect(changeButton().disabled).toBe(false);
    expect(limitSelect().value).toBe('0');
    expect(limitSelect().disabled).toBe(false);
    expect(traySwitch().getAttribute('aria-checked')).toBe('false');
    expect(traySwitch().disabled).toBe(false);
    expect(screen.getByText('Zumi Store pour Windows · version 0.1.0')).toBeTruthy();
    expect(alerts()).toEqual([]);
  });

  it('sends nothing outside the shell and keeps the native controls disabled', () => {
    render(<SettingsView />);
    expect(screen.getByText('Disponible dans l’application Windows.')).toBeTruthy();
    expect(changeButton().disabled).toBe(true);
    expect(limitSelect().value).toBe('0');
    expect(limitSelect().disabled).toBe(true);
    expect(traySwitch().getAttribute('aria-checked')).toBe('false');
    expect(traySwitch().disabled).toBe(true);
    expect(alerts()).toEqual([]);
  });

  it.each([
    [0, '0', null],
    [2_000_000, '2', null],
    [1_230_000, 'custom', '1,23'],
    [1_500_000, 'custom', '1,5'],
    [9_007_199_254_740_000, 'custom', '9007199254,74'],
  ])('a stored limit of %d selects %s with the field %s', async (bytes, selected, text) => {
    await open({ download_limit: { result: bytes } });
    expect(limitSelect().value).toBe(selected);
    expect(screen.queryByLabelText<HTMLInputElement>('Limite personnalisée en Mo/s')?.value ?? null).toBe(text);
  });

  it.each([
    ['installation_folder', 'folder_settings_error', "Impossible de lire ou d'enregistrer le dossier d'installation."],
    ['download_limit', 'api_error', 'Impossible de lire la limite de débit.'],
    ['close_to_tray', 'tray_save', 'La zone de notification est indisponible.'],
  ])('a failed %s read shows its text and keeps its control disabled', async (cmd, code, text) => {
    await open({ [cmd]: { error: code } });
    expect(alerts()).toEqual([text]);
    const disabled = {
      installation_folder: changeButton().disabled,
      download_limit: limitSelect().disabled,
      close_to_tray: traySwitch().disabled,
    };
    expect(Object.entries(disabled).filter(([, off]) => off).map(([name]) => name)).toEqual([cmd]);
    expect(screen.queryByText('Chargement du dossier…')).toBeNull();
    expect(traySwitch().getAttribute('aria-checked')).toBe('false');
  });
});

describe('download limit', () => {
  it.each([
    ['1', 1_000_000],
    ['2', 2_000_000],
    ['5', 5_000_000],
  ])('the preset %s Mo/s sends %d', async (option, bytes) => {
    const { fake } = await open();
    fireEvent.change(limitSelect(), { target: { value: option } });
    await waitFor(() => expect(limitSelect().value).toBe(option));
    expect(sent(fake, 'set_download_limit')).toEqual([{ bytesPerSecond: bytes }]);
  });

  it('"Sans limite" sends 0 and keeps the custom text for later', async () => {
    const { fake } = await open({ download_limit: { result: 1_500_000 } });
    fireEvent.change(limitSelect(), { target: { value: '0' } });
    await waitFor(() => expect(limitSelect().value).toBe('0'));
    expect(sent(fake, 'set_download_limit')).toEqual([{ bytesPerSecond: 0 }]);
    expect(screen.queryByLabelText('Limite personnalisée en Mo/s')).toBeNull();

    fireEvent.change(limitSelect(), { target: { value: 'custom' } });
    expect(customField().value).toBe('1,5');
    expect(sent(fake, 'set_download_limit')).toHaveLength(1);
  });

  it.each([
    ['1,5', 1_500_000, '1,5'],
    ['1.5', 1_500_000, '1,5'],
    ['  2,25  ', 2_250_000, '2,25'],
    ['01', 1_000_000, '1'],
    ['0,29', 290_000, '0,29'],
    ['9007199254,05', 9_007_199_254_050_000, '9007199254,05'],
  ])('the custom text %j sends %d and then reads %j', async (text, bytes, after) => {
    const { fake } = await open({ download_limit: { result: 5_000_000 } });
    fireEvent.change(limitSelect(), { target: { value: 'custom' } });
    await typeCustom(text);
    expect(sent(fake, 'set_download_limit')).toEqual([{ bytesPerSecond: bytes }]);
    expect(limitSelect().value).toBe('custom');
    expect(customField().value).toBe(after);
    expect(applyButton().disabled).toBe(true);
  });

  it.each(['0', '0,00', '1,234', '1 000', '1,', ',5', '-1', 'abc', '9007199254,75'])(
    'the custom text %j is refused without sending',
    async (text) => {
      const { fake } = await open({ download_limit: { result: 5_000_000 } });
      fireEvent.change(limitSelect(), { target: { value: 'custom' } });
      await typeCustom(text);
      expect(sent(fake, 'set_download_limit')).toEqual([]);
      expect(alerts()).toEqual(['Saisis une valeur positive en Mo/s avec deux décimales au maximum.']);

      fireEvent.change(customField(), { target: { value: `${text}9` } });
      expect(alerts()).toEqual([]);
    },
  );

  it('"Appliquer" waits for a text that differs from the current limit', async () => {
    await open({ download_limit: { result: 2_000_000 } });
    fireEvent.change(limitSelect(), { target: { value: 'custom' } });
    expect(customField().value).toBe('2');
    expect(applyButton().disabled).toBe(true);
    for (const [text, disabled] of [
      ['2,00', true],
      ['  ', true],
      ['2,5', false],
      ['abc', false],
    ] as const) {
      fireEvent.change(customField(), { target: { value: text } });
      expect([text, applyButton().disabled]).toEqual([text, disabled]);
    }
  });

  it('applying the custom text 1 keeps "Personnalisée"; the next opening selects 1 Mo/s', async () => {
    const { fake, view } = await open({ download_limit: { result: 1_500_000 } });
    await typeCustom('1');
    expect(sent(fake, 'set_download_limit')).toEqual([{ bytesPerSecond: 1_000_000 }]);
    expect(limitSelect().value).toBe('custom');

    view.unmount();
    fake.answer('download_limit', { result: 1_000_000 });
    render(<SettingsView />);
    await waitFor(() => expect(limitSelect().value).toBe('1'));
  });

  it.each([
    ['download_limit_save', "Impossible d'enregistrer la limite de débit."],
    ['download_limit_invalid', 'Saisis une valeur positive en Mo/s avec deux décimales au maximum.'],
    ['commande refusée', "Impossible d'enregistrer la limite de débit."],
  ])('a write failing with %j keeps the previous selection', async (code, text) => {
    const { fake } = await open({ download_limit: { result: 1_000_000 }, set_download_limit: { error: code } });
    fireEvent.change(limitSelect(), { target: { value: '5' } });
    await waitFor(() => expect(alerts()).toEqual([text]));
    expect(limitSelect().value).toBe('1');

    fireEvent.change(limitSelect(), { target: { value: 'custom' } });
    expect(alerts()).toEqual([]);
    await typeCustom('3');
    expect(alerts()).toEqual([text]);
    expect(limitSelect().value).toBe('custom');
    expect(sent(fake, 'set_download_limit')).toEqual([{ bytesPerSecond: 5_000_000 }, { bytesPerSecond: 3_000_000 }]);
  });

  it('is busy while a write is under way', async () => {
    const { fake } = await open({ download_limit: { result: 1_500_000 } });
    fake.hold('set_download_limit');
    await typeCustom('2,5');
    expect(limitSelect().getAttribute('aria-busy')).toBe('true');
    expect(customField().readOnly).toBe(true);
    expect(applyButton().getAttribute('aria-busy')).toBe('true');

    fake.release('set_download_limit');
    await act(() => settle());
    expect(limitSelect().hasAttribute('aria-busy')).toBe(false);
    expect(customField().readOnly).toBe(false);
    expect(sent(fake, 'set_download_limit')).toHaveLength(1);
  });
});

describe('installation folder', () => {
  it('sends the picker title and shows the chosen folder', async () => {
    const { fake } = await open();
    fake.hold('choose_installation_folder');
    fireEvent.click(changeButton());
    expect(changeButton().getAttribute('aria-busy')).toBe('true');
    expect(sent(fake, 'choose_installation_folder')).toEqual([{ title: "Choisir le dossier d'installation des jeux" }]);

    fake.release('choose_installation_folder', { result: '/mnt/jeux' });
    await act(() => settle());
    expect(screen.getByText('/mnt/jeux')).toBeTruthy();
    expect(changeButton().hasAttribute('aria-busy')).toBe(false);
  });

  it('closing the picker without a choice changes nothing', async () => {
    await open({ choose_installation_folder: { result: null } });
    fireEvent.click(changeButton());
    await waitFor(() => expect(changeButton().disabled).toBe(false));
    expect(screen.getByText('/home/rova/Jeux')).toBeTruthy();
    expect(alerts()).toEqual([]);
  });

  it.each([
    ['folder_unwritable', "Impossible d'écrire dans ce dossier. Choisis un autre dossier."],
    ['folder_inside_game', 'Choisis un dossier en dehors des jeux déjà installés.'],
    ['refus du shell', "Impossible de lire ou d'enregistrer le dossier d'installation."],
  ])('a choice failing with %s keeps the folder and shows its text', async (code, text) => {
    await open({ choose_installation_folder: { error: code } });
    fireEvent.click(changeButton());
    await waitFor(() => expect(alerts()).toEqual([text]));
    expect(screen.getByText('/home/rova/Jeux')).toBeTruthy();
  });
});

describe('close to tray', () => {
  it('turns on through the native side, busy meanwhile', async () => {
    const { fake } = await open();
    fake.hold('set_close_to_tray');
    fireEvent.click(traySwitch());
    expect(traySwitch().getAttribute('aria-busy')).toBe('true');
    expect(sent(fake, 'set_close_to_tray')).toEqual([{ enabled: true }]);

    fake.release('set_close_to_tray');
    await act(() => settle());
    expect(traySwitch().getAttribute('aria-checked')).toBe('true');
    expect(traySwitch().hasAttribute('aria-busy')).toBe(false);
  });

  it.each([
    ['tray_save', "Impossible d'enregistrer le réglage de fermeture."],
    ['tray_unavailable', 'La zone de notification est indisponible.'],
    [{ message: 'pas un code' }, "Impossible d'enregistrer le réglage de fermeture."],
  ])('a write failing with %j leaves the switch as it was', async (code, text) => {
    const { fake } = await open({ close_to_tray: { result: true }, set_close_to_tray: { error: code } });
    fireEvent.click(traySwitch());
    await waitFor(() => expect(alerts()).toEqual([text]));
    expect(sent(fake, 'set_close_to_tray')).toEqual([{ enabled: false }]);
    expect(traySwitch().getAttribute('aria-checked')).toBe('true');
  });
});

describe('page-only settings', () => {
  it('change their own look, send nothing and start again at each opening', async () => {
    const { fake, view } = await open();
    const switchNamed = (name: string) => screen.getByRole('switch', { name });
    const states = () =>
      ['Mettre en pause pendant que je joue', 'Télécharger seulement la nuit (forfait nuit)', 'Lancer Zumi Store au démarrage de Windows'].map(
        (name) => switchNamed(name).getAttribute('aria-checked'),
      );
    expect(states()).toEqual(['true', 'false', 'false']);
    const payment = screen.getByLabelText<HTMLSelectElement>('Moyen de paiement par défaut');
    expect(within(payment).getAllByRole('option').map((option) => option.textContent)).toEqual(['MVola', 'Orange Money', 'Airtel Money']);
    const language = screen.getByLabelText<HTMLSelectElement>('Langue');
    expect(language.value).toBe('fr');
    expect(within(language).getByRole<HTMLOptionElement>('option', { name: 'Malagasy (bientôt)' }).disabled).toBe(true);

    fireEvent.click(switchNamed('Mettre en pause pendant que je joue'));
    fireEvent.click(switchNamed('Lancer Zumi Store au démarrage de Windows'));
    fireEvent.change(payment, { target: { value: 'airtel' } });
    expect(states()).toEqual(['false', 'false', 'true']);
    const readsOnly = fake.calls.every((call) => Object.hasOwn(reads, call.cmd));
    expect(readsOnly).toBe(true);

    view.unmount();
    render(<SettingsView />);
    expect(states()).toEqual(['true', 'false', 'false']);
    expect(screen.getByLabelText<HTMLSelectElement>('Moyen de paiement par défaut').value).toBe('mvola');
  });
});

describe('the keyboard\'s focus through a command', () => {
  // Each control keeps the focus while its command runs; "Appliquer", disabled once applied (the
  // value unchanged), hands it to the field.
  const stops: (() => void)[] = [];
  afterEach(() => stops.splice(0).forEach((stop) => stop()));
  it.each<[string, string, () => HTMLButtonElement | HTMLSelectElement, () => HTMLElement]>([
    ['a preset limit chosen', 'set_download_limit', limitSelect, limitSelect],
    ['the close-to-tray switch toggled', 'set_close_to_tray', traySwitch, traySwitch],
    ['a folder chosen with "Changer"', 'choose_installation_folder', changeButton, changeButton],
    ['a custom limit applied', 'set_download_limit', applyButton, customField],
  ])('stays through %s', async (_, cmd, control, focusedAfter) => {
    stops.push(keepFocus({ mainArea: () => null, view: () => null }), blurDisabledLikeTheEngine());
    const { fake } = await open();
    if (control === applyButton) {
      fireEvent.change(limitSelect(), { target: { value: 'custom' } });
      fireEvent.change(customField(), { target: { value: '3' } });
    }
    fake.hold(cmd);
    act(() => control().focus());
    if (control === limitSelect) fireEvent.change(limitSelect(), { target: { value: '2' } });
    else fireEvent.click(control());
    expect(control().getAttribute('aria-busy')).toBe('true');
    await act(() => settle());
    expect(document.activeElement).toBe(control());
    fake.release(cmd, { result: cmd === 'choose_installation_folder' ? '/mnt/jeux' : null });
    await act(() => settle());
    await waitFor(() => expect(document.activeElement).toBe(focusedAfter()));
  });
});
