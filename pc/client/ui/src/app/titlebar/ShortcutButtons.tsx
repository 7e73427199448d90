// The downloads and settings buttons of the title bar, highlighted while their view is shown;
// the downloads button counts every entry of the queue.
import { useTranslation } from 'react-i18next';
import { findGame } from '../../catalog/catalog';
import { useStore, useStoreSelection } from '../../store/StoreProvider';
import type { View } from '../../store/types';
import { Icon, type IconName } from '../../ui/icons';
import { badge } from '../../ui/patterns';

function ShortcutButton({ view, icon, count = 0 }: { view: View; icon: IconName; count?: number }) {
  const { t } = useTranslation();
  const { route, go } = useStore();
  const Glyph = Icon[icon];
  const label = t(`nav.${view}`);
  const shown = route.view === view;
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-current={shown ? 'page' : undefined}
      onClick={() => go({ view })}
      className={`relative flex size-9 items-center justify-center rounded-lg transition-colors ${
        shown ? 'bg-white/12 text-white' : 'text-white/60 hover:bg-white/8 hover:text-white'
      }`}
    >
      <Glyph className="size-[18px]" />
      {count > 0 && <span className={`absolute -top-0.5 -right-0.5 size-4 ${badge.counter}`}>{count}</span>}
    </button>
  );
}

/** Running, paused and waiting entries alike; entries whose game the catalogue lacks are passed over. */
export function DownloadsButton() {
  const count = useStoreSelection(({ downloads, catalog }) => downloads.filter((entry) => findGame(catalog, entry.slug)).length);
  return <ShortcutButton view="downloads" icon="download" count={count} />;
}

export function SettingsButton() {
  return <ShortcutButton view="settings" icon="settings" />;
}
