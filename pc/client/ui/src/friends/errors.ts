import { codeText } from '../i18n/errors';

/** The panel's own text for a code, else the general one, else the unknown-error text. */
export const friendsErrorText = (code: unknown) => codeText(code, ['friends.errors', 'errors'], 'errors.unknown');
