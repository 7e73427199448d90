// Commands on the page's own window, for the title bar. Outside the shell every call rejects.
import { invoke, listen, type Unlisten } from './native';
import { shellChannel } from './transport';

/** The shell's event, sent to one window, when that window's size changed. */
export const WINDOW_RESIZED_EVENT = 'zumi://resize';

type WindowCommand = 'minimize' | 'toggle_maximize' | 'close' | 'is_maximized';

async function windowCommand<N extends WindowCommand>(name: N) {
  return invoke(`plugin:window|${name}`, { label: shellChannel().windowLabel });
}

export const minimizeWindow = (): Promise<null> => windowCommand('minimize');
export const toggleMaximizeWindow = (): Promise<null> => windowCommand('toggle_maximize');
export const closeWindow = (): Promise<null> => windowCommand('close');
export const isWindowMaximized = (): Promise<boolean> => windowCommand('is_maximized');

/** Calls `onResize` after every size change of the page's own window. */
export async function onWindowResized(onResize: () => void): Promise<Unlisten> {
  return listen(WINDOW_RESIZED_EVENT, () => onResize(), {
    kind: 'Window',
    label: shellChannel().windowLabel,
  });
}
