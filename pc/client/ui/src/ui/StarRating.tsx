// Five stars, lit in gold up to the rating rounded to the nearest whole.
import { Icon } from './icons';
import { litStars } from './stars';

export function StarRating({ value }: { value: number }) {
  return (
    <span className="inline-flex items-center gap-0.5">
      {litStars(value).map((lit, index) => (
        <Icon.star
          key={index}
          aria-hidden="true"
          data-lit={lit}
          className={`size-4 ${lit ? 'fill-gold text-gold' : 'text-white/20'}`}
        />
      ))}
    </span>
  );
}
