// The build output is what the client embeds: the document, its two modules, its style sheet
// and the pictures, nothing else.
import { readdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { expectedPictures } from '../support/pictures';
import { distDir } from './harness';

const files = readdirSync(distDir, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => join(entry.parentPath, entry.name).slice(distDir.length + 1))
  .sort();
const assets = files.filter((file) => file.startsWith('assets/'));
const hashed = (stem: string, ext: string) => new RegExp(`^assets/${stem}-[\\w-]{8}\\.${ext}$`);

describe('the built page', () => {
  it('holds the document, the hashed modules and style sheet, and the pictures only', () => {
    expect(assets.filter((file) => hashed('index', 'js').test(file))).toHaveLength(1);
    expect(assets.filter((file) => /\.css$/.test(file))).toHaveLength(1);
    expect(assets.filter((file) => !hashed('index', 'js').test(file) && !hashed('opener', 'js').test(file) && !/\.css$/.test(file))).toEqual(
      [],
    );
    expect(assets.filter((file) => hashed('opener', 'js').test(file))).toHaveLength(1);
    expect(files.filter((file) => !file.startsWith('assets/'))).toEqual(
      ['index.html', ...expectedPictures.map((picture) => `placeholders/${picture.path}`)].sort(),
    );
  });

  it('has a document that loads exactly its own script and style sheet', () => {
    const html = readFileSync(join(distDir, 'index.html'), 'utf8');
    const script = assets.find((file) => hashed('index', 'js').test(file));
    const style = assets.find((file) => file.endsWith('.css'));
    expect(html).toMatch(/^<!doctype html>\s*<html lang="fr">/i);
    expect(html).toContain('<meta charset="UTF-8" />');
    expect(html).toContain('<meta name="viewport" content="width=device-width, initial-scale=1.0" />');
    expect(html).toContain('<title>Zumi Store</title>');
    expect(html).toContain(`<script type="module" crossorigin src="/${script}"></script>`);
    expect(html).toContain(`<link rel="stylesheet" crossorigin href="/${style}">`);
    expect(html).toMatch(/<body style="background: #07090f">\s*<div id="root"><\/div>\s*<\/body>/);
    expect(html.match(/<script|<link/g)).toHaveLength(2);
  });

  it('has an opener module that sends the open command through the main module, which names it', () => {
    const script = assets.find((file) => hashed('index', 'js').test(file))!;
    const opener = assets.find((file) => hashed('opener', 'js').test(file))!;
    const openerText = readFileSync(join(distDir, opener), 'utf8');
    expect(openerText).toContain(`from"./${basename(script)}"`);
    expect(openerText).toContain('plugin:opener|open_url');
    expect(readFileSync(join(distDir, script), 'utf8')).toContain(`./${basename(opener)}`);
  });
});
