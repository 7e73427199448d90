// The account's place in the title bar: a sign-in button while nobody is signed in; otherwise
// the avatar, name and balance, opening the account menu. The menu's state lives as long as
// the page. A sign-out that takes the account button away with the focus gives the focus to the
// sign-in button in its place.
import { useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from '../store/StoreProvider';
import { focusOnBody } from '../ui/focusPlace';
import { Icon } from '../ui/icons';
import { button } from '../ui/patterns';
import { AccountPopover } from './AccountPopover';
import { useAccountMenuState } from './useAccountMenuState';

export function AccountMenu() {
  const { t } = useTranslation();
  const { user, openAuth } = useStore();
  const menu = useAccountMenuState();
  const signInButton = useRef<HTMLButtonElement>(null);
  const signedIn = useRef(false);
  useLayoutEffect(() => {
    if (!user && signedIn.current && focusOnBody()) signInButton.current?.focus();
    signedIn.current = user !== null;
  }, [user]);
  if (!user) {
    return (
      <button
        ref={signInButton}
        type="button"
        onClick={() => openAuth('login')}
        className={`flex h-9 items-center gap-2 rounded-lg px-4 text-sm font-semibold ${button.accent}`}
      >
        <Icon.signIn className="size-4" />
        {t('account.login')}
      </button>
    );
  }
  return <AccountPopover user={user} menu={menu} />;
}
