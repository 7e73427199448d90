// Stars of a rating from 0 to 5.

const starCount = 5;

/** Five flags, star 1 first: a star is lit up to the value rounded to the nearest whole (halves upward). */
export function litStars(value: number): boolean[] {
  const lit = Number.isFinite(value) ? Math.round(value) : 0;
  return Array.from({ length: starCount }, (_, index) => index + 1 <= lit);
}
