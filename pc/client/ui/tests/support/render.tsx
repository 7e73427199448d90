// Draws components under a running test store, as the page does under `StoreProvider`, with the
// page's keeper of the keyboard's focus.
import { render, type RenderResult } from '@testing-library/react';
import type { ReactNode } from 'react';
import { FocusKeeper } from '../../src/app/FocusKeeper';
import { StoreProvider } from '../../src/store/StoreProvider';
import { startTestStore, type TestStore, type TestStoreOptions } from './store';

export interface RenderedWithStore extends RenderResult {
  running: TestStore;
}

/** `rerender` draws the new components under the same store. */
export function renderWithStore(ui: ReactNode, options: TestStoreOptions = {}): RenderedWithStore {
  const running = startTestStore(options);
  const page = (components: ReactNode) => (
    <StoreProvider store={running.store}>
      <FocusKeeper />
      {components}
    </StoreProvider>
  );
  const rendered = render(page(ui));
  return { running, ...rendered, rerender: (next) => rendered.rerender(page(next)) };
}
