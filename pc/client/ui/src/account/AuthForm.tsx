// The e-mail form of the sign-in dialog, built anew for each mode so that a switch empties it.
// The browser's own constraint validation is the only check before sending. The dialog puts the
// focus on the e-mail field.
import type { FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { openInBrowser } from '../bridge/browser';
import { storeWebBase } from '../bridge/sites';
import type { AuthMode } from '../store/types';
import { Icon } from '../ui/icons';
import { button, field } from '../ui/patterns';
import { whileBusy } from '../ui/pressable';

export interface AuthFields {
  email: string;
  password: string;
  /** Register mode only; the empty text when left empty. */
  name: string;
}

interface AuthFormProps {
  mode: AuthMode;
  busy: boolean;
  error: string | null;
  onSubmit(fields: AuthFields): void;
}

const forgottenPasswordPage = `${storeWebBase}/fr/mot-de-passe-oublie`;

function Field({ label, hint, children }: { label: string; hint?: string; children: React.ReactNode }) {
  return (
    <label className="flex flex-col gap-1.5 text-sm font-semibold">
      {label}
      {children}
      {hint && <span className="text-xs font-normal text-muted">{hint}</span>}
    </label>
  );
}

export function AuthForm({ mode, busy, error, onSubmit }: AuthFormProps) {
  const { t } = useTranslation();
  const register = mode === 'register';
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    // Busy, the form sends nothing; Enter in a field lands here too, and the button, marked busy,
    // takes no press.
    if (busy) return;
    const data = new FormData(event.currentTarget);
    const text = (name: string) => String(data.get(name) ?? '');
    onSubmit({ email: text('email'), password: text('password'), name: text('name') });
  };
  const input = `${field.dialog} w-full font-normal outline-none`;
  return (
    <form onSubmit={submit} className="flex flex-col gap-4">
      {register && (
        <Field label={t('account.name')}>
          <input name="name" maxLength={40} autoComplete="nickname" className={input} />
        </Field>
      )}
      <Field label={t('account.email')}>
        <input name="email" type="email" required autoComplete="email" className={input} />
      </Field>
      <div className="flex flex-col gap-1.5">
        <Field label={t('account.password')} hint={register ? t('account.passwordHint') : undefined}>
          <input
            name="password"
            type="password"
            required
            minLength={register ? 8 : undefined}
            autoComplete={register ? 'new-password' : 'current-password'}
            className={input}
          />
        </Field>
        {!register && (
          <button
            type="button"
            onClick={() => void openInBrowser(forgottenPasswordPage)}
            className="self-end text-sm font-semibold text-accent hover:underline"
          >
            {t('account.forgot')}
          </button>
        )}
      </div>
      {error && (
        <div role="alert" className="rounded-xl border border-accent/40 bg-accent/10 px-4 py-3 text-sm">
          {error}
        </div>
      )}
      <button
        type="submit"
        {...whileBusy(busy)}
        className={`flex h-12 items-center justify-center gap-2 rounded-xl font-bold aria-disabled:opacity-60 ${button.accent}`}
      >
        {register ? <Icon.userAdd className="size-[18px]" /> : <Icon.signIn className="size-[18px]" />}
        {t(register ? 'account.submitRegister' : 'account.submitLogin')}
      </button>
    </form>
  );
}
