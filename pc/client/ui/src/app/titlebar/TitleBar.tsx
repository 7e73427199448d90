// The page's own title bar: back, logo, tabs, search, shortcuts, the account widgets and the
// window buttons. The header and the spacer after the tabs are drag regions: the shell's drag
// script moves the window from them and maximizes or restores it on a double click.
// Everything stays on one line from the window's minimum width up: when space is short, the
// spacer gives its width first, then the search box's field (its shortcut hint stays); below the
// default width the logo shows its mark alone and the tabs and buttons draw closer, and below
// 1280 px the account button shows its avatar alone.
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
        className="flex size-9 shrink-0 items-center justify-center rounded-lg text-white/70 transition-colors hover:bg-white/10 hover:text-white disabled:pointer-events-none disabled:opacity-25"
      >
        <Icon.back className="size-[18px]" />
      </button>
      <button type="button" aria-label={t('app.name')} onClick={() => go({ view: 'home' })} className="mx-2 shrink-0 rounded-lg min-[90rem]:mr-4">
        <AppLogo name={t('app.name')} />
      </button>
      <NavTabs />
      <div data-zumi-drag-region="" className="h-full flex-1" />
      <div className="flex min-w-0 items-center gap-1.5 pr-3">
        <HeaderSearch />
        <div className="flex shrink-0 items-center gap-1 min-[90rem]:gap-1.5">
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
      </div>
      <WindowButtons />
    </header>
  );
}
