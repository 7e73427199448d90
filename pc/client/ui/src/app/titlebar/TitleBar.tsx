// The page's own title bar: back, logo, tabs, search, shortcuts, the account widgets and the
// window buttons. The header and the spacer after the tabs are drag regions: the shell's drag
// script moves the window from them and maximizes or restores it on a double click.
import { useTranslation } from 'react-i18next';
import { AccountMenu } from '../../account/AccountMenu';
import { HeaderSearch } from '../../search/HeaderSearch';
import { useStore } from '../../store/StoreProvider';
import { FriendsToggle } from '../friends/FriendsToggle';
import { NotificationsBell } from '../notifications/NotificationsBell';
import { Icon } from '../../ui/icons';
import { surface } from '../../ui/patterns';
import { AppLogo } from './AppLogo';
import { NavTabs } from './NavTabs';
import { DownloadsButton, SettingsButton } from './ShortcutButtons';
import { WindowButtons } from './WindowButtons';

export function TitleBar() {
  const { t } = useTranslation();
  const { back, canGoBack, go, user } = useStore();
  return (
    <header
      data-zumi-drag-region=""
      className={`relative z-20 flex h-14 shrink-0 items-center border-b border-white/6 pl-3 ${surface.bar}`}
    >
      <button
        type="button"
        aria-label={t('app.back')}
        disabled={!canGoBack}
        onClick={back}
        className="flex size-9 items-center justify-center rounded-lg text-white/70 transition-colors hover:bg-white/10 hover:text-white disabled:pointer-events-none disabled:opacity-25"
      >
        <Icon.back className="size-[18px]" />
      </button>
      <button type="button" onClick={() => go({ view: 'home' })} className="mr-4 ml-2 rounded-lg">
        <AppLogo name={t('app.name')} />
      </button>
      <NavTabs />
      <div data-zumi-drag-region="" className="h-full min-w-4 flex-1" />
      <div className="flex items-center gap-1.5 pr-3">
        <HeaderSearch />
        <DownloadsButton />
        <SettingsButton />
        {user && (
          <>
            <FriendsToggle />
            <NotificationsBell key={user.id} />
          </>
        )}
        <AccountMenu />
      </div>
      <WindowButtons />
    </header>
  );
}
