// The settings view: downloads and payment at the left, the application and its version at
// the right (one column while the main area is narrower than 1280 px). Only the installation folder, the download limit and
// closing to the tray reach the native side; the other settings change their own look only.
import { useId, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../ui/icons';
import { CloseToTraySwitch } from './CloseToTraySwitch';
import { DownloadLimitControl } from './DownloadLimitControl';
import { InstallationFolderRow } from './InstallationFolderRow';
import { LocalSettingSwitch } from './LocalSettingSwitch';
import { SettingsRow, SettingsSection } from './SettingsSection';
import { field } from '../../ui/patterns';

/** The client's version as the page shows it. */
export const pageVersion = '0.1.0';

interface Choice {
  value: string;
  label: string;
  disabled?: boolean;
}

/** A row with a list of choices that changes only its own look; the first choice starts. */
function SelectRow({ label, choices }: { label: string; choices: Choice[] }) {
  const id = useId();
  return (
    <SettingsRow>
      <label htmlFor={id}>{label}</label>
      <select id={id} defaultValue={choices[0]?.value} className={field.settings}>
        {choices.map((choice) => (
          <option key={choice.value} value={choice.value} disabled={choice.disabled}>
            {choice.label}
          </option>
        ))}
      </select>
    </SettingsRow>
  );
}

function Column({ children }: { children: ReactNode }) {
  return <div className="space-y-10">{children}</div>;
}

export function SettingsView() {
  const { t } = useTranslation();
  return (
    <div className="p-8">
      <h1 className="mb-8 font-display text-4xl font-extrabold tracking-tight">{t('settings.title')}</h1>
      <div className="grid grid-cols-1 gap-10 main-xl:grid-cols-2">
        <Column>
          <SettingsSection title={t('settings.downloads')}>
            <InstallationFolderRow />
            <DownloadLimitControl />
            <LocalSettingSwitch label={t('settings.pauseWhilePlaying')} initial={true} />
            <LocalSettingSwitch label={t('settings.nightOnly')} initial={false} />
          </SettingsSection>
          <SettingsSection title={t('settings.payment')}>
            <SelectRow
              label={t('settings.defaultMethod')}
              choices={[
                { value: 'mvola', label: 'MVola' },
                { value: 'orange', label: 'Orange Money' },
                { value: 'airtel', label: 'Airtel Money' },
              ]}
            />
          </SettingsSection>
        </Column>
        <Column>
          <SettingsSection title={t('settings.app')}>
            <LocalSettingSwitch label={t('settings.startup')} initial={false} />
            <CloseToTraySwitch />
            <SelectRow
              label={t('settings.language')}
              choices={[
                { value: 'fr', label: 'Français' },
                { value: 'mg', label: t('settings.mg'), disabled: true },
              ]}
            />
          </SettingsSection>
          <SettingsSection title={t('settings.about')}>
            <div className="space-y-2 px-5 py-4">
              <p>{t('settings.version', { version: pageVersion })}</p>
              <p className="flex items-center gap-2 text-accent-2">
                <Icon.success className="size-4" />
                {t('settings.upToDate')}
              </p>
              <p className="text-xs text-muted">{t('common.demo')}</p>
            </div>
          </SettingsSection>
        </Column>
      </div>
    </div>
  );
}
