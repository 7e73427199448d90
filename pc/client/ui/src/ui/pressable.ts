// How a control that runs a command takes presses. While its command is under way it stays
// focusable and keeps the focus: it is not `disabled` but `aria-disabled` and `aria-busy` (the
// busy look goes with `aria-disabled:`), and it ignores presses and keys, the Tab key and Escape
// aside, until the command ends. A control that acts on an item (`item`: a game's card, row or
// page, a row of a list) also ignores the second click of a double click: the first may have
// taken the control or its whole item away, and what the pointer is on now is another control of
// the item, or the next item's, which the user never meant to press.
import type { KeyboardEvent, MouseEvent } from 'react';

export interface PressOptions {
  /** The control's command, or another command of its item, is under way. */
  busy?: boolean;
  /** The control acts on an item: a game, a row of a list. */
  item?: boolean;
}

/** The keys a busy control lets through: moving on, and shutting what holds it. */
const passing = new Set(['Tab', 'Escape']);

const hold = (event: { preventDefault(): void }) => event.preventDefault();

/** A click that must do nothing: on a busy control, or the second click on an item's control. */
const ignoredClick = (event: MouseEvent, { busy = false, item = false }: PressOptions) =>
  busy || (item && event.detail > 1);

/** The properties of a control whose command is under way while `busy`: marked, and holding presses and keys. */
export function whileBusy(busy: boolean) {
  return {
    'aria-disabled': busy || undefined,
    'aria-busy': busy || undefined,
    ...(busy && {
      onMouseDown: hold,
      onKeyDown: (event: KeyboardEvent) => {
        if (!passing.has(event.key)) hold(event);
      },
    }),
  };
}

/** The properties that make a control take presses as the options say; `onPress` runs for the others. */
export function pressable<E extends HTMLElement>(onPress: (event: MouseEvent<E>) => void, options: PressOptions = {}) {
  return {
    ...whileBusy(options.busy ?? false),
    onClick: (event: MouseEvent<E>) => {
      if (ignoredClick(event, options)) hold(event);
      else onPress(event);
    },
  };
}
