import { describe, expect, it } from 'vitest';
import {
  barActivityText,
  formatDownloadAmounts,
  formatSpeed,
  panelActivityText,
  remainingSeconds,
  wholeDownloadPercent,
} from './downloadTexts';

const game = { sizeMb: 1500 };
const entry = (fields: { doneMb?: number; totalMb?: number; speed?: number; paused?: boolean }) => ({
  doneMb: 0,
  speed: 0,
  paused: false,
  ...fields,
});

describe('figures', () => {
  it.each([
    ['part received', { doneMb: 630 }, 42, '630 Mo / 1,5 Go'],
    ['the entry total wins', { doneMb: 630, totalMb: 2000 }, 31, '630 Mo / 2 Go'],
    ['99.9 % is cut', { doneMb: 999, totalMb: 1000 }, 99, '999 Mo / 1 Go'],
    ['more than the total', { doneMb: 1600 }, 100, '1,6 Go / 1,5 Go'],
    ['checked and unpacked', { doneMb: 1500, totalMb: 1500 }, 100, '1,5 Go / 1,5 Go'],
    ['nothing yet', {}, 0, '0 Mo / 1,5 Go'],
  ])('%s', (_, fields, percent, amounts) => {
    expect(wholeDownloadPercent(entry(fields), game)).toBe(percent);
    expect(formatDownloadAmounts(entry(fields), game)).toBe(amounts);
  });

  it.each([
    [3.26, '3,3 Mo/s'],
    [3.2, '3,2 Mo/s'],
    [12, '12 Mo/s'],
    [0, '0 Mo/s'],
  ])('speed %d reads %j', (speed, text) => {
    expect(formatSpeed(speed)).toBe(text);
  });
});

describe('remainingSeconds', () => {
  it.each([
    ['at speed', { doneMb: 500, speed: 4 }, 250],
    ['from the entry total', { doneMb: 500, totalMb: 1000, speed: 5 }, 100],
    ['at speed 0', { doneMb: 500 }, undefined],
  ])('%s', (_, fields, seconds) => {
    expect(remainingSeconds(entry(fields), game)).toBe(seconds);
  });
});

describe('activity texts', () => {
  it.each([
    ['paused', { doneMb: 630, speed: 0, paused: true }, 'Pause', ' · Pause'],
    ['running', { doneMb: 630, speed: 3.2 }, '3,2 Mo/s · 5 min restantes', ' · 3,2 Mo/s · 5 min restantes'],
    ['running at speed 0', { doneMb: 630, speed: 0 }, '0 Mo/s · …', ''],
    ['checking: all received, speed 0', { doneMb: 1500, speed: 0 }, '0 Mo/s · …', ''],
  ])('%s', (_, fields, panel, bar) => {
    expect(panelActivityText(entry(fields), game)).toBe(panel);
    expect(barActivityText(entry(fields), game)).toBe(bar);
  });
});
