// The invitation box: the link that makes whoever opens it a friend, asked for on opening while
// none is known, copied or replaced by a new one.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { friendsErrorText } from '../../friends/errors';
import { friendsRequests } from '../../friends/friendsApi';
import { invitationLink } from '../../friends/links';
import { useStore } from '../../store/StoreProvider';
import { Icon } from '../../ui/icons';
import { button, buttonRadius } from '../../ui/patterns';
import { CopyLinkButton } from './CopyLinkButton';

const codeOf = (answer: unknown): string => {
  const code = (answer as { code?: unknown } | null)?.code;
  if (typeof code !== 'string') throw new Error('code illisible');
  return code;
};

export function InviteBox() {
  const { t } = useTranslation();
  const { toast } = useStore();
  const [open, setOpen] = useState(false);
  const [link, setLink] = useState<string | null>(null);

  const ask = (request: () => Promise<unknown>, then?: () => void) =>
    request()
      .then((answer) => {
        setLink(invitationLink(codeOf(answer)));
        then?.();
      })
      .catch((code: unknown) => toast(friendsErrorText(code), 'info'));

  const flip = () => {
    setOpen(!open);
    if (link === null) void ask(friendsRequests.invite);
  };

  return (
    <div className="rounded-xl border border-white/10">
      <button
        type="button"
        aria-expanded={open}
        onClick={flip}
        className="flex w-full items-center gap-2 px-3 py-2.5 text-left text-sm font-semibold"
      >
        <Icon.invite className="size-4 text-muted" />
        <span className="flex-1">{t('friends.invite')}</span>
        <Icon.expand className={`size-4 text-muted transition-transform ${open ? 'rotate-180' : ''}`} />
      </button>
      {open && (
        <div className="flex flex-col gap-3 px-3 pb-3">
          <p className="text-xs text-muted">{t('friends.inviteText')}</p>
          {link === null ? (
            <div aria-hidden="true" className="h-8 animate-pulse rounded-md bg-white/5" />
          ) : (
            <>
              <p title={link} className="truncate font-mono text-xs text-white/80">
                {link}
              </p>
              <div className="flex items-center gap-2">
                <CopyLinkButton text={link} label={t('friends.copy')} done={t('friends.copied')} />
                <button
                  type="button"
                  onClick={() =>
                    void ask(friendsRequests.newInvite, () => toast(t('friends.ok.invite'), 'success'))
                  }
                  className={`h-8 px-3 text-xs font-semibold ${buttonRadius.small} ${button.ghost}`}
                >
                  {t('friends.resetInvite')}
                </button>
              </div>
            </>
          )}
        </div>
      )}
    </div>
  );
}
