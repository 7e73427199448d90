// The page's view of one catalogue game, mapped from the server's record with the defaults the
// views rely on.
import { formatSize } from '../lib/format';
import { formatDate } from './dates';
import type { GameSummary, Requirements, SystemSpec } from './gameSummary';
import { derivedPictures, localizeImageUrl } from './pictures';
import {
  amount,
  fields,
  optionalAmount,
  optionalFields,
  optionalFlag,
  optionalText,
  optionalTexts,
  text,
  texts,
  type Fields,
} from './recordMembers';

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

/** The record's download, and the installed size that stands in for a missing game size. */
function readDownload(record: Fields): { download: CatalogDownload; installedSize: number } | undefined {
  const download = optionalFields(record, 'download');
  if (!download) return undefined;
  const url = text(download, 'url');
  const mirrors = optionalTexts(download, 'mirrors') ?? [];
  return {
    download: {
      url,
      mirrors: mirrors.length > 0 ? mirrors : [url],
      size: amount(download, 'size'),
      sha256: text(download, 'sha256'),
      launch: text(download, 'launch'),
    },
    installedSize: optionalAmount(download, 'installed_size') ?? 0,
  };
}

function systemSpec(requirements: Fields, key: 'minimum' | 'recommended'): SystemSpec {
  const spec = fields(requirements[key], key);
  return {
    os: text(spec, 'os'),
    cpu: text(spec, 'cpu'),
    ram: text(spec, 'ram'),
    gpu: text(spec, 'gpu'),
    storage: text(spec, 'storage'),
  };
}

function readRequirements(record: Fields, sizeMb: number): Requirements {
  const requirements = optionalFields(record, 'requirements');
  if (!requirements) return defaultRequirements(sizeMb);
  return { minimum: systemSpec(requirements, 'minimum'), recommended: systemSpec(requirements, 'recommended') };
}

/** Maps one server record; throws when it is no record, a member has the wrong type or a date does not read. */
export function toCatalogGame(summary: GameSummary): CatalogGame {
  const record = fields(summary, 'fiche');
  const screenshots = texts(record, 'screenshots').map(localizeImageUrl);
  const coverUrl = optionalText(record, 'cover_url');
  const cover = coverUrl !== undefined ? localizeImageUrl(coverUrl) : (screenshots[0] ?? '');
  const downloadRecord = readDownload(record);
  const bytes = optionalAmount(record, 'size') || downloadRecord?.installedSize || 0;
  const sizeMb = Math.max(1, Math.round(bytes / 1_000_000));
  // A demonstration game is never downloaded, whatever download it names.
  const download = record.demo === true ? undefined : downloadRecord?.download;
  const requirements = readRequirements(record, sizeMb);
  const oldPriceMga = optionalAmount(record, 'old_price_mga');
  return {
    slug: text(record, 'slug'),
    title: text(record, 'title'),
    studio: optionalText(record, 'studio') || defaultStudio,
    genres: texts(record, 'genres'),
    description: text(record, 'short_description'),
    about: text(record, 'description'),
    features: optionalTexts(record, 'features') ?? [],
    cover,
    icon: localizeImageUrl(optionalText(record, 'icon_url') ?? coverUrl ?? ''),
    screenshots,
    priceMga: amount(record, 'price_mga'),
    ...(oldPriceMga !== undefined && { oldPriceMga }),
    rating: optionalAmount(record, 'rating') ?? 0,
    ratingCount: optionalAmount(record, 'rating_count') ?? 0,
    madeInMg: optionalFlag(record, 'made_in_mg') ?? true,
    sizeMb,
    version: text(record, 'version'),
    updated: formatDate(optionalText(record, 'updated')),
    release: formatDate(optionalText(record, 'release_date')),
    minimum: requirements.minimum,
    recommended: requirements.recommended,
    tags: optionalTexts(record, 'tags') ?? [],
    popularity: optionalAmount(record, 'popularity') ?? 0,
    ...(download && { download }),
    ...derivedPictures(cover, screenshots[0]),
  };
}
