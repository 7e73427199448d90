// The header's recent searches: newest first, at most six, unique without regard to case, kept
// in local storage as a JSON array of the queries as typed (trimmed).

export const recentSearchesKey = 'zumi-recent-searches';
const maxRecentSearches = 6;

export type RecentSearchStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** The stored list; anything unreadable or foreign reads as an empty list. */
export function loadRecentSearches(storage: RecentSearchStorage = localStorage): string[] {
  try {
    const text = storage.getItem(recentSearchesKey);
    if (text === null) return [];
    const stored: unknown = JSON.parse(text);
    if (!Array.isArray(stored)) return [];
    return stored
      .filter((entry): entry is string => typeof entry === 'string')
      .slice(0, maxRecentSearches);
  } catch {
    return [];
  }
}

/**
 * Puts the query first, dropping an entry equal to it when both are lower-cased. A storage that
 * refuses the write (full) keeps its list; the search goes on all the same.
 */
export function saveRecentSearch(query: string, storage: RecentSearchStorage = localStorage): void {
  const trimmed = query.trim();
  if (trimmed === '') return;
  const folded = trimmed.toLowerCase();
  const others = loadRecentSearches(storage).filter((entry) => entry.toLowerCase() !== folded);
  try {
    storage.setItem(recentSearchesKey, JSON.stringify([trimmed, ...others].slice(0, maxRecentSearches)));
  } catch {
    // Not kept: the recent searches are a convenience.
  }
}

export function clearRecentSearches(storage: RecentSearchStorage = localStorage): void {
  storage.removeItem(recentSearchesKey);
}
