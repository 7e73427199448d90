// The game page's pictures: the chosen one large, and thumbnails to choose from when there are
// several. The choice survives store changes and starts over on another game's page.
import { useState } from 'react';
import { indexWithin } from '../../catalog/carousel';
import type { CatalogGame } from '../../catalog/catalogGame';
import { surface } from '../../ui/patterns';

export function GameGallery({ game, pictures }: { game: CatalogGame; pictures: string[] }) {
  const [chosen, choose] = useState(0);
  const shown = indexWithin(chosen, pictures.length);
  const thumbnails = pictures.length > 1;
  // The thumbnails' column exists only with thumbnails: a single picture takes the whole width.
  return (
    <div className={`grid gap-3 ${thumbnails ? 'main-2xl:grid-cols-[minmax(0,1fr)_160px]' : ''}`}>
      <img
        src={pictures[shown]}
        alt={game.title}
        decoding="async"
        className={`aspect-video w-full object-cover ${surface.pictureFrame}`}
      />
      {thumbnails && (
        <div className="grid grid-cols-5 content-start gap-3 main-2xl:grid-cols-1">
          {pictures.map((picture, index) => (
            <button
              key={`${index}:${picture}`}
              type="button"
              aria-label={`${game.title} · ${index + 1}`}
              aria-pressed={index === shown}
              onClick={() => choose(index)}
              className={`overflow-hidden rounded-lg border-2 transition-opacity ${
                index === shown ? 'border-accent' : 'border-transparent opacity-55 hover:opacity-100'
              }`}
            >
              <img src={picture} alt="" loading="lazy" decoding="async" className="aspect-video w-full object-cover" />
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
