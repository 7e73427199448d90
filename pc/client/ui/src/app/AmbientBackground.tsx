// The blurred backdrop behind the whole frame: the tiny picture of the game shown, or of the
// first featured game on every other view. Each new picture fades in; a game without a tiny
// picture gives none.
import { findGame } from '../catalog/catalog';
import { useStore } from '../store/StoreProvider';

export function AmbientBackground() {
  const { route, catalog } = useStore();
  const slug = route.view === 'game' && route.slug ? route.slug : catalog.featuredSlugs[0];
  const picture = slug === undefined ? undefined : findGame(catalog, slug)?.tiny;
  return (
    <div aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden">
      {picture && (
        <img key={picture} src={picture} alt="" className="ambient-in absolute inset-0 size-full object-cover opacity-30" />
      )}
      <div className="absolute inset-0 bg-linear-to-b from-background/40 via-background/85 to-background" />
    </div>
  );
}
