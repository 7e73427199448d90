// A friend's menu: profile, or remove and block, each confirmed in a second step. It takes the
// keys of a menu (`useMenu`); a change of step puts the focus on the new step's start: the first
// item, or in the confirmation step "Retour", the choice that changes nothing, so that a second
// Enter meant for "Retirer de mes amis" or "Bloquer" confirms nothing. A confirmation is given on
// purpose. The second click of a double click confirms nothing either: it may land on the step
// just shown. The confirmation step's menu is named by its question, so that a screen reader
// reaching "Retour" says what it goes back from.
import { useId, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { openPlayerProfile } from '../../friends/links';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, surface } from '../../ui/patterns';
import { useMenu } from '../../ui/useMenu';
import { pressable } from '../../ui/pressable';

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
  const questionId = useId();
  const menu = useMenu(open, setOpen, () => {
    setStep('first');
    setOpen(!open);
  });
  // A click that no pointer made comes from Enter or Space: the next step's focus shows its ring.
  const goTo = (next: Step) => (event: MouseEvent) => {
    setStep(next);
    menu.focusStart(event.detail === 0);
  };

  const confirm = () => {
    menu.close();
    if (step === 'block') onBlock();
    else onRemove();
  };

  return (
    <div ref={menu.own} className="relative">
      <button
        ref={menu.trigger}
        type="button"
        aria-label={`${t('friends.more')} : ${name}`}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={menu.onTriggerClick}
        onKeyDown={menu.onTriggerKeyDown}
        className={`flex size-7 items-center justify-center transition-opacity ${buttonRadius.small} ${button.ghost} ${
          open ? 'opacity-100' : 'opacity-0 group-hover:opacity-100 focus-visible:opacity-100'
        }`}
      >
        <Icon.more className="size-4" />
      </button>
      {open && (
        <div
          ref={menu.menu}
          role="menu"
          aria-labelledby={step === 'first' ? undefined : questionId}
          onKeyDown={menu.onMenuKeyDown}
          className={`pop-in absolute top-full right-0 z-30 mt-1 w-56 p-1 ${surface.smallPopover}`}
        >
          {step === 'first' ? (
            <>
              <button
                type="button"
                role="menuitem"
                tabIndex={-1}
                className={entry}
                onClick={() => {
                  menu.close();
                  void openPlayerProfile(username);
                }}
              >
                <Icon.profile className="size-4 text-muted" />
                {t('friends.profile')}
              </button>
              <div className="my-1 h-px bg-white/10" />
              <button type="button" role="menuitem" tabIndex={-1} className={entry} onClick={goTo('remove')}>
                <Icon.userRemove className="size-4 text-muted" />
                {t('friends.remove')}
              </button>
              <button
                type="button"
                role="menuitem"
                tabIndex={-1}
                className={`${entry} text-red-300`}
                onClick={goTo('block')}
              >
                <Icon.block className="size-4" />
                {t('friends.block')}
              </button>
            </>
          ) : (
            <div className="flex flex-col gap-2 p-2">
              <p id={questionId} className="text-sm">
                {t(step === 'block' ? 'friends.confirmBlock' : 'friends.confirmRemove', { name })}
              </p>
              <div className="flex gap-2">
                <button
                  type="button"
                  role="menuitem"
                  tabIndex={-1}
                  {...pressable(confirm, { item: true })}
                  className={`h-8 flex-1 text-xs font-semibold ${buttonRadius.small} ${
                    step === 'block' ? button.danger : button.accent
                  }`}
                >
                  {t('friends.confirm')}
                </button>
                <button
                  type="button"
                  role="menuitem"
                  tabIndex={-1}
                  data-menu-start
                  onClick={goTo('first')}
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
