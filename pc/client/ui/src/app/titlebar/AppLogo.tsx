// The logo: the mark (a gamepad over the three stripes of the flag) and the name, whose words
// after the first are in the accent colour. Below the window's default width, 1440 px, the mark
// stands alone.
const accent = 'var(--color-accent)';

function LogoMark() {
  return (
    <svg viewBox="0 0 40 40" className="size-9 shrink-0" aria-hidden="true">
      <rect width="40" height="40" rx="9" fill={accent} />
      <rect x="6" y="31" width="9" height="3" rx="1.5" fill="#ffffff" />
      <rect x="16" y="31" width="9" height="3" rx="1.5" fill="#fc3d32" />
      <rect x="26" y="31" width="8" height="3" rx="1.5" fill="#007e3a" />
      <path
        d="M13 9h14a6 6 0 0 1 5.8 4.5l1.7 6.6a3.5 3.5 0 0 1-6.1 3.1L26 20H14l-2.4 3.2a3.5 3.5 0 0 1-6.1-3.1l1.7-6.6A6 6 0 0 1 13 9z"
        fill="#ffffff"
        stroke="#ffffff"
        strokeWidth="1.5"
        strokeLinejoin="round"
      />
      <path d="M13 12v5M10.5 14.5h5" stroke={accent} strokeWidth="2" strokeLinecap="round" />
      <circle cx="25" cy="13.5" r="1.4" fill={accent} />
      <circle cx="28" cy="16" r="1.4" fill={accent} />
    </svg>
  );
}

export function AppLogo({ name }: { name: string }) {
  const space = name.indexOf(' ');
  const [first, rest] = space < 0 ? [name, ''] : [name.slice(0, space), name.slice(space)];
  return (
    <span className="flex items-center gap-2.5">
      <LogoMark />
      <span className="hidden font-display text-lg font-extrabold tracking-tight whitespace-pre min-[90rem]:inline">
        {first}
        {rest && <span className="text-accent">{rest}</span>}
      </span>
    </span>
  );
}
