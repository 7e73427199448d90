// The page's view of one catalogue game, mapped from the server's record with the defaults the
// views rely on.
import { formatSize } from '../lib/format';
import { formatDate } from './dates';
import type { GameSummary, Requirements, SystemSpec } from './gameSummary';
import { derivedPictures, localizeImageUrl } from './pictures';

export type { SystemSpec } from './gameSummary';

/** What `install_game` needs; `mirrors` is never empty. */
export interface CatalogDownload {
  url: string;
  mirrors: string[];
  size: number;
  sha256: string;
  launch: string;
}

export interface CatalogGame {
  slug: string;
  title: string;
  studio: string;
  genres: string[];
  description: string;
  about: string;
  features: string[];
  cover: string;
  icon: string;
  screenshots: string[];
  priceMga: number;
  oldPriceMga?: number;
  rating: number;
  ratingCount: number;
  madeInMg: boolean;
  /** Megabytes of 1,000,000 bytes, at least 1. */
  sizeMb: number;
  version: string;
  updated: string;
  release: string;
  minimum: SystemSpec;
  recommended: SystemSpec;
  tags: string[];
  popularity: number;
  /** Only for games that the native side downloads. */
  download?: CatalogDownload;
  thumb?: string;
  tiny?: string;
  shotThumb?: string;
}

const defaultStudio = 'Zumi Store';

function defaultRequirements(sizeMb: number): Requirements {
  const storage = formatSize(sizeMb);
  return {
    minimum: {
      os: 'Windows 10 64 bits',
      cpu: 'Processeur double cœur',
      ram: '4 Go',
      gpu: 'Compatible DirectX 11',
      storage,
    },
    recommended: {
      os: 'Windows 11 64 bits',
      cpu: 'Processeur quatre cœurs',
      ram: '8 Go',
      gpu: 'Carte graphique dédiée',
      storage,
    },
  };
}

function sizeInMb(summary: GameSummary): number {
  const bytes = summary.size || summary.download?.installed_size || 0;
  return Math.max(1, Math.round(bytes / 1_000_000));
}

function catalogDownload(summary: GameSummary): CatalogDownload | undefined {
  const download = summary.download;
  if (!download || summary.demo === true) return undefined;
  return {
    url: download.url,
    mirrors: download.mirrors?.length ? download.mirrors : [download.url],
    size: download.size,
    sha256: download.sha256,
    launch: download.launch,
  };
}

/** Maps one server record; throws when it is no record or a date does not read. */
export function toCatalogGame(summary: GameSummary): CatalogGame {
  if (typeof summary !== 'object' || summary === null || Array.isArray(summary)) {
    throw new TypeError('Fiche de jeu illisible.');
  }
  const screenshots = summary.screenshots.map(localizeImageUrl);
  const cover = localizeImageUrl(summary.cover_url ?? summary.screenshots[0] ?? '');
  const sizeMb = sizeInMb(summary);
  const download = catalogDownload(summary);
  const requirements = summary.requirements ?? defaultRequirements(sizeMb);
  return {
    slug: summary.slug,
    title: summary.title,
    studio: summary.studio || defaultStudio,
    genres: summary.genres,
    description: summary.short_description,
    about: summary.description,
    features: summary.features ?? [],
    cover,
    icon: localizeImageUrl(summary.icon_url ?? summary.cover_url ?? ''),
    screenshots,
    priceMga: summary.price_mga,
    ...(summary.old_price_mga != null && { oldPriceMga: summary.old_price_mga }),
    rating: summary.rating ?? 0,
    ratingCount: summary.rating_count ?? 0,
    madeInMg: summary.made_in_mg ?? true,
    sizeMb,
    version: summary.version,
    updated: formatDate(summary.updated),
    release: formatDate(summary.release_date),
    minimum: requirements.minimum,
    recommended: requirements.recommended,
    tags: summary.tags ?? [],
    popularity: summary.popularity ?? 0,
    ...(download && { download }),
    ...derivedPictures(cover, screenshots[0]),
  };
}
