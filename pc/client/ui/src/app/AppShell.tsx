// The application frame: ambient background, title bar, body and download bar, filling the
// window, under the one store. The title bar, download bar, friends panel, sign-in dialog and
// toasts fill their slots.
import { useState } from 'react';
import type { Catalog } from '../catalog/catalog';
import { createStore } from '../store/createStore';
import { StoreProvider } from '../store/StoreProvider';
import { surface } from '../ui/patterns';
import { MainArea } from './MainArea';

export function AppShell({ catalog }: { catalog: Catalog }) {
  // Created during the first render, so it reads its saved state against the loaded catalogue.
  const [store] = useState(() => createStore({ catalog }));
  return (
    <StoreProvider store={store}>
      <div className="relative flex h-full flex-col overflow-hidden">
        <div aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden" />
        <header
          data-zumi-drag-region
          className={`relative z-20 h-14 shrink-0 border-b border-white/6 ${surface.bar}`}
        />
        <div className="flex min-h-0 flex-1">
          <MainArea />
        </div>
        <footer className={`relative z-20 h-12 shrink-0 border-t border-white/6 ${surface.bar}`} />
      </div>
    </StoreProvider>
  );
}
