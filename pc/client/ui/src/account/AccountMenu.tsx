// The account's place in the title bar: a sign-in button while nobody is signed in; otherwise
// the avatar, name and balance, opening the account menu. The menu's state lives as long as
// the page. Both buttons are the one item `accountItem`, so that a focus on the sign-in button
// stays on the account's button once the sign-in replaced it.
import { useTranslation } from 'react-i18next';
import { useStore } from '../store/StoreProvider';
import { Icon } from '../ui/icons';
import { button } from '../ui/patterns';
import { AccountPopover, accountItem } from './AccountPopover';
import { useAccountMenuState } from './useAccountMenuState';

export function AccountMenu() {
  const { t } = useTranslation();
  const { user, openAuth } = useStore();
  const menu = useAccountMenuState();
  if (!user) {
    return (
      <button
        type="button"
        data-item={accountItem}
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
