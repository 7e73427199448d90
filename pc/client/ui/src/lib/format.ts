// Number formats shared by every view: prices in ariary, sizes in megabytes of 1,000,000 bytes.

const wholeNumber = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 0 });
const oneDecimal = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

/** 25000 gives "25 000 Ar", the groups separated by U+202F. */
export function formatPrice(mga: number): string {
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
 * The share of a download received, from 0 to 100, unrounded. The entry's own total counts
 * only when it is above 0 (a zero total means the size is not known yet), else the game's size.
 */
export function downloadPercent(entry: DownloadAmounts, game: GameSize): number {
  const total = entry.totalMb !== undefined && entry.totalMb > 0 ? entry.totalMb : game.sizeMb;
  if (!(total > 0)) return 0;
  return Math.min(100, (entry.doneMb / total) * 100);
}
