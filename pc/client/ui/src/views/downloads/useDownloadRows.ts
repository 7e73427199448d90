// The download list with its games as the downloads view and the download bar show it.
import { downloadRows, type DownloadRows } from '../../catalog/library';
import type { CatalogGame } from '../../catalog/catalogGame';
import { useStore } from '../../store/StoreProvider';
import type { DownloadEntry } from '../../store/types';

export function useDownloadRows(): DownloadRows<DownloadEntry, CatalogGame> {
  const { catalog, downloads } = useStore();
  return downloadRows(catalog.games, downloads);
}
