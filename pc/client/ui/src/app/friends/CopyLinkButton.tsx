// Copies a text to the clipboard; on success it says so for 2 seconds.
import { useEffect, useState } from 'react';
import { useFriends } from '../../friends/FriendsProvider';
import { Icon } from '../../ui/icons';
import { button, buttonRadius } from '../../ui/patterns';

export const copiedShownMs = 2000;

export function CopyLinkButton({ text, label, done }: { text: string; label: string; done: string }) {
  const { timers } = useFriends();
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = timers.setTimeout(() => setCopied(false), copiedShownMs);
    return () => timers.clearTimeout(timer);
  }, [copied, timers]);
  const copy = () =>
    Promise.resolve()
      .then(() => navigator.clipboard.writeText(text))
      .then(
      () => setCopied(true),
      () => {},
    );
  const Glyph = copied ? Icon.check : Icon.overlap;
  return (
    <button
      type="button"
      onClick={() => void copy()}
      className={`flex h-8 items-center gap-1.5 px-3 text-xs font-semibold ${buttonRadius.small} ${button.accent}`}
    >
      <Glyph aria-hidden="true" className="size-3.5" />
      {copied ? done : label}
    </button>
  );
}
