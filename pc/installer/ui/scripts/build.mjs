// Builds the installer's page as the installer embeds it: one document with its style and
// script inline, and its one picture, a cover that the client's page already carries.
//   node scripts/build.mjs [--outDir <folder>]      (default: dist)
// Writes <folder>/index.html and <folder>/art.webp.
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';

const uiDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const picture = join(uiDir, '..', '..', 'client', 'ui', 'public', 'placeholders', 'covers', 'baobab-legends.webp');

const outFlag = process.argv.indexOf('--outDir');
const outDir = outFlag >= 0 ? resolve(process.argv[outFlag + 1] ?? '') : join(uiDir, 'dist');

const read = (path) => readFileSync(join(uiDir, path), 'utf8');

function replaceOnce(text, tag, content) {
  if (text.split(tag).length !== 2) throw new Error(`index.html must hold exactly one ${tag}`);
  return text.replace(tag, () => content);
}

const script = ts.transpileModule(read('src/page.ts'), {
  compilerOptions: { target: ts.ScriptTarget.ES2022, module: ts.ModuleKind.Preserve },
  reportDiagnostics: false,
}).outputText.replace(/^export \{\};\n/m, '');
if (/<\/script/i.test(script)) throw new Error('the page script must not hold "</script"');

let page = read('index.html');
page = replaceOnce(page, '<link rel="stylesheet" href="src/page.css">', `<style>\n${read('src/page.css')}</style>`);
page = replaceOnce(page, '<script src="src/page.ts"></script>', `<script>\n(() => {\n"use strict";\n${script}})();\n</script>`);

mkdirSync(outDir, { recursive: true });
writeFileSync(join(outDir, 'index.html'), page);
copyFileSync(picture, join(outDir, 'art.webp'));
