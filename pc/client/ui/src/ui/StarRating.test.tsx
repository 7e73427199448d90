import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { StarRating } from './StarRating';

afterEach(cleanup);

describe('StarRating', () => {
  it('draws the lit stars filled in gold and the others as white outlines', () => {
    const { container } = render(<StarRating value={2.5} />);
    const looks = [...container.querySelectorAll('svg')].map((star) =>
      star.classList.contains('fill-gold') && star.classList.contains('text-gold') ? 'gold' : star.getAttribute('class')?.includes('text-white/20') && 'outline',
    );
    expect(looks).toEqual(['gold', 'gold', 'gold', 'outline', 'outline']);
  });
});
