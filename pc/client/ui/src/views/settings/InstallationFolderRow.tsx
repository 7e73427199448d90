// The installation folder for new games: read from the native side, changed through its
// folder picker. While the picker is open the button keeps the focus and takes no press.
import { useTranslation } from 'react-i18next';
import { invoke, isInShell } from '../../bridge/native';
import { Icon } from '../../ui/icons';
import { pressable } from '../../ui/pressable';
import { SettingsErrorLine } from './SettingsErrorLine';
import { SettingsRow } from './SettingsSection';
import { settingsButton } from './settingsLook';
import { useNativeSetting } from './useNativeSetting';

const isText = (answer: unknown): answer is string => typeof answer === 'string';

export function InstallationFolderRow() {
  const { t } = useTranslation();
  const inShell = isInShell();
  const folder = useNativeSetting('installation_folder', isText);
  const { value, busy, failure } = folder;

  const choose = () =>
    folder.send(
      () => invoke('choose_installation_folder', { title: t('settings.chooseFolder') }),
      (chosen) => {
        if (isText(chosen)) folder.setValue(chosen);
      },
    );

  let line: string | undefined;
  if (value !== undefined) line = value;
  else if (!inShell) line = t('settings.folderDesktopOnly');
  else if (!failure) line = t('settings.folderLoading');

  return (
    <div>
      <SettingsRow>
        <div className="min-w-0">
          <div>{t('settings.folder')}</div>
          <div
            aria-live="polite"
            className={value === undefined ? 'text-sm text-muted' : 'font-mono text-xs break-all text-muted'}
          >
            {line}
          </div>
        </div>
        <button
          type="button"
          disabled={!inShell || value === undefined}
          {...pressable(() => void choose(), { busy })}
          className={`cursor-not-allowed ${settingsButton}`}
        >
          <Icon.folder className="size-4" />
          {t('settings.change')}
        </button>
      </SettingsRow>
      <SettingsErrorLine failure={failure} fallback="errors.folder_settings_error" />
    </div>
  );
}
