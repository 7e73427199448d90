// A settings row with a switch: the label encloses the switch, so a click anywhere on the row
// toggles it. Disabled while it cannot apply; busy while its command is under way, when it keeps
// the focus and takes no press (`pressable`).
import { pressable } from '../../ui/pressable';

export interface SettingsSwitchProps {
  label: string;
  on: boolean;
  disabled?: boolean;
  busy?: boolean;
  onToggle: () => void;
}

export function SettingsSwitch({ label, on, disabled = false, busy = false, onToggle }: SettingsSwitchProps) {
  return (
    <label className="flex cursor-pointer items-center justify-between gap-6 px-5 py-4">
      <span>{label}</span>
      <button
        type="button"
        role="switch"
        aria-checked={on}
        disabled={disabled}
        {...pressable(onToggle, { busy })}
        className={`relative h-6 w-11 shrink-0 rounded-full transition-all disabled:opacity-50 aria-disabled:opacity-50 ${on ? 'bg-accent' : 'bg-white/15'}`}
      >
        <span
          className={`absolute top-0.5 left-0.5 size-5 rounded-full bg-white shadow-sm transition-all ${on ? 'translate-x-5' : ''}`}
        />
      </button>
    </label>
  );
}
