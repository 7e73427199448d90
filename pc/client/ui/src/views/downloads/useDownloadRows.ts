// The download list with its games as the downloads view and the download bar show it. The
// downloads view reads it in two parts, so that a download's progress draws only its own row:
// the order of the rows, and each row.
import { findGame } from '../../catalog/catalog';
import { downloadRows, type DownloadRow, type DownloadRows } from '../../catalog/library';
import type { CatalogGame } from '../../catalog/catalogGame';
import type { StoreValue } from '../../store/createStore';
import { useStore, useStoreSelection } from '../../store/StoreProvider';
import type { DownloadEntry } from '../../store/types';

export function useDownloadRows(): DownloadRows<DownloadEntry, CatalogGame> {
  const { catalog, downloads } = useStore();
  return downloadRows(catalog.games, downloads);
}

export interface DownloadSlugs {
  current: string | undefined;
  queue: string[];
}

function selectSlugs({ catalog, downloads }: StoreValue): DownloadSlugs {
  const { current, queue } = downloadRows(catalog.games, downloads);
  return { current: current?.entry.slug, queue: queue.map((row) => row.entry.slug) };
}

const sameSlugs = (a: DownloadSlugs, b: DownloadSlugs) =>
  a.current === b.current && a.queue.length === b.queue.length && a.queue.every((slug, i) => slug === b.queue[i]);

/** The slugs of the current download and of the queue, in order. */
export function useDownloadSlugs(): DownloadSlugs {
  return useStoreSelection(selectSlugs, sameSlugs);
}

type Row = DownloadRow<DownloadEntry, CatalogGame>;

function selectRow({ catalog, downloads }: StoreValue, slug: string): Row | undefined {
  const entry = downloads.find((download) => download.slug === slug);
  const game = findGame(catalog, slug);
  return entry && game ? { entry, game } : undefined;
}

const sameRow = (a: Row | undefined, b: Row | undefined) => a === b || (a?.entry === b?.entry && a?.game === b?.game);

/** The download of `slug` with its game, while both are there. */
export function useDownloadRow(slug: string): Row | undefined {
  return useStoreSelection((value) => selectRow(value, slug), sameRow);
}
