// Whether the page's window is maximized: asked on mount and after every resize of the window.
// Answers may come back in another order than asked; each one is stored as it arrives, so the
// last to arrive decides. A failed question leaves the last state.
import { useEffect, useState } from 'react';
import { isInShell } from '../../bridge/native';
import { isWindowMaximized, onWindowResized } from '../../bridge/window';

export function useMaximized(): boolean {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    if (!isInShell()) return;
    let mounted = true;
    const ask = () => {
      isWindowMaximized().then(
        (answer) => mounted && setMaximized(answer),
        () => {},
      );
    };
    ask();
    const subscription = onWindowResized(ask);
    return () => {
      mounted = false;
      subscription.then((unlisten) => unlisten()).catch(() => {});
    };
  }, []);
  return maximized;
}
