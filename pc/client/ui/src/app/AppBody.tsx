// The row under the title bar: the main area and, while a user is signed in and the friends
// panel is open, that panel on its right. The friends lists follow the signed-in user.
import { useFriendsSession, useFriendsStore } from '../friends/FriendsProvider';
import { useStore } from '../store/StoreProvider';
import { FriendsPanel } from './friends/FriendsPanel';
import { MainArea } from './MainArea';

export function AppBody() {
  const { user } = useStore();
  const { open } = useFriendsStore();
  useFriendsSession(user?.id ?? null);
  return (
    <div className="flex min-h-0 flex-1">
      <MainArea />
      {user && open && <FriendsPanel />}
    </div>
  );
}
