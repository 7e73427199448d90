// Draws components under a running test store, as the page does under `StoreProvider`.
import { render, type RenderResult } from '@testing-library/react';
import type { ReactNode } from 'react';
import { StoreProvider } from '../../src/store/StoreProvider';
import { startTestStore, type TestStore, type TestStoreOptions } from './store';

export interface RenderedWithStore extends RenderResult {
  running: TestStore;
}

export function renderWithStore(ui: ReactNode, options: TestStoreOptions = {}): RenderedWithStore {
  const running = startTestStore(options);
  return { running, ...render(<StoreProvider store={running.store}>{ui}</StoreProvider>) };
}
