// Small helpers shared by the drawings: a seeded random source, gradients and shapes.

/** Deterministic pseudo-random numbers (mulberry32), so every run draws the same pictures. */
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function svg(w, h, defs, body) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${body}</svg>`;
}

/** A linear gradient from top to bottom (or along x1,y1 → x2,y2) through the given stops. */
export function linear(id, stops, [x1, y1, x2, y2] = [0, 0, 0, 1]) {
  const s = stops
    .map(([offset, color, opacity = 1]) => `<stop offset="${offset}" stop-color="${color}" stop-opacity="${opacity}"/>`)
    .join('');
  return `<linearGradient id="${id}" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}">${s}</linearGradient>`;
}

export function radial(id, stops, [cx, cy, r] = [0.5, 0.5, 0.5]) {
  const s = stops
    .map(([offset, color, opacity = 1]) => `<stop offset="${offset}" stop-color="${color}" stop-opacity="${opacity}"/>`)
    .join('');
  return `<radialGradient id="${id}" cx="${cx}" cy="${cy}" r="${r}">${s}</radialGradient>`;
}

export const rect = (x, y, w, h, fill, extra = '') =>
  `<rect x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" fill="${fill}" ${extra}/>`;
export const circle = (cx, cy, r, fill, extra = '') =>
  `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" fill="${fill}" ${extra}/>`;
export const ellipse = (cx, cy, rx, ry, fill, extra = '') =>
  `<ellipse cx="${f(cx)}" cy="${f(cy)}" rx="${f(rx)}" ry="${f(ry)}" fill="${fill}" ${extra}/>`;
export const path = (d, fill, extra = '') => `<path d="${d}" fill="${fill}" ${extra}/>`;
export const poly = (points, fill, extra = '') =>
  `<polygon points="${points.map(([x, y]) => `${f(x)},${f(y)}`).join(' ')}" fill="${fill}" ${extra}/>`;
export const group = (body, extra = '') => `<g ${extra}>${body}</g>`;

/** Numbers with at most two decimals keep the files short. */
export function f(n) {
  return Number.isInteger(n) ? String(n) : n.toFixed(2).replace(/\.?0+$/, '');
}

/**
 * A closed ridge line across the whole width: `points` heights (fractions of h) spread evenly,
 * joined by smooth curves, filled down to the bottom edge.
 */
export function ridge(w, h, heights, fill, extra = '') {
  const step = w / (heights.length - 1);
  const pts = heights.map((y, i) => [i * step, y * h]);
  let d = `M0,${f(h)} L0,${f(pts[0][1])}`;
  for (let i = 1; i < pts.length; i++) {
    const [x0, y0] = pts[i - 1];
    const [x1, y1] = pts[i];
    const mx = (x0 + x1) / 2;
    d += ` C${f(mx)},${f(y0)} ${f(mx)},${f(y1)} ${f(x1)},${f(y1)}`;
  }
  d += ` L${f(w)},${f(h)} Z`;
  return path(d, fill, extra);
}

/** Scattered stars over the upper part of a picture. */
export function stars(rand, w, h, count, maxY = 0.5, color = '#ffffff') {
  let out = '';
  for (let i = 0; i < count; i++) {
    const r = 0.6 + rand() * 1.6;
    out += circle(rand() * w, rand() * h * maxY, r * Math.max(1, w / 1280), color, `opacity="${f(0.3 + rand() * 0.7)}"`);
  }
  return out;
}

/** A game-style overlay for screenshots: a health row, a score box and a progress bar. */
export function hud(w, h, accent, rand) {
  const u = h / 720;
  let out = '';
  const box = (x, y, bw, bh) => rect(x, y, bw, bh, '#000000', `rx="${f(10 * u)}" opacity="0.35"`);
  out += box(24 * u, 24 * u, 200 * u, 48 * u);
  for (let i = 0; i < 5; i++) {
    const cx = (52 + i * 36) * u;
    const cy = 48 * u;
    const lit = i < 3 + Math.floor(rand() * 3);
    out += path(heart(cx, cy, 13 * u), lit ? '#ff4d6d' : '#ffffff', lit ? '' : 'opacity="0.3"');
  }
  out += box(w - 224 * u, 24 * u, 200 * u, 48 * u);
  out += circle(w - 196 * u, 48 * u, 12 * u, accent);
  for (let i = 0; i < 5; i++) out += rect(w - (172 - i * 26) * u, 40 * u, 18 * u, 16 * u, '#ffffff', `rx="${f(3 * u)}" opacity="0.85"`);
  out += rect(w / 2 - 220 * u, h - 44 * u, 440 * u, 12 * u, '#000000', `rx="${f(6 * u)}" opacity="0.4"`);
  out += rect(w / 2 - 220 * u, h - 44 * u, (120 + rand() * 300) * u, 12 * u, accent, `rx="${f(6 * u)}"`);
  return out;
}

export function heart(cx, cy, r) {
  return `M${f(cx)},${f(cy + r * 0.9)} C${f(cx - r * 1.6)},${f(cy - r * 0.1)} ${f(cx - r * 0.8)},${f(cy - r * 1.3)} ${f(cx)},${f(cy - r * 0.45)} C${f(cx + r * 0.8)},${f(cy - r * 1.3)} ${f(cx + r * 1.6)},${f(cy - r * 0.1)} ${f(cx)},${f(cy + r * 0.9)} Z`;
}
