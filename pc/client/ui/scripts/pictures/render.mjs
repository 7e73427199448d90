// Renders the page's embedded pictures and the application icon from our own SVG drawings:
//   public/placeholders/{covers,covers-small,tiny,shots,shots-small,icons}/*.webp
//   app-icon/zumi-store-{16,24,32,48,64,256}.png
// Needs rsvg-convert (librsvg2-bin) and cwebp (webp). The outputs are committed, so the build
// itself needs neither. Usage: node scripts/pictures/render.mjs [name-filter]
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { appIcon, icons } from './icons.mjs';
import { random, svg, hud } from './kit.mjs';
import { hudAccent, scenes } from './scenes.mjs';

const uiDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const placeholders = join(uiDir, 'public', 'placeholders');
const filter = process.argv[2] ?? '';
const work = mkdtempSync(join(tmpdir(), 'zumi-pictures-'));

const covers = {
  'ala-maizina': [1280, 714],
  'baobab-legends': [1280, 720],
  'baolina-cup': [1280, 720],
  'lemur-quest': [1280, 714],
  'nosy-drift': [1280, 720],
  'tana-2099': [1280, 714],
  'taxi-brousse': [1280, 720],
  'tsingy-rush': [1280, 714],
};
const shotGames = { 'baobab-legends': 'baobab-legends', 'lemur-quest': 'lemur-quest', 'taxi-brousse-madness': 'taxi-brousse', 'tsingy-rush': 'tsingy-rush' };

function seedOf(text) {
  let h = 2166136261;
  for (const c of text) h = Math.imul(h ^ c.charCodeAt(0), 16777619);
  return h >>> 0;
}

/** The SVG of a scene at a size; variants above 0 carry the in-game overlay. */
function sceneSvg(game, w, h, variant) {
  const rand = random(seedOf(`${game}/${variant}/${w > h ? 'wide' : 'tall'}`));
  const { defs, body } = scenes[game](w, h, variant, rand);
  const overlay = variant > 0 ? hud(w, h, hudAccent[game], rand) : '';
  return svg(w, h, defs, body + overlay);
}

/** Draws `source` at w × h and writes it as WebP (lossy; with alpha only when asked). */
function renderWebp(out, source, w, h, { alpha = false, quality = 82 } = {}) {
  const name = out.replaceAll('/', '_');
  const svgFile = join(work, `${name}.svg`);
  const pngFile = join(work, `${name}.png`);
  writeFileSync(svgFile, source);
  execFileSync('rsvg-convert', ['-w', String(w), '-h', String(h), '-o', pngFile, svgFile]);
  const target = join(placeholders, out);
  mkdirSync(dirname(target), { recursive: true });
  const flags = alpha ? ['-alpha_q', '100'] : ['-noalpha'];
  execFileSync('cwebp', ['-quiet', '-q', String(quality), '-m', '6', '-metadata', 'none', ...flags, pngFile, '-o', target]);
}

const jobs = [];
for (const [game, [w, h]] of Object.entries(covers)) {
  jobs.push([`covers/${game}.webp`, () => renderWebp(`covers/${game}.webp`, sceneSvg(game, w, h, 0), w, h)]);
  const portrait = sceneSvg(game, 300, 400, 0);
  jobs.push([`covers-small/${game}.webp`, () => renderWebp(`covers-small/${game}.webp`, portrait, 300, 400)]);
  jobs.push([`tiny/${game}.webp`, () => renderWebp(`tiny/${game}.webp`, portrait, 18, 24, { quality: 90 })]);
}
for (const [name, game] of Object.entries(shotGames)) {
  for (let i = 1; i <= 4; i++) {
    const source = sceneSvg(game, 1280, 720, i);
    jobs.push([`shots/${name}-${i}.webp`, () => renderWebp(`shots/${name}-${i}.webp`, source, 1280, 720)]);
    if (i === 1) jobs.push([`shots-small/${name}-1.webp`, () => renderWebp(`shots-small/${name}-1.webp`, source, 320, 180)]);
  }
}
for (const [name, draw] of Object.entries(icons)) {
  jobs.push([`icons/${name}.webp`, () => renderWebp(`icons/${name}.webp`, draw(), 256, 256, { alpha: true, quality: 88 })]);
}

let count = 0;
for (const [out, run] of jobs) {
  if (!out.includes(filter)) continue;
  run();
  count++;
}

if ('app-icon'.includes(filter) || filter === '') {
  const iconDir = join(uiDir, 'app-icon');
  mkdirSync(iconDir, { recursive: true });
  const source = join(work, 'app-icon.svg');
  writeFileSync(source, appIcon());
  for (const size of [16, 24, 32, 48, 64, 256]) {
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', join(iconDir, `zumi-store-${size}.png`), source]);
  }
}

rmSync(work, { recursive: true });
console.log(`${count} pictures rendered`);
