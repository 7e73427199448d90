// The sign-in dialog: Google sign-in, then sign-in or registration by e-mail. It stays mounted
// for the page's life and draws nothing while closed, so an error text and a sign-in under way
// are still there when it opens again. One busy flag covers the form and the Google button, which
// keep the focus meanwhile and take no press (`pressable`).
// While it is open the keyboard stays inside it, the e-mail field taking the focus for each
// mode; once closed, however it closes, the focus goes back to the control that had it before
// (the account's button once the sign-in replaced its sign-in button).
import { useLayoutEffect, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../i18n/errors';
import { useStore } from '../store/StoreProvider';
import { Icon } from '../ui/icons';
import { button, surface } from '../ui/patterns';
import { focusLost, focusedPlace, returnFocus } from '../ui/focusPlace';
import { useModalKeys } from '../ui/useModalKeys';
import { pressable } from '../ui/pressable';
import { AuthForm, type AuthFields } from './AuthForm';
import { GoogleMark } from './GoogleMark';

export function AuthDialog() {
  const { t } = useTranslation();
  const { authOpen: mode, signIn, signUp, signInGoogle, openAuth, closeAuth } = useStore();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const card = useRef<HTMLDivElement>(null);
  const open = mode !== null;
  useModalKeys(card, open);

  // Once closed, the focus goes back to the control that had it at the opening, or to its place.
  useLayoutEffect(() => {
    if (!open) return;
    const place = focusedPlace();
    return () => {
      if (place && focusLost(place)) returnFocus(place);
    };
  }, [open]);
  // The form is built anew for each mode.
  useLayoutEffect(() => {
    if (mode) card.current?.querySelector<HTMLInputElement>('input[name="email"]')?.focus();
  }, [mode]);

  // The store completes a successful sign-in (even after the dialog was closed); a failure is shown here.
  const attempt = async (action: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  if (!mode) return null;
  const register = mode === 'register';
  const submit = ({ email, password, name }: AuthFields) =>
    void attempt(() => (register ? signUp(email, password, name) : signIn(email, password)));
  // A press on the overlay moves no focus: when it closes the dialog, the engine would take the
  // focus from the opener the dialog just gave it back to, the overlay being gone from under the
  // pointer; while busy, the dialog stays open and the engine would drop the focus to the body.
  const pressOverlay = (event: MouseEvent) => {
    if (event.target !== event.currentTarget) return;
    event.preventDefault();
    if (!busy) closeAuth();
  };
  const switchMode = () => {
    setError(null);
    openAuth(register ? 'login' : 'register');
  };

  return (
    <div
      onMouseDown={pressOverlay}
      className={`fade-in fixed inset-0 z-40 flex items-center justify-center p-6 ${surface.overlay}`}
    >
      <div
        ref={card}
        role="dialog"
        aria-modal="true"
        aria-labelledby="auth-title"
        className={`pop-in relative flex w-full max-w-[440px] flex-col gap-5 p-8 ${surface.dialog}`}
      >
        <button
          type="button"
          aria-label={t('app.close')}
          onClick={closeAuth}
          className={`absolute top-4 right-4 flex size-9 items-center justify-center rounded-lg ${button.ghost}`}
        >
          <Icon.close className="size-[18px]" />
        </button>
        <div>
          <h2 id="auth-title" className="font-display text-2xl font-bold">
            {t(register ? 'account.registerTitle' : 'account.loginTitle')}
          </h2>
          <p className="mt-1 text-sm text-muted">{t('account.why')}</p>
        </div>
        <button
          type="button"
          {...pressable(() => void attempt(signInGoogle), { busy })}
          className={`flex h-12 items-center justify-center gap-3 rounded-xl font-semibold aria-disabled:opacity-60 ${button.white}`}
        >
          <GoogleMark />
          {t(busy ? 'account.googleWaiting' : 'account.google')}
        </button>
        <div className="flex items-center gap-3 text-xs text-muted">
          <span className="h-px flex-1 bg-white/10" />
          {t('account.or')}
          <span className="h-px flex-1 bg-white/10" />
        </div>
        <AuthForm key={mode} mode={mode} busy={busy} error={error} onSubmit={submit} />
        <button type="button" onClick={switchMode} className="text-sm font-semibold text-muted hover:text-foreground">
          {t(register ? 'account.toLogin' : 'account.toRegister')}
        </button>
      </div>
    </div>
  );
}
