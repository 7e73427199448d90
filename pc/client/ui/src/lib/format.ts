// Number formats shared by every view: prices in ariary, sizes in megabytes of 1,000,000 bytes.

const wholeNumber = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 0 });
const oneDecimal = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

/** 25000 gives "25 000 Ar", the groups separated by U+202F; a missing amount gives no text. */
export function formatPrice(mga: number | null | undefined): string {
  if (typeof mga !== 'number' || !Number.isFinite(mga)) return '';
  return `${wholeNumber.format(mga)} Ar`;
}

/** 630.4 gives "630 Mo", 1500 gives "1,5 Go". */
export function formatSize(mb: number): string {
  if (mb < 1000) return `${Math.round(mb)} Mo`;
  return `${oneDecimal.format(mb / 1000)} Go`;
}

/** What `downloadPercent` reads of a download entry and of its game. */
export interface DownloadAmounts {
  doneMb: number;
  totalMb?: number | undefined;
}
export interface GameSize {
  sizeMb: number;
}

/**
 * The megabytes a download expects: the entry's own total when it is above 0 (a zero total
 * means the size is not known yet), else the game's size.
 */
export function downloadTotalMb(entry: DownloadAmounts, game: GameSize): number {
  return entry.totalMb !== undefined && entry.totalMb > 0 ? entry.totalMb : game.sizeMb;
}

/** The share of a download received, from 0 to 100, unrounded. */
export function downloadPercent(entry: DownloadAmounts, game: GameSize): number {
  const total = downloadTotalMb(entry, game);
  if (!(total > 0)) return 0;
  return Math.min(100, (entry.doneMb / total) * 100);
}

/** A rating with one decimal after a full stop, halves upward: 4.75 gives "4.8"; no text for no number. */
export function formatRating(rating: number): string {
  if (!Number.isFinite(rating)) return '';
  return (Math.round(rating * 10) / 10).toFixed(1);
}
