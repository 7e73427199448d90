// The one button that moves a game along its life: acquire, install, follow the download, play.
// It only calls the store's actions; their failures reach the user as the store's toasts. It acts
// on its game (`item`): the second click of a double click, which may land on it once the first
// has changed it ("Désinstaller" beside it gone, "Jouer" become "Installer"), does nothing.
import { useTranslation } from 'react-i18next';
import { useStore } from '../store/StoreProvider';
import type { StoreValue } from '../store/createStore';
import type { GameActionKind, GameActionLook } from './gameAction';
import { Icon } from './icons';
import { button, progress } from './patterns';
import { pressable } from './pressable';
import { useGameActionState } from './useGameActionState';

const sizes = { md: 'h-11 px-5 text-sm', lg: 'h-13 px-7 text-base' } as const;

const looks: Record<GameActionLook, string> = {
  positive: button.positive,
  accent: button.accent,
  progress: 'bg-card text-foreground ring-1 ring-line transition-colors hover:ring-white/25',
  unavailable: button.unavailable,
};

function clickAction(kind: GameActionKind, slug: string, store: StoreValue, paySoonText: string): () => void {
  switch (kind) {
    case 'play':
      return () => void store.play(slug);
    case 'openDownloads':
      return () => store.go({ view: 'downloads' });
    case 'install':
      return () => store.install(slug);
    case 'get':
      return () => void store.get(slug);
    case 'paySoon':
      return () => store.toast(paySoonText, 'info');
    case 'none':
      return () => {};
  }
}

export function GameActionButton({ slug, size = 'md' }: { slug: string; size?: 'md' | 'lg' }) {
  const { t } = useTranslation();
  const store = useStore();
  const state = useGameActionState(slug);
  if (!state) return null;
  const Glyph = Icon[state.icon];
  const glyphSize = state.look === 'progress' ? 'size-4' : 'size-5';
  return (
    <button
      type="button"
      disabled={state.action === 'none'}
      title={state.tooltipKey && t(state.tooltipKey)}
      {...pressable(clickAction(state.action, slug, store, t('account.paySoon')), { item: true })}
      className={`relative inline-flex items-center justify-center gap-2 overflow-hidden rounded-xl font-bold ${sizes[size]} ${looks[state.look]}`}
    >
      {state.fill !== undefined && (
        <span aria-hidden="true" className={progress.actionButton.fill} style={{ width: `${state.fill}%` }} />
      )}
      <Glyph
        aria-hidden="true"
        className={`relative shrink-0 ${glyphSize} ${state.pulsing ? 'animate-pulse' : ''} ${state.icon === 'play' ? 'fill-current' : ''}`}
      />
      <span className="relative whitespace-nowrap">{t(state.labelKey, state.params)}</span>
    </button>
  );
}
