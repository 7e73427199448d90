// The error line under a settings control: the failure's text, or the control's own fallback.
import { codeText, type FallbackKey } from '../../i18n/errors';
import type { Failure } from './useNativeSetting';

export function SettingsErrorLine({ failure, fallback }: { failure: Failure | undefined; fallback: FallbackKey }) {
  if (!failure) return null;
  return (
    <p role="alert" className="px-5 pb-4 text-sm text-red-300">
      {codeText(failure.code, ['errors'], fallback)}
    </p>
  );
}
