// The signed-in account's trigger and its pop-up: the name and address above the menu, which the
// name labels. The pop-up stays in the page, invisible while shut; the menu takes the keys of a
// menu (`useMenu`), and each choice shuts it with the focus back on the trigger. What the menu
// holds besides its items stands in a group with its item, named by its own text: the unconfirmed
// address with the resend link, the balance with the top-up (disabled, an item skipped by the arrows).
// Opened from the keyboard, the menu starts on "Bibliothèque", past the resend link: a second Enter
// meant for the trigger opens a view rather than sending an e-mail.
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { openInBrowser } from '../bridge/browser';
import { storeWebBase } from '../bridge/sites';
import { formatPrice } from '../lib/format';
import { useStore } from '../store/StoreProvider';
import type { User } from '../store/types';
import { Avatar } from '../ui/Avatar';
import { Icon, type IconName } from '../ui/icons';
import { surface } from '../ui/patterns';
import { useMenu } from '../ui/useMenu';
import { resendNotice } from './resend';
import { UnverifiedNotice } from './UnverifiedNotice';
import type { AccountMenuState } from './useAccountMenuState';

/** The public profile page of a user name, the name encoded as one path segment. */
export const profilePage = (username: string) => `${storeWebBase}/fr/pc/joueur/${encodeURIComponent(username)}`;
const accountSettingsPage = `${storeWebBase}/fr/pc/compte/parametres`;

interface MenuItemProps {
  icon: IconName;
  label: string;
  onSelect(): void;
  /** The item the focus starts on when the menu opens from the keyboard. */
  start?: boolean;
}

function MenuItem({ icon, label, onSelect, start = false }: MenuItemProps) {
  const Glyph = Icon[icon];
  return (
    <button
      type="button"
      role="menuitem"
      tabIndex={-1}
      data-menu-start={start || undefined}
      onClick={onSelect}
      className="flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left text-sm transition-colors hover:bg-white/6 focus-visible:bg-white/6"
    >
      <Glyph className="size-4 shrink-0 text-muted" />
      {label}
    </button>
  );
}

/** The item (`data-item`) of the account's button, signed in or not. */
export const accountItem = 'account';

export function AccountPopover({ user, menu }: { user: User; menu: AccountMenuState }) {
  const { t } = useTranslation();
  const { go, signOut } = useStore();
  const { open, setOpen } = menu;
  const keys = useMenu(open, setOpen);
  const balance = formatPrice(user.balance_mga);
  const nameId = useId();
  const balanceId = useId();
  const choose = (action: () => void) => () => {
    keys.close();
    action();
  };
  // A link sent replaces the resend link: the focus it held goes on to the start item.
  const resend = () => {
    const focused = document.activeElement;
    const focusInMenu = keys.menu.current?.contains(focused) ?? false;
    const ring = focused?.matches(':focus-visible') ?? false;
    void menu.resend(user.id).then((sent) => {
      if (sent && focusInMenu) keys.focusStart(ring);
    });
  };

  return (
    <div ref={keys.own} className="relative">
      <button
        ref={keys.trigger}
        type="button"
        data-item={accountItem}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={keys.onTriggerClick}
        onKeyDown={keys.onTriggerKeyDown}
        className="flex items-center gap-2.5 rounded-lg py-1 pr-2 pl-1 transition-colors hover:bg-white/8"
      >
        <Avatar name={user.display_name} color={user.avatar} photo={user.avatar_url} className="size-8 rounded-md text-sm" />
        {/* Below 1280 px the avatar stands alone; the name and the balance stay the button's name. */}
        <span className="sr-only flex-col items-start leading-tight xl:not-sr-only xl:flex">
          <span className="max-w-[12ch] truncate text-sm font-bold">{user.display_name}</span>
          <span className="flex items-center gap-1 text-xs whitespace-nowrap text-muted">
            <Icon.wallet className="size-3" />
            {balance}
          </span>
        </span>
        <Icon.expand className={`size-4 text-muted transition-transform duration-200 ${open ? 'rotate-180' : ''}`} />
      </button>
      <div
        aria-hidden={!open}
        className={`absolute top-full right-0 z-30 mt-2 w-72 origin-top-right p-2 transition duration-150 ease-out ${surface.popover} ${
          open ? 'visible scale-100 opacity-100' : 'invisible scale-95 opacity-0'
        }`}
      >
        <div className="px-3 py-2">
          <p id={nameId} className="truncate font-semibold">
            {user.display_name}
          </p>
          <p className="truncate text-xs text-muted">{`@${user.username} · ${user.email}`}</p>
        </div>
        <div ref={keys.menu} role="menu" aria-labelledby={nameId} onKeyDown={keys.onMenuKeyDown}>
          {user.email_verified !== true && (
            <div className="px-1 pb-2">
              <UnverifiedNotice notice={resendNotice(menu.resent, user.id)} onResend={resend} />
            </div>
          )}
          <div role="group" aria-labelledby={balanceId} className="mx-1 mb-1 rounded-lg bg-white/4 p-3">
            <p id={balanceId} className="flex items-center gap-2 text-sm">
              <Icon.wallet className="size-4 text-muted" />
              {t('account.balance')}
              <span className="ml-auto font-bold whitespace-nowrap">{balance}</span>
            </p>
            <button
              type="button"
              role="menuitem"
              disabled
              className="mt-2 h-8 w-full cursor-not-allowed rounded-lg bg-white/6 text-xs font-semibold text-white/45"
            >
              {`${t('account.topup')} · ${t('account.soon')}`}
            </button>
          </div>
          <MenuItem start icon="library" label={t('nav.library')} onSelect={choose(() => go({ view: 'library' }))} />
          <MenuItem icon="profile" label={t('account.profile')} onSelect={choose(() => void openInBrowser(profilePage(user.username)))} />
          <MenuItem icon="external" label={t('account.manage')} onSelect={choose(() => void openInBrowser(accountSettingsPage))} />
          <div role="separator" className="my-1 h-px bg-white/10" />
          <MenuItem icon="signOut" label={t('account.logout')} onSelect={choose(() => void signOut())} />
        </div>
      </div>
    </div>
  );
}
