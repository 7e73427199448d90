// The store's toasts, bottom right above the download bar, the newest at the bottom. Mouse
// events pass through; each toast leaves when the store removes it.
import { useStore } from '../store/StoreProvider';
import type { ToastTone } from '../store/types';
import { Icon } from '../ui/icons';
import { surface } from '../ui/patterns';

const toneGlyph: Record<ToastTone, { Glyph: (typeof Icon)['success']; colour: string }> = {
  success: { Glyph: Icon.success, colour: 'text-accent-2' },
  info: { Glyph: Icon.info, colour: 'text-accent' },
};

export function ToastStack() {
  const { toasts } = useStore();
  return (
    <div aria-live="polite" className="pointer-events-none fixed right-6 bottom-16 z-50 flex flex-col gap-2">
      {toasts.map(({ id, text, tone }) => {
        const { Glyph, colour } = toneGlyph[tone];
        return (
          <div key={id} data-tone={tone} className={`toast-in flex items-center gap-3 px-4 py-3 text-sm font-medium ${surface.toast}`}>
            <Glyph aria-hidden="true" className={`size-5 shrink-0 ${colour}`} />
            <span>{text}</span>
          </div>
        );
      })}
    </div>
  );
}
