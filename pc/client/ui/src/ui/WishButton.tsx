// Puts a game on the wishlist or takes it off, with a toast either way; absent once the game is
// owned. `className` adds classes and may set another size than the 44 px square.
import { useTranslation } from 'react-i18next';
import { useStore } from '../store/StoreProvider';
import { Icon } from './icons';

export function WishButton({ slug, className = 'size-11' }: { slug: string; className?: string }) {
  const { t } = useTranslation();
  const { owned, wishlist, toggleWish, toast } = useStore();
  if (owned.includes(slug)) return null;
  const wished = wishlist.includes(slug);
  const label = t(wished ? 'action.wishRemove' : 'action.wishAdd');
  const look = wished ? 'border-accent/50 bg-accent/15 text-accent' : 'border-line bg-white/5 hover:bg-white/10';
  return (
    <button
      type="button"
      aria-label={label}
      aria-pressed={wished}
      title={label}
      onClick={() => {
        toggleWish(slug);
        toast(t(wished ? 'toast.wishRemoved' : 'toast.wishAdded'), 'info');
      }}
      className={`flex shrink-0 items-center justify-center rounded-xl border transition-colors ${look} ${className}`}
    >
      <Icon.heart aria-hidden="true" className={`size-5 ${wished ? 'fill-current' : ''}`} />
    </button>
  );
}
