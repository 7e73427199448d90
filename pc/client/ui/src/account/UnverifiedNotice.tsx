// The notice of an unconfirmed e-mail address in the account menu, with the resend link: a group
// of the menu, named by the notice's first line.
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../ui/icons';
import type { ResendNotice } from './resend';

export function UnverifiedNotice({ notice, onResend }: { notice: ResendNotice; onResend(): void }) {
  const { t } = useTranslation();
  const titleId = useId();
  return (
    <div role="group" aria-labelledby={titleId} className="rounded-lg border border-gold/30 bg-gold/10 p-3 text-xs">
      <p id={titleId} className="flex items-center gap-2 font-semibold text-gold">
        <Icon.unverified className="size-4 shrink-0" />
        {t('account.unverified')}
      </p>
      {notice.text && <p className="mt-1.5 text-white/80">{notice.text}</p>}
      {notice.showLink && (
        <button type="button" role="menuitem" tabIndex={-1} onClick={onResend} className="mt-1.5 font-semibold text-white underline">
          {t('account.resend')}
        </button>
      )}
    </div>
  );
}
