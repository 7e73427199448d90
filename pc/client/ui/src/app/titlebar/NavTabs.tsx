// The four tabs. The marked tab's line moves with the change of view (useTabLine).
import { useTranslation } from 'react-i18next';
import { useStore } from '../../store/StoreProvider';
import { activeTab, tabViews } from './tabs';
import { useTabLine } from './useTabLine';

const lineLook = 'absolute inset-x-1.5 bottom-0 h-[3px] origin-left rounded-t-full bg-accent min-[90rem]:inset-x-3.5';

export function NavTabs() {
  const { t } = useTranslation();
  const { route, go } = useStore();
  const marked = activeTab(route);
  const { tabs, line, leaving, leavingLine } = useTabLine(marked);
  return (
    <nav className="flex h-full shrink-0 items-stretch">
      {tabViews.map((view) => {
        const active = view === marked;
        return (
          <button
            key={view}
            ref={(element) => {
              if (element) tabs.current.set(view, element);
              else tabs.current.delete(view);
            }}
            type="button"
            aria-current={active ? 'page' : undefined}
            onClick={() => go({ view })}
            className={`relative px-1.5 text-[15px] font-semibold whitespace-nowrap transition-colors min-[90rem]:px-3.5 ${
              active ? 'text-white' : 'text-white/55 hover:text-white'
            }`}
          >
            {t(`nav.${view}`)}
            {active && <span ref={line} aria-hidden="true" className={lineLook} />}
            {view === leaving && <span ref={leavingLine} aria-hidden="true" className={lineLook} />}
          </button>
        );
      })}
    </nav>
  );
}
