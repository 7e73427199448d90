// One catalogue game as `list_games` answers it: every member present, in this order.

export type Platform = 'windows' | 'android';

export interface SystemSpec {
  os: string;
  cpu: string;
  ram: string;
  gpu: string;
  storage: string;
}

export interface GameDownload {
  url: string;
  size: number;
  sha256: string;
  installed_size: number;
  launch: string;
  mirrors: string[];
}

export interface Requirements {
  minimum: SystemSpec;
  recommended: SystemSpec;
}

export interface AndroidInfo {
  version: string;
  ram: string;
  size_mb: number;
}

export interface GameSummary {
  id: string;
  slug: string;
  title: string;
  short_description: string;
  price_mga: number;
  cover_url: string | null;
  platforms: Platform[];
  studio: string;
  description: string;
  genres: string[];
  icon_url: string | null;
  screenshots: string[];
  version: string;
  download: GameDownload | null;
  studio_slug: string;
  tags: string[];
  old_price_mga: number | null;
  made_in_mg: boolean;
  /** null when the native side had no finite value. */
  rating: number | null;
  rating_count: number;
  features: string[];
  languages: string[];
  age_rating: string;
  release_date: string | null;
  updated: string;
  /** Bytes. */
  size: number;
  requirements: Requirements | null;
  android: AndroidInfo | null;
  popularity: number;
  featured_rank: number | null;
  demo: boolean;
  sale_ends_at: string | null;
}
