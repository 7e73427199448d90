// The row under the title bar: the main area and, while a user is signed in and the friends
// panel is open, that panel on its right.
import { MainArea } from './MainArea';

export function AppBody() {
  return (
    <div className="flex min-h-0 flex-1">
      <MainArea />
      {/* The friends panel goes here. */}
    </div>
  );
}
