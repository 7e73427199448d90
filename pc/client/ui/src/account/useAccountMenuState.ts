// The account menu's own state: whether it is open and the outcome of the last resend.
import { useState } from 'react';
import { resendConfirmation, type ResendOutcome } from './resend';

export interface AccountMenuState {
  open: boolean;
  setOpen(open: boolean): void;
  resent: ResendOutcome | null;
  /** Asks for a new link; resolves, once its outcome is set for drawing, to whether it was sent. */
  resend(userId: string): Promise<boolean>;
}

export function useAccountMenuState(): AccountMenuState {
  const [open, setOpen] = useState(false);
  const [resent, setResent] = useState<ResendOutcome | null>(null);
  const resend = (userId: string) =>
    resendConfirmation(userId).then((outcome) => {
      setResent(outcome);
      return outcome.sent;
    });
  return { open, setOpen, resent, resend };
}
