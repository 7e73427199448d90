// The title bar's search box: the best six games while the user types, recent searches while it
// is empty, the keyboard to move through them, and Ctrl+K (or Meta+K) from anywhere to reach it.
// The panels stay open while the focus is anywhere in the search (Tab goes from the box to the
// panel's buttons, then on to the title bar); a button that empties the box or the recent searches
// gives the focus back to the box. A search picked or submitted takes the focus from the box (the
// focus keeper gives it to the main area, where the new view opens); Escape lets it go.
import { useEffect, useId, useMemo, useRef, useState, type FocusEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../catalog/catalogGame';
import { clearRecentSearches, loadRecentSearches, saveRecentSearch } from '../catalog/recentSearches';
import { indexAhead } from '../catalog/search';
import { enterChoice, moveHighlight, searchBoxResults } from '../catalog/searchBox';
import { useStore } from '../store/StoreProvider';
import { letFocusGo } from '../ui/focusKeeper';
import { Icon } from '../ui/icons';
import { badge, field } from '../ui/patterns';
import { RecentSearchesPanel, SearchResultsPanel, searchRowId } from './SearchPanels';

export function HeaderSearch() {
  const { t } = useTranslation();
  const { catalog, route, go } = useStore();
  const [boxText, setBoxText] = useState('');
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(-1);
  const [recent, setRecent] = useState<string[]>([]);
  const root = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const panelId = useId();

  const text = boxText.trim();
  const results = useMemo(() => searchBoxResults(catalog.games, text), [catalog.games, text]);
  const showRecent = open && text === '' && recent.length > 0;
  const showResults = open && text !== '';
  const activeRow = (showRecent || showResults) && highlight >= 0 ? searchRowId(panelId, highlight) : undefined;

  useEffect(() => indexAhead(catalog.games, (run) => setTimeout(run, 0)), [catalog.games]);

  // A catalogue route sets the box to its query; other routes leave it.
  useEffect(() => {
    if (route.view === 'catalog') setBoxText(route.query ?? '');
  }, [route]);

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'k') return;
      event.preventDefault();
      input.current?.focus();
      input.current?.select();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  function shut() {
    setOpen(false);
    setHighlight(-1);
  }

  /** Shuts and takes the focus from the search; `dismissed` leaves it on nothing at all. */
  function close(dismissed = false) {
    shut();
    const focused = document.activeElement;
    if (!(focused instanceof HTMLElement) || !root.current?.contains(focused)) return;
    if (dismissed) letFocusGo(focused);
    else focused.blur();
  }

  function leave(event: FocusEvent) {
    if (!root.current?.contains(event.relatedTarget as Node | null)) shut();
  }

  function submit(query: string) {
    if (query === '') return;
    saveRecentSearch(query);
    go({ view: 'catalog', query });
    close();
  }

  function pick(game: CatalogGame) {
    if (text !== '') saveRecentSearch(text);
    go({ view: 'game', slug: game.slug });
    setBoxText('');
    close();
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
    const rowCount = text === '' ? recent.length : results.shown.length;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp':
        event.preventDefault();
        setHighlight(moveHighlight(highlight, event.key === 'ArrowDown' ? 1 : -1, rowCount));
        return;
      case 'Enter': {
        const choice = enterChoice({ text, highlight, recent, shown: results.shown });
        if (choice.kind === 'submit') submit(choice.query);
        else if (choice.kind === 'pick') pick(choice.game);
        return;
      }
      case 'Escape':
        close(true);
    }
  }

  return (
    <div ref={root} onBlur={leave} className={`relative flex w-64 min-w-28 items-center gap-2 px-3 2xl:w-80 ${field.headerSearch}`}>
      <Icon.search aria-hidden="true" className="size-4 shrink-0 text-white/50" />
      <input
        ref={input}
        type="text"
        role="combobox"
        aria-expanded={showRecent || showResults}
        aria-controls={panelId}
        aria-autocomplete="list"
        aria-activedescendant={activeRow}
        placeholder={t('nav.search')}
        aria-label={t('nav.search')}
        value={boxText}
        onFocus={() => {
          setRecent(loadRecentSearches());
          setOpen(true);
        }}
        onChange={(event) => {
          setBoxText(event.target.value);
          setOpen(true);
          setHighlight(-1);
        }}
        onKeyDown={onKeyDown}
        className="h-full min-w-0 flex-1 bg-transparent text-sm text-ellipsis placeholder:text-white/50"
      />
      {boxText !== '' ? (
        <button
          type="button"
          aria-label={t('search.clear')}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            setBoxText('');
            input.current?.focus();
          }}
          className="-mr-1 flex size-6 shrink-0 items-center justify-center rounded text-white/50 transition-colors hover:text-foreground"
        >
          <Icon.close aria-hidden="true" className="size-3.5" />
        </button>
      ) : (
        <kbd className={`shrink-0 ${badge.shortcut}`}>Ctrl K</kbd>
      )}
      {showRecent && (
        <RecentSearchesPanel
          id={panelId}
          recent={recent}
          highlight={highlight}
          onHover={setHighlight}
          onSubmit={submit}
          onClear={() => {
            clearRecentSearches();
            setRecent([]);
            input.current?.focus();
          }}
        />
      )}
      {showResults && (
        <SearchResultsPanel
          id={panelId}
          text={text}
          shown={results.shown}
          total={results.all.length}
          highlight={highlight}
          onHover={setHighlight}
          onPick={pick}
          onSubmit={submit}
        />
      )}
    </div>
  );
}
