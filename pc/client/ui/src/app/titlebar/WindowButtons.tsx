// Minimize, maximize or restore, and close, at the right end of the title bar. Outside the
// shell they do nothing; a refused command is not reported.
import { useTranslation } from 'react-i18next';
import { isInShell } from '../../bridge/native';
import { closeWindow, minimizeWindow, toggleMaximizeWindow } from '../../bridge/window';
import { Icon } from '../../ui/icons';
import { button } from '../../ui/patterns';
import { useMaximized } from './useMaximized';

const send = (command: () => Promise<unknown>) => () => {
  if (isInShell()) command().catch(() => {});
};

const windowButton = `window-button flex h-full w-12 items-center justify-center ${button.ghost}`;

export function WindowButtons() {
  const { t } = useTranslation();
  const maximized = useMaximized();
  return (
    <div className="flex h-full shrink-0 border-l border-white/6">
      <button type="button" aria-label={t('app.minimize')} className={windowButton} onClick={send(minimizeWindow)}>
        <Icon.minimize className="size-4" />
      </button>
      <button type="button" aria-label={t('app.maximize')} className={windowButton} onClick={send(toggleMaximizeWindow)}>
        {maximized ? (
          <Icon.overlap data-icon="restore" className="size-3.5 -scale-x-100" />
        ) : (
          <Icon.maximize data-icon="maximize" className="size-3.5" />
        )}
      </button>
      <button
        type="button"
        aria-label={t('app.close')}
        className={`${windowButton} hover:bg-[#e81123] hover:text-white`}
        onClick={send(closeWindow)}
      >
        <Icon.close className="size-4" />
      </button>
    </div>
  );
}
