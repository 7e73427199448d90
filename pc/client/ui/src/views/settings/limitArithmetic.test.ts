import { describe, expect, it } from 'vitest';
import { customLimitBytes, isLimit, limitText, presetOf } from './limitArithmetic';

describe('custom limit text to bytes per second', () => {
  it.each([
    ['1,5', 1_500_000],
    ['1.5', 1_500_000],
    ['  2,25  ', 2_250_000],
    ['01', 1_000_000],
    ['0,29', 290_000],
    ['0,01', 10_000],
    ['0.7', 700_000],
    ['9007199254,74', 9_007_199_254_740_000], // the largest multiple of 10,000 below 2^53
    // A product of floats gives 9007199254030001 and 9007199254049999 here.
    ['9007199254,03', 9_007_199_254_030_000],
    ['9007199254.05', 9_007_199_254_050_000],
  ])('%j sends %d', (text, bytes) => {
    expect(customLimitBytes(text)).toBe(bytes);
  });

  it.each(['', '0', '0,00', '1,234', '1 000', '1,', ',5', '-1', 'abc', '1e3', '1,5,0', '١', '9007199254,75', '9007199255'])(
    '%j is refused',
    (text) => {
      expect(customLimitBytes(text)).toBeUndefined();
    },
  );
});

describe('bytes per second to the field text', () => {
  it.each([
    [1_500_000, '1,5'],
    [2_000_000, '2'],
    [1_230_000, '1,23'],
    [290_000, '0,29'],
    [1_000_001, '1,000001'],
    [9_007_199_254_740_000, '9007199254,74'],
  ])('%d reads %j', (bytes, text) => {
    expect(limitText(bytes)).toBe(text);
  });
});

describe('presets and answers', () => {
  it.each([
    [0, 0],
    [1_000_000, 1],
    [2_000_000, 2],
    [5_000_000, 5],
    [1_500_000, undefined],
    [3_000_000, undefined],
  ])('%d bytes per second is the preset %s', (bytes, preset) => {
    expect(presetOf(bytes)).toBe(preset);
  });

  it.each([
    [0, true],
    [20_000, true],
    [-1, false],
    [1.5, false],
    [2 ** 53, false],
    ['20000', false],
    [null, false],
  ])('%j is a limit: %s', (value, expected) => {
    expect(isLimit(value)).toBe(expected);
  });
});
