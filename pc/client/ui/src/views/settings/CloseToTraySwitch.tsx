// Whether closing the window hides it to the notification area: read from and written to the
// native side.
import { useTranslation } from 'react-i18next';
import { invoke } from '../../bridge/native';
import { SettingsErrorLine } from './SettingsErrorLine';
import { SettingsSwitch } from './SettingsSwitch';
import { useNativeSetting } from './useNativeSetting';

const isBoolean = (answer: unknown): answer is boolean => typeof answer === 'boolean';

export function CloseToTraySwitch() {
  const { t } = useTranslation();
  const setting = useNativeSetting('close_to_tray', isBoolean, { readFailure: 'tray_unavailable' });
  const { value, busy } = setting;

  const toggle = () => {
    if (value === undefined || busy) return;
    const enabled = !value;
    void setting.send(
      () => invoke('set_close_to_tray', { enabled }),
      () => setting.setValue(enabled),
    );
  };

  return (
    <div>
      <SettingsSwitch
        label={t('settings.tray')}
        on={value === true}
        disabled={value === undefined}
        busy={busy}
        onToggle={toggle}
      />
      <SettingsErrorLine failure={setting.failure} fallback="errors.tray_save" />
    </div>
  );
}
