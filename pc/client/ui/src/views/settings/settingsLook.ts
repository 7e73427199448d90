// Classes shared by the controls of the settings view.
import { button } from '../../ui/patterns';

/** The quiet 40 px button of a settings row, at half opacity while disabled or busy. */
export const settingsButton = `inline-flex h-10 shrink-0 items-center gap-2 rounded-lg px-4 text-sm font-semibold disabled:opacity-50 aria-disabled:opacity-50 ${button.quiet}`;
