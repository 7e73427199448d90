// The home view's slide show of the featured games: cross-fading pictures, the slide's text and
// buttons, and thumbnails with progress lines. Moves on 8 s after each change of slide; the
// pointer over it, or the keyboard's focus inside it, pauses it (the slide's buttons, made anew
// for each slide, would take the focus with them), and leaving starts a full wait again. While
// the page is hidden it waits as if paused, so that a hidden window runs no timer of it.
import { useEffect, useState, type FocusEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { featuredGames, indexWithin, nextSlideIndex, slideLine } from '../../catalog/carousel';
import type { CatalogGame } from '../../catalog/catalogGame';
import { slidePicture, slideThumbPicture } from '../../catalog/gamePictures';
import { formatRating } from '../../lib/format';
import { usePageVisible } from '../../lib/usePageVisible';
import { useStore } from '../../store/StoreProvider';
import { GameActionButton } from '../../ui/GameActionButton';
import { Icon } from '../../ui/icons';
import { MadeInMgBadge } from '../../ui/MadeInMgBadge';
import { button, buttonRadius } from '../../ui/patterns';
import { WishButton } from '../../ui/WishButton';
import { SlideLine } from './SlideLine';

export const slideDurationMs = 8000;

interface Slides {
  current: number;
  /** The slide just left, fading out; −1 for none. */
  previous: number;
}

export function HeroCarousel() {
  const { catalog } = useStore();
  const slides = featuredGames(catalog.games, catalog.featuredSlugs);
  const [{ current: wanted, previous }, setSlides] = useState<Slides>({ current: 0, previous: -1 });
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const visible = usePageVisible();
  const running = !hovered && !focused && visible;
  // After the featured list shrank below the index, the first slide shows.
  const current = indexWithin(wanted, slides.length);
  const count = slides.length;

  const show = (index: number) => setSlides((shown) => (shown.current === index ? shown : { current: index, previous: shown.current }));

  useEffect(() => {
    if (!running || count === 0) return;
    const timer = setTimeout(() => show(nextSlideIndex(current, count)), slideDurationMs);
    return () => clearTimeout(timer);
  }, [current, count, running]);

  const game = slides[current];
  if (!game) return null;
  const leaving = previous !== current ? slides[previous] : undefined;

  return (
    <section
      aria-roledescription="carousel"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event: FocusEvent) => setFocused(event.currentTarget.contains(event.relatedTarget))}
      className="relative h-[min(66vh,640px)] min-h-[470px] overflow-hidden"
    >
      {/* The slide left stays above the new one while it fades out, under the shades, the text and
          the buttons, which stay in reach during the fade. */}
      <SlidePicture key={game.slug} game={game} shown />
      {leaving && <SlidePicture key={leaving.slug} game={leaving} shown={false} />}
      <div className="hero-shade absolute inset-0" />
      <div className="absolute inset-x-10 bottom-10 flex items-end justify-between gap-10">
        <SlideText key={game.slug} game={game} />
        <div className="hidden shrink-0 gap-3 main-lg:flex">
          {slides.map((slide, index) => (
            <SlideThumb
              key={slide.slug}
              game={slide}
              line={slideLine(index, current)}
              running={running}
              onChoose={() => show(index)}
            />
          ))}
        </div>
      </div>
    </section>
  );
}

function SlidePicture({ game, shown }: { game: CatalogGame; shown: boolean }) {
  return (
    <img
      src={slidePicture(game)}
      alt=""
      decoding="async"
      className={`absolute inset-0 size-full object-cover transition-[opacity,scale] duration-1000 ${
        shown ? 'scale-100 opacity-100' : 'scale-105 opacity-0'
      }`}
    />
  );
}

function SlideText({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  const { go } = useStore();
  return (
    <div className="hero-text max-w-[580px] min-w-0 flex-1">
      <p className="flex items-center gap-3 text-xs font-bold tracking-[0.2em] text-white/70 uppercase">
        <span aria-hidden="true" className="h-px w-8 bg-accent" />
        {[t('home.featured'), ...game.genres].join(' · ')}
      </p>
      <h2 className="mt-4 font-display text-6xl leading-[0.95] font-bold tracking-tight">{game.title}</h2>
      <div className="mt-4 flex flex-wrap items-center gap-3 text-sm text-white/80">
        {game.madeInMg && <MadeInMgBadge label={t('common.madeInMg')} />}
        <span>
          {t('common.by')} <b className="text-white">{game.studio}</b>
        </span>
        {game.ratingCount > 0 && (
          <span className="flex items-center gap-1">
            <Icon.star aria-hidden="true" className="size-4 fill-gold text-gold" />
            {formatRating(game.rating)}
          </span>
        )}
      </div>
      <p className="mt-4 line-clamp-2 text-white/75">{game.description}</p>
      <div className="mt-6 flex flex-wrap items-center gap-3">
        <GameActionButton slug={game.slug} size="lg" />
        <WishButton slug={game.slug} className="size-13" />
        <button
          type="button"
          onClick={() => go({ view: 'game', slug: game.slug })}
          className={`h-13 px-7 font-semibold ${buttonRadius.large} ${button.quiet} hover:bg-white/20`}
        >
          {t('common.details')}
        </button>
      </div>
    </div>
  );
}

interface SlideThumbProps {
  game: CatalogGame;
  line: ReturnType<typeof slideLine>;
  /** The current line stops where it is while the carousel is paused or hidden. */
  running: boolean;
  onChoose: () => void;
}

function SlideThumb({ game, line, running, onChoose }: SlideThumbProps) {
  const isCurrent = line === 'current';
  return (
    <button type="button" aria-label={game.title} onClick={onChoose} className="group w-28 text-left main-2xl:w-40">
      <img
        src={slideThumbPicture(game)}
        alt=""
        decoding="async"
        className={`aspect-video w-full rounded-lg border-2 object-cover transition-opacity ${
          isCurrent ? 'border-white' : 'border-transparent opacity-50 group-hover:opacity-90'
        }`}
      />
      <span className="mt-2 block h-[3px] overflow-hidden rounded-full bg-white/15">
        {line === 'done' && <span className="block h-full w-full rounded-full bg-white/60" />}
        {/* Drawn anew on each change of slide, so the line starts from empty. */}
        {isCurrent && <SlideLine durationMs={slideDurationMs} running={running} />}
      </span>
      <span className={`mt-1.5 block truncate text-xs ${isCurrent ? 'text-white' : 'text-white/50'}`}>{game.title}</span>
    </button>
  );
}
