import { describe, expect, it } from 'vitest';
import { highlightRuns } from './highlight';

/** Marked runs in brackets: "[Dra]gon". */
const shown = (title: string, query: string) =>
  highlightRuns(title, query)
    .map((run) => (run.marked ? `[${run.text}]` : run.text))
    .join('');

describe('highlightRuns', () => {
  it.each([
    ['Dragon Valley', 'dra', '[Dra]gon Valley'],
    ['Dragon Valley', 'val dra', '[Dra]gon [Val]ley'],
    ['Dragon Valley', 'agon', 'Dragon Valley'],
    ['Dragon Valley', 'dragon valley', '[Dragon] [Valley]'],
    ["L'Île aux Zébus", 'ile zebu', "L'[Île] aux [Zébu]s"],
    ['ÉCHO', 'e', '[É]CHO'],
    ['Super-Kart', 'kart', 'Super-[Kart]'],
    ['Kart 2', '2', 'Kart [2]'],
    ['Dragon', 'dragonfly', 'Dragon'],
    ['Dragon', '', 'Dragon'],
    ['Dragon', '!!!', 'Dragon'],
    ['Rara', 'ra', '[Ra]ra'],
    ['Ab Abc', 'ab abc', '[Ab] [Abc]'],
    ['<b>Zebu</b>', 'zebu', '<b>[Zebu]</b>'],
  ])('%j for %j reads %j', (title, query, marked) => {
    expect(shown(title, query)).toBe(marked);
  });

  it('keeps characters outside the basic plane whole', () => {
    expect(highlightRuns('🐉 Dragon', 'dragon')).toEqual([
      { text: '🐉 ', marked: false },
      { text: 'Dragon', marked: true },
    ]);
  });

  it('gives no run for an empty title', () => {
    expect(highlightRuns('', 'kart')).toEqual([]);
  });
});
