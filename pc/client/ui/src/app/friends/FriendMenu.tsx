// A friend's menu: profile, or remove and block, each confirmed in a second step.
import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { openPlayerProfile } from '../../friends/links';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, surface } from '../../ui/patterns';
import { useDismiss } from '../../ui/useDismiss';

export interface FriendMenuProps {
  name: string;
  username: string;
  onRemove: () => void;
  onBlock: () => void;
}

type Step = 'first' | 'remove' | 'block';

const entry = 'flex w-full items-center gap-2.5 rounded-md px-2.5 py-2 text-left text-sm transition-colors hover:bg-white/7';

export function FriendMenu({ name, username, onRemove, onBlock }: FriendMenuProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [step, setStep] = useState<Step>('first');
  const own = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useDismiss(own, open, close);

  const confirm = () => {
    setOpen(false);
    if (step === 'block') onBlock();
    else onRemove();
  };

  return (
    <div ref={own} className="relative">
      <button
        type="button"
        aria-label={`${t('friends.more')} : ${name}`}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => {
          setStep('first');
          setOpen(!open);
        }}
        className={`flex size-7 items-center justify-center transition-opacity ${buttonRadius.small} ${button.ghost} ${
          open ? 'opacity-100' : 'opacity-0 group-hover:opacity-100 focus-visible:opacity-100'
        }`}
      >
        <Icon.more className="size-4" />
      </button>
      {open && (
        <div role="menu" className={`pop-in absolute top-full right-0 z-30 mt-1 w-56 p-1 ${surface.smallPopover}`}>
          {step === 'first' ? (
            <>
              <button
                type="button"
                role="menuitem"
                className={entry}
                onClick={() => {
                  setOpen(false);
                  void openPlayerProfile(username);
                }}
              >
                <Icon.profile className="size-4 text-muted" />
                {t('friends.profile')}
              </button>
              <div className="my-1 h-px bg-white/10" />
              <button type="button" role="menuitem" className={entry} onClick={() => setStep('remove')}>
                <Icon.userRemove className="size-4 text-muted" />
                {t('friends.remove')}
              </button>
              <button type="button" role="menuitem" className={`${entry} text-red-300`} onClick={() => setStep('block')}>
                <Icon.block className="size-4" />
                {t('friends.block')}
              </button>
            </>
          ) : (
            <div className="flex flex-col gap-2 p-2">
              <p className="text-sm">
                {t(step === 'block' ? 'friends.confirmBlock' : 'friends.confirmRemove', { name })}
              </p>
              <div className="flex gap-2">
                <button
                  type="button"
                  role="menuitem"
                  onClick={confirm}
                  className={`h-8 flex-1 text-xs font-semibold ${buttonRadius.small} ${
                    step === 'block' ? button.danger : button.accent
                  }`}
                >
                  {t('friends.confirm')}
                </button>
                <button
                  type="button"
                  role="menuitem"
                  onClick={() => setStep('first')}
                  className={`h-8 flex-1 text-xs font-semibold ${buttonRadius.small} ${button.outlined}`}
                >
                  {t('friends.back')}
                </button>
              </div>
            </div>
          )}
        </div>
      )}
    </div>
  );
}
