// The panel's small buttons: accent when primary, else outlined; busy shows the turning loader.
import type { ReactNode } from 'react';
import { Icon } from '../../ui/icons';
import { button, buttonRadius } from '../../ui/patterns';

export interface RowButtonProps {
  primary?: boolean;
  busy?: boolean;
  onClick: () => void;
  label: string;
  children: ReactNode;
}

export function RowButton({ primary = false, busy = false, onClick, label, children }: RowButtonProps) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-busy={busy || undefined}
      disabled={busy}
      onClick={onClick}
      className={`flex h-7 min-w-7 shrink-0 items-center justify-center gap-1 px-2 text-xs font-semibold disabled:opacity-60 ${
        buttonRadius.small
      } ${primary ? button.accent : button.outlined}`}
    >
      {busy ? <Icon.loader aria-hidden="true" className="size-3.5 animate-spin" /> : children}
    </button>
  );
}
