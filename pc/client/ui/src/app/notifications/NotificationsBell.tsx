// The notifications bell of the title bar: the unread badge and, under it, the panel with the
// newest notifications. Whatever shuts the panel (a notification pressed, Escape, a press
// outside) gives the focus back to the bell when it was in the panel.
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../ui/icons';
import { badge, button, buttonRadius, surface } from '../../ui/patterns';
import { useDismiss } from '../../ui/useDismiss';
import { NotificationRow } from './NotificationRow';
import { useBell } from '../../notifications/useBell';

/** The badge's text: the count, "99+" above 99, nothing at 0. */
export const unreadBadge = (unread: number) => (unread > 99 ? '99+' : unread > 0 ? String(unread) : '');

export function NotificationsBell() {
  const { t } = useTranslation();
  const bell = useBell();
  const own = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const close = useDismiss(own, trigger, bell.open, bell.close);
  const count = unreadBadge(bell.unread);
  return (
    <div ref={own} className="relative">
      <button
        ref={trigger}
        type="button"
        title={t('notes.title')}
        aria-label={t('notes.title')}
        aria-haspopup="dialog"
        aria-expanded={bell.open}
        onClick={bell.toggle}
        className={`relative flex size-9 items-center justify-center ${buttonRadius.medium} ${
          bell.open ? 'bg-white/12 text-white' : 'text-white/60 hover:bg-white/8 hover:text-white'
        } transition-colors`}
      >
        <Icon.bell className="size-[18px]" />
        {count && <span className={`absolute -top-0.5 -right-0.5 h-4 min-w-4 px-1 ${badge.counter}`}>{count}</span>}
      </button>
      {bell.open && (
        <div
          role="dialog"
          aria-label={t('notes.title')}
          className={`pop-in absolute top-full right-0 z-40 mt-2 w-96 overflow-hidden ${surface.popover}`}
        >
          <div className="flex items-center justify-between gap-3 border-b border-white/6 px-4 py-3">
            <h2 className="font-semibold">{t('notes.title')}</h2>
            {bell.unread > 0 && (
              <button
                type="button"
                onClick={bell.markAll}
                className={`flex items-center gap-1.5 px-2 py-1 text-xs font-semibold ${buttonRadius.small} ${button.ghost}`}
              >
                <Icon.checkAll className="size-3.5" />
                {t('notes.markAll')}
              </button>
            )}
          </div>
          <div className="scroll-area max-h-[60vh] p-2">
            {bell.items === null && !bell.failed ? (
              <div aria-hidden="true" className="flex flex-col gap-2">
                {[0, 1, 2].map((row) => (
                  <div key={row} className="h-12 animate-pulse rounded-lg bg-white/5" />
                ))}
              </div>
            ) : !bell.items || bell.items.length === 0 ? (
              <p className="px-3 py-8 text-center text-sm text-muted">{t('notes.empty')}</p>
            ) : (
              bell.items.map((item) => (
                <NotificationRow
                  key={item.id}
                  item={item}
                  onPress={() => {
                    close();
                    bell.press(item);
                  }}
                />
              ))
            )}
          </div>
        </div>
      )}
    </div>
  );
}
