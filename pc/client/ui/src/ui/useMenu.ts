// The keys and the focus of a menu button and its menu (role "menu"). Enter, Space or the Down
// arrow on the trigger open the menu with the focus on its start item (below); in the menu the Up and
// Down arrows move between the items (round the ends), Home and End go to the first and the last,
// Tab shuts the menu and goes on from the trigger, and Escape or a press outside shuts it. Every
// shutting gives the focus back to the trigger when it was in the menu. The items stay out of the
// Tab order: the arrows reach them. The focus starts on the first item, unless the menu marks
// another (`data-menu-start`): a confirmation step starts on the choice that changes nothing, the
// account menu past its resend link, so that a second Enter meant for the previous step or the
// trigger confirms or sends nothing. A focus the keyboard moved shows its ring, asked for outright
// (`focusVisible`): the engine drew none on the start item of a menu or step opened by Enter.
import { useCallback, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import type { FocusShown } from './focusPlace';
import { useDismiss } from './useDismiss';

export interface Menu {
  /** The trigger and the menu together: a press outside it shuts the menu. */
  own: React.RefObject<HTMLDivElement | null>;
  trigger: React.RefObject<HTMLButtonElement | null>;
  menu: React.RefObject<HTMLDivElement | null>;
  /** Opens or shuts, as a click on the trigger does; from the keyboard, into the start item. */
  onTriggerClick(event: MouseEvent): void;
  onTriggerKeyDown(event: KeyboardEvent): void;
  onMenuKeyDown(event: KeyboardEvent): void;
  /** Shuts the menu, the focus back on the trigger when it was inside. */
  close(): void;
  /**
   * Puts the focus, once the menu shows its next content, on its item marked `data-menu-start`,
   * else its first; with its ring when `ring` (the keyboard moved it).
   */
  focusStart(ring: boolean): void;
}

const itemSelector = '[role="menuitem"]:not(:disabled)';
const startSelector = `${itemSelector}[data-menu-start]`;

/** `open` and `setOpen` are the menu's own state; `toggle` opens or shuts it as the trigger does. */
export function useMenu(open: boolean, setOpen: (open: boolean) => void, toggle: () => void = () => setOpen(!open)): Menu {
  const own = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const [focusRequest, setFocusRequest] = useState({ count: 0, ring: false });

  const shut = useCallback(() => setOpen(false), [setOpen]);
  const close = useDismiss(own, trigger, open, shut);

  useLayoutEffect(() => {
    if (focusRequest.count === 0) return;
    const items = menu.current;
    const start = items?.querySelector<HTMLElement>(startSelector) ?? items?.querySelector<HTMLElement>(itemSelector);
    start?.focus({ focusVisible: focusRequest.ring } as FocusShown);
  }, [focusRequest]);
  const focusStart = (ring: boolean) => setFocusRequest(({ count }) => ({ count: count + 1, ring }));

  const onTriggerClick = (event: MouseEvent) => {
    // A click that no pointer made comes from Enter or Space.
    if (!open && event.detail === 0) focusStart(true);
    toggle();
  };

  const onTriggerKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'ArrowDown') return;
    event.preventDefault();
    if (!open) toggle();
    focusStart(true);
  };

  const onMenuKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Tab') {
      close();
      return;
    }
    const items = [...(menu.current?.querySelectorAll<HTMLElement>(itemSelector) ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    const next = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at <= 0 ? items.length : at) - 1,
      Home: 0,
      End: items.length - 1,
    }[event.key];
    if (next === undefined || items.length === 0) return;
    event.preventDefault();
    items[next]?.focus({ focusVisible: true } as FocusShown);
  };

  return { own, trigger, menu, onTriggerClick, onTriggerKeyDown, onMenuKeyDown, close, focusStart };
}
