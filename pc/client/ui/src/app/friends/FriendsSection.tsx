// A titled group of rows; a count shows as "— n" in a quiet section, else as a badge.
import type { ReactNode } from 'react';

export interface FriendsSectionProps {
  title: string;
  count?: number;
  quiet?: boolean;
  children: ReactNode;
}

export function FriendsSection({ title, count, quiet = false, children }: FriendsSectionProps) {
  return (
    <section aria-label={title} tabIndex={-1} className="flex flex-col gap-1">
      <h3 className="flex items-center gap-2 px-1 text-xs font-bold tracking-wider text-muted uppercase">
        {title}
        {count !== undefined &&
          (quiet ? (
            <span>— {count}</span>
          ) : (
            <span className="rounded-full bg-accent px-1.5 text-[10px] text-white">{count}</span>
          ))}
      </h3>
      {children}
    </section>
  );
}
