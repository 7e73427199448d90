// Keeps the keyboard's focus through a change that disables or replaces the control holding it:
// `hold` notes the focused control as the change starts, `settle`, once the change is drawn,
// gives the focus back to it (or to its nearest neighbour) when the focus fell to the page's
// body meanwhile. A focus the user moved elsewhere stays where it is.
import { useMemo, useRef } from 'react';
import { focusLost, focusedPlace, returnFocus, type FocusPlace } from './focusPlace';

export interface HeldFocus {
  hold(): void;
  settle(): void;
}

export function useHeldFocus(): HeldFocus {
  const held = useRef<FocusPlace | null>(null);
  return useMemo(
    () => ({
      hold() {
        held.current = focusedPlace();
      },
      settle() {
        const place = held.current;
        if (!place) return;
        if (focusLost(place)) returnFocus(place);
        // Held on while the control keeps the focus: a later step of the same change may take it.
        if (document.activeElement !== place.control) held.current = null;
      },
    }),
    [],
  );
}
