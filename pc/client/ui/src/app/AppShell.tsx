// The application frame: ambient background, title bar, body and download bar, filling the
// window. The slots hold the views that the store, title bar, download bar, friends panel,
// sign-in dialog and toasts fill in.
import { surface } from '../ui/patterns';

export function AppShell() {
  return (
    <div className="relative flex h-full flex-col overflow-hidden">
      <div aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden" />
      <header
        data-zumi-drag-region
        className={`relative z-20 h-14 shrink-0 border-b border-white/6 ${surface.bar}`}
      />
      <div className="flex min-h-0 flex-1">
        <main className="scroll-area relative z-10 min-h-0 min-w-0 flex-1" />
      </div>
      <footer className={`relative z-20 h-12 shrink-0 border-t border-white/6 ${surface.bar}`} />
    </div>
  );
}
