import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { fr } from './fr';
import { i18n } from './setup';

function flatten(node: object, prefix = ''): [string, string][] {
  return Object.entries(node).flatMap(([name, value]) =>
    typeof value === 'string' ? [[prefix + name, value] as [string, string]] : flatten(value, `${prefix}${name}.`),
  );
}

const texts = flatten(fr);
const srcDir = join(__dirname, '..');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

describe('the French dictionary', () => {
  it('holds 285 texts under 21 groups', () => {
    expect(texts).toHaveLength(285);
    expect(Object.keys(fr)).toHaveLength(21);
  });

  it('has every key that the code looks up', () => {
    const keyCall = /\bt\(\s*['"`]([A-Za-z_.]+)['"`]/g;
    const used = sourceFiles(srcDir).flatMap((file) =>
      [...readFileSync(file, 'utf8').matchAll(keyCall)].map((match) => match[1]!),
    );
    const known = new Set(texts.map(([key]) => key));
    expect(used.filter((key) => !known.has(key) && !known.has(`${key}_one`))).toEqual([]);
  });

  describe('typography', () => {
    it.each(texts)('%s', (key, text) => {
      if (key === 'settings.folderDesktopOnly') expect(text).toContain('’');
      else expect(text).not.toContain('’');
      expect(text).not.toMatch(/\.\.\./);
      expect(text).not.toMatch(/[\u00a0\u202f]/);
      expect(text).not.toMatch(/\S·|·\S/);
      expect(text).not.toMatch(/«\S|\S»/);
      // A plain space before ":", "?", "!" and "%", except after the drive letter.
      const driveLetter = key === 'downloads.disk' ? 'Disque C:' : null;
      expect(text.replace(driveLetter ?? '\0', '')).not.toMatch(/\S[:?!%]/);
    });
  });

  it('fills markers without escaping and without grouping numbers', () => {
    expect(i18n.t('search.none', { query: '<b>"zébu" & co</b>' })).toBe(
      'Aucun jeu ne correspond à « <b>"zébu" & co</b> ».',
    );
    expect(i18n.t('catalog.subtitle', { count: 12345 })).toBe('12345 jeux PC, prix en ariary');
    expect(i18n.t('library.subtitle', { owned: 3, installed: 1 })).toBe('3 jeux · 1 installés');
  });

  it.each([
    [1, '1 ami en commun'],
    [2, '2 amis en commun'],
    [12, '12 amis en commun'],
  ])('friends.mutual with %d reads %j', (count, text) => {
    expect(i18n.t('friends.mutual', { count })).toBe(text);
  });

  it('keeps one form for the other counted texts', () => {
    expect(i18n.t('search.seeAll', { count: 1 })).toBe('Voir les 1 résultats dans le catalogue');
    expect(i18n.t('game.reviews', { count: 1 })).toBe('1 avis');
  });

  it('answers the existence test and default values', () => {
    expect(i18n.exists('errors.api_error')).toBe(true);
    expect(i18n.exists('errors.nothing')).toBe(false);
    expect(i18n.t('errors.nothing', { defaultValue: 'repli' })).toBe('repli');
  });
});
