// The download bandwidth limit: a preset, or a custom value in Mo/s typed with at most two
// decimals. The native side stores it in bytes per second. While a change is sent, the list and
// the button keep the focus and take no change (`whileBusy`).
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { invoke } from '../../bridge/native';
import {
  bytesOfPreset,
  candidateBytes,
  customLimitBytes,
  isLimit,
  limitText,
  presetLimits,
  presetOf,
} from './limitArithmetic';
import { SettingsErrorLine } from './SettingsErrorLine';
import { SettingsRow } from './SettingsSection';
import { field } from '../../ui/patterns';
import { whileBusy } from '../../ui/pressable';
import { settingsButton } from './settingsLook';
import { useNativeSetting } from './useNativeSetting';

const customOption = 'custom';

export function DownloadLimitControl() {
  const { t } = useTranslation();
  const [custom, setCustom] = useState(false);
  const [text, setText] = useState('');
  const limit = useNativeSetting('download_limit', isLimit, {
    readFailure: 'download_limit_load',
    onRead: (bytes) => {
      setCustom(presetOf(bytes) === undefined);
      setText(bytes === 0 ? '' : limitText(bytes));
    },
  });
  const { value: bytes, busy } = limit;

  const apply = (requested: number, asCustom: boolean) =>
    limit.send(
      () => invoke('set_download_limit', { bytesPerSecond: requested }),
      () => {
        limit.setValue(requested);
        setCustom(asCustom);
        if (requested > 0) setText(limitText(requested));
      },
    );

  const choose = (option: string) => {
    if (option === customOption) {
      setCustom(true);
      limit.clearFailure();
    } else {
      void apply(bytesOfPreset(Number(option)), false);
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const requested = customLimitBytes(text);
    if (requested === undefined) limit.fail('download_limit_invalid');
    else void apply(requested, true);
  };

  const candidate = candidateBytes(text);
  const unchanged = bytes !== undefined && candidate === BigInt(bytes);
  const selected = custom ? customOption : String(presetOf(bytes ?? 0) ?? 0);

  return (
    <form onSubmit={submit}>
      <SettingsRow>
        <label htmlFor="download-limit">{t('settings.limit')}</label>
        <select
          id="download-limit"
          value={selected}
          disabled={bytes === undefined}
          {...whileBusy(busy)}
          onChange={(event) => {
            if (!busy) choose(event.target.value);
          }}
          className={`${field.settings} aria-disabled:opacity-50`}
        >
          {presetLimits.map((mo) => (
            <option key={mo} value={mo}>
              {mo === 0 ? t('settings.noLimit') : t('downloads.speed', { speed: mo })}
            </option>
          ))}
          <option value={customOption}>{t('settings.customLimit')}</option>
        </select>
      </SettingsRow>
      {custom && (
        <div className="flex items-center justify-end gap-3 px-5 pb-4">
          <input
            type="text"
            inputMode="decimal"
            aria-label={t('settings.customLimitLabel')}
            value={text}
            readOnly={busy}
            onChange={(event) => {
              setText(event.target.value);
              limit.clearFailure();
            }}
            className={`w-24 ${field.settings}`}
          />
          <span className="text-sm text-muted">{t('settings.speedUnit')}</span>
          <button type="submit" disabled={text.trim() === '' || unchanged} {...whileBusy(busy)} className={settingsButton}>
            {t('settings.applyLimit')}
          </button>
        </div>
      )}
      <SettingsErrorLine failure={limit.failure} fallback="errors.download_limit_save" />
    </form>
  );
}
