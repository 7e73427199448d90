// A titled group of settings: the title over a framed list of rows separated by thin lines.
import type { ReactNode } from 'react';
import { surface } from '../../ui/patterns';

export function SettingsSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <h2 className="mb-3 font-display text-xl font-bold">{title}</h2>
      <div className={`divide-y divide-line overflow-hidden ${surface.card}`}>{children}</div>
    </section>
  );
}

/** One row of a section: its label at the left and its control at the right. */
export function SettingsRow({ children }: { children: ReactNode }) {
  return <div className="flex items-center justify-between gap-6 px-5 py-4">{children}</div>;
}
