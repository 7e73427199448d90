// What the unconfirmed-address notice shows after a resend of the confirmation link. A success
// replaces the link for good, for the user it was sent to; a failure shows its text and keeps
// the link, so the user can try again. Another user sees the link alone.
import { invoke } from '../bridge/native';
import { errorText } from '../i18n/errors';
import { i18n } from '../i18n/setup';

export interface ResendOutcome {
  userId: string;
  text: string;
  sent: boolean;
}

export interface ResendNotice {
  text: string | null;
  showLink: boolean;
}

export function resendNotice(outcome: ResendOutcome | null, userId: string): ResendNotice {
  if (!outcome || outcome.userId !== userId) return { text: null, showLink: true };
  return { text: outcome.text, showLink: !outcome.sent };
}

/** Asks for a new confirmation link for `userId`; never rejects. */
export async function resendConfirmation(userId: string): Promise<ResendOutcome> {
  try {
    await invoke('account_resend_verification');
    return { userId, text: i18n.t('account.resent'), sent: true };
  } catch (failure) {
    return { userId, text: errorText(failure), sent: false };
  }
}
