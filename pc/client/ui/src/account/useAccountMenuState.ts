// The account menu's own state: whether it is open and the outcome of the last resend.
import { useState } from 'react';
import { resendConfirmation, type ResendOutcome } from './resend';

export interface AccountMenuState {
  open: boolean;
  setOpen(open: boolean): void;
  resent: ResendOutcome | null;
  resend(userId: string): void;
}

export function useAccountMenuState(): AccountMenuState {
  const [open, setOpen] = useState(false);
  const [resent, setResent] = useState<ResendOutcome | null>(null);
  const resend = (userId: string) => void resendConfirmation(userId).then(setResent);
  return { open, setOpen, resent, resend };
}
