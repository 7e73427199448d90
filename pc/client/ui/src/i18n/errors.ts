// Error codes to French texts. Only the dictionary's own error keys are ever looked up: any
// other value (a shell refusal, an exception, a code we have no text for) gets the fallback.
import { fr } from './fr';
import { i18n } from './setup';

type ErrorGroup = 'errors' | 'friends.errors';
export type FallbackKey = `errors.${keyof typeof fr.errors}`;

const groups: Record<ErrorGroup, Record<string, string>> = {
  errors: fr.errors,
  'friends.errors': fr.friends.errors,
};

function asText(value: unknown): string | undefined {
  try {
    return String(value);
  } catch {
    return undefined; // e.g. an object without a text form
  }
}

/** The text of the first group that has the code, else the fallback's text. */
export function codeText(value: unknown, tried: readonly ErrorGroup[], fallback: FallbackKey): string {
  const code = asText(value);
  if (code !== undefined) {
    for (const group of tried) {
      if (Object.hasOwn(groups[group], code)) return i18n.t(`${group}.${code}`);
    }
  }
  return i18n.t(fallback);
}

/** The text for a failure value: "errors." + code, else the general text. */
export function errorText(value: unknown): string {
  return codeText(value, ['errors'], 'errors.unknown');
}
