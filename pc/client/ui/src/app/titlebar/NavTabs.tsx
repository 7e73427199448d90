// The four tabs. The marked tab's underline carries the view-transition name, so it glides to
// the next tab while the view changes.
import { useTranslation } from 'react-i18next';
import { useStore } from '../../store/StoreProvider';
import { activeTab, tabViews } from './tabs';

export function NavTabs() {
  const { t } = useTranslation();
  const { route, go } = useStore();
  const marked = activeTab(route);
  return (
    <nav className="flex h-full shrink-0 items-stretch">
      {tabViews.map((view) => {
        const active = view === marked;
        return (
          <button
            key={view}
            type="button"
            aria-current={active ? 'page' : undefined}
            onClick={() => go({ view })}
            className={`relative px-2 text-[15px] font-semibold whitespace-nowrap transition-colors xl:px-3.5 ${
              active ? 'text-white' : 'text-white/55 hover:text-white'
            }`}
          >
            {t(`nav.${view}`)}
            {active && (
              <span
                aria-hidden="true"
                className="absolute inset-x-3.5 bottom-0 h-[3px] rounded-t-full bg-accent"
                style={{ viewTransitionName: 'tab-indicator' }}
              />
            )}
          </button>
        );
      })}
    </nav>
  );
}
