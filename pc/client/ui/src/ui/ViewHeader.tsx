// The heading block of a list view: title and optional subtitle on the left, the view's controls
// on the right, on one bottom line that wraps when narrow.
import type { ReactNode } from 'react';

export function ViewHeader({ title, subtitle, children }: { title: string; subtitle?: string; children?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-end justify-between gap-4">
      <div>
        <h1 className="font-display text-4xl font-extrabold tracking-tight">{title}</h1>
        {subtitle !== undefined && <p className="mt-1 text-muted">{subtitle}</p>}
      </div>
      {children !== undefined && <div className="flex flex-wrap items-end gap-4">{children}</div>}
    </div>
  );
}
