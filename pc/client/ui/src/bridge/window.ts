// Commands on the page's own window, for the title bar.
import { invoke, listen, type Unlisten } from './native';
import { shellChannel } from './transport';

/** The shell's event, sent to one window, when that window's size changed. */
export const WINDOW_RESIZED_EVENT = 'zumi://resize';

function windowCommand<T = null>(name: string): Promise<T> {
  return invoke<T>(`plugin:window|${name}`, { label: shellChannel().windowLabel });
}

export const minimizeWindow = (): Promise<null> => windowCommand('minimize');
export const toggleMaximizeWindow = (): Promise<null> => windowCommand('toggle_maximize');
export const closeWindow = (): Promise<null> => windowCommand('close');
export const isWindowMaximized = (): Promise<boolean> => windowCommand<boolean>('is_maximized');

/** Calls `onResize` after every size change of the page's own window. */
export function onWindowResized(onResize: () => void): Promise<Unlisten> {
  return listen(WINDOW_RESIZED_EVENT, () => onResize(), {
    kind: 'Window',
    label: shellChannel().windowLabel,
  });
}
