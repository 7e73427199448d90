// The panel's small buttons: accent when primary, else outlined. Each acts on its row's person:
// busy while a command for that person is under way, it keeps the focus and takes no press
// (`pressable`). A busy button shows the turning loader in place of its content unless `working`
// is false, whichever of the row's buttons was pressed: in a received request's row "Refuser"
// never shows it, so a refusal turns the loader on "Accepter".
import type { ReactNode } from 'react';
import { Icon } from '../../ui/icons';
import { button, buttonRadius } from '../../ui/patterns';
import { pressable } from '../../ui/pressable';

export interface RowButtonProps {
  primary?: boolean;
  /** A command for the row's person is under way. */
  busy?: boolean;
  /** Shows the loader in place of the content; by default, while busy. */
  working?: boolean;
  onClick: () => void;
  label: string;
  children: ReactNode;
}

export function RowButton({ primary = false, busy = false, working = busy, onClick, label, children }: RowButtonProps) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      {...pressable(onClick, { busy, item: true })}
      className={`flex h-7 min-w-7 shrink-0 items-center justify-center gap-1 px-2 text-xs font-semibold aria-disabled:opacity-60 ${
        buttonRadius.small
      } ${primary ? button.accent : button.outlined}`}
    >
      {working ? <Icon.loader aria-hidden="true" className="size-3.5 animate-spin" /> : children}
    </button>
  );
}
