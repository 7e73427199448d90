import { describe, expect, it } from 'vitest';
import { formatPlaytime, formatRemaining } from './durations';

describe('formatRemaining', () => {
  it.each([
    [10, '1 min'],
    [0, '0 min'],
    [60, '1 min'],
    [61, '2 min'],
    [420, '7 min'],
    [3540, '59 min'],
    [3590, '60 min'],
    [3600, '1 h 00 min'],
    [3660, '1 h 01 min'],
    [3900, '1 h 05 min'],
    [7170, '2 h 00 min'],
    [11100, '3 h 05 min'],
    [36000 + 3599, '11 h 00 min'],
    [-5, '0 min'],
    [Number.POSITIVE_INFINITY, ''],
    [Number.NaN, ''],
  ])('%d s reads %j', (seconds, text) => {
    expect(formatRemaining(seconds)).toBe(text);
  });
});

describe('formatPlaytime', () => {
  it.each([
    [0, '0 min de jeu'],
    [12, '12 min de jeu'],
    [59, '59 min de jeu'],
    [60, '1 h de jeu'],
    [89, '1 h de jeu'],
    [90, '2 h de jeu'],
    [150, '3 h de jeu'],
  ])('%d minutes read %j', (minutes, text) => {
    expect(formatPlaytime(minutes)).toBe(text);
  });
});
