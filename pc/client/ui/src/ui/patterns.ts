// The shared design language as utility classes: button families, fields, surfaces, badges and
// progress bars. Views combine these with their own sizes and placement.

/** Fill, text and pointer response of each button family. */
export const button = {
  accent: 'bg-accent text-white transition-colors hover:brightness-110',
  positive: 'bg-accent-2 text-[#04130c] transition-colors hover:brightness-110',
  quiet: 'bg-white/10 text-foreground transition-colors hover:bg-white/15',
  ghost: 'text-muted transition-colors hover:bg-white/10 hover:text-foreground',
  outlined: 'border border-white/10 text-white/70 transition-colors hover:bg-white/10',
  danger: 'bg-red-600 text-white transition-colors hover:bg-red-500',
  white: 'bg-white text-[#1f1f1f] transition-colors hover:bg-white/90',
  /** The disabled not-yet-available look. */
  unavailable: 'cursor-not-allowed bg-white/8 text-white/50 ring-1 ring-line',
} as const;

/** Corner radius by button height. */
export const buttonRadius = {
  large: 'rounded-xl', // 44 to 52 px high
  medium: 'rounded-lg', // 32 to 40 px high
  small: 'rounded-md', // the small buttons of the friends panel
} as const;

export const field = {
  dialog:
    'h-12 rounded-xl border border-white/10 bg-[#0b0d13] px-4 transition-colors focus:border-accent',
  friendsSearch:
    'h-9 rounded-lg border border-white/10 bg-white/4 pr-3 pl-9 text-sm transition-colors focus:border-accent',
  headerSearch:
    'h-9 rounded-lg bg-white/7 transition-colors hover:bg-white/12 focus-within:bg-white/12 focus-within:ring-2 focus-within:ring-accent/60',
  settings: 'h-10 rounded-lg border border-line bg-background px-3 text-sm font-semibold',
  sort: 'h-11 rounded-xl border border-line bg-surface px-3 text-sm font-semibold',
} as const;

const popoverLook = 'border border-white/10 bg-[#10131b] shadow-2xl shadow-black/60';

export const surface = {
  bar: 'bg-[#0b0d13]',
  sidePanel: 'border-l border-white/6 bg-[#0b0d13]/95',
  card: 'rounded-xl border border-line bg-surface',
  pictureFrame: 'rounded-xl border border-line bg-card',
  picturePanel: 'rounded-2xl border border-line',
  emptyState: 'rounded-2xl border border-dashed border-line',
  popover: `rounded-xl ${popoverLook}`,
  /** A friend's menu: a popover with smaller corners. */
  smallPopover: `rounded-lg ${popoverLook}`,
  dialog: 'rounded-2xl border border-white/10 bg-[#10131b] shadow-2xl',
  overlay: 'bg-black/80',
  toast: 'rounded-xl border border-white/10 bg-[#151923] shadow-2xl shadow-black/50',
} as const;

export const badge = {
  counter:
    'flex items-center justify-center rounded-full bg-accent text-[10px] font-bold text-white',
  installed: 'rounded-md bg-accent-2 px-2 py-0.5 text-[11px] font-bold text-[#04130c]',
  owned: 'rounded-md bg-white/90 px-2 py-0.5 text-[11px] font-bold text-black',
  discount: 'rounded-md bg-accent px-2 py-0.5 text-[11px] font-bold text-white',
  priceDiscount: 'rounded bg-accent-2 px-1.5 py-0.5 text-xs font-bold text-[#04130c]',
  new: 'rounded bg-accent/15 px-1.5 text-xs font-semibold text-accent',
  genre: 'rounded bg-black/60 px-2.5 py-1 text-xs font-semibold',
  madeInMg: 'rounded-full bg-black/70 px-2.5 py-1 text-xs font-semibold text-white',
  queue: 'rounded bg-white/10 text-xs text-white/60',
  unread: 'size-2 rounded-full bg-accent',
  shortcut: 'rounded border border-white/15 px-1.5 font-sans text-[10px] text-white/40',
} as const;

/**
 * Track and fill of each progress bar; fills take their width in percent. A track's size never
 * depends on its fill (`contain: size layout`): a new width lays out the track alone. No paint
 * containment: its clip would darken the fill's rounded ends by a shade.
 */
export const progress = {
  current: {
    track: 'h-3 rounded-full bg-white/10 contain-size contain-layout',
    fill: 'h-full rounded-full bg-linear-to-r from-accent to-[#9b5cff] transition-[width] duration-500',
  },
  bar: {
    track: 'h-1.5 max-w-[640px] rounded-full bg-white/10 contain-size contain-layout',
    fill: 'h-full rounded-full bg-accent transition-[width] duration-500',
  },
  card: {
    track: 'h-1.5 rounded-full bg-black/60 contain-size contain-layout',
    fill: 'h-full rounded-full bg-accent',
  },
  actionButton: {
    fill: 'absolute inset-y-0 left-0 bg-accent/25 transition-[width]',
  },
} as const;
