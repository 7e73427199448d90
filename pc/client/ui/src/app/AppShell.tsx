// The application frame under the one store: the ambient background, the title bar, the body
// and the download bar fill the window in a column; the sign-in dialog and the toasts lie above.
// The keeper of the keyboard's focus watches the whole of it.
// A failure outside every view shows the general error text in place of all of it.
import { useState } from 'react';
import { AuthDialog } from '../account/AuthDialog';
import type { Catalog } from '../catalog/catalog';
import { createFriendsStore } from '../friends/friendsStore';
import { FriendsProvider } from '../friends/FriendsProvider';
import { createStore } from '../store/createStore';
import { StoreProvider } from '../store/StoreProvider';
import { DownloadBar } from '../views/downloads/DownloadBar';
import { AmbientBackground } from './AmbientBackground';
import { AppBody } from './AppBody';
import { ErrorBoundary } from './ErrorBoundary';
import { FocusKeeper } from './FocusKeeper';
import { TitleBar } from './titlebar/TitleBar';
import { ToastStack } from './ToastStack';

export function AppShell({ catalog }: { catalog: Catalog }) {
  // Created during the first render, so it reads its saved state against the loaded catalogue.
  const [store] = useState(() => createStore({ catalog }));
  const [friends] = useState(() => createFriendsStore());
  return (
    <StoreProvider store={store}>
      <FriendsProvider friends={friends}>
        <FocusKeeper />
        <ErrorBoundary className="flex h-full items-center justify-center">
          <div className="relative flex h-full flex-col overflow-hidden">
            <AmbientBackground />
            <TitleBar />
            <AppBody />
            <DownloadBar />
          </div>
          <AuthDialog />
          <ToastStack />
        </ErrorBoundary>
      </FriendsProvider>
    </StoreProvider>
  );
}
