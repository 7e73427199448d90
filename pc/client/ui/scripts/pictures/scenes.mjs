// The landscape and portrait scenes behind the demonstration games: flat, layered drawings of
// Malagasy places. Each scene takes the picture size, a variant (0: the cover, 1 to 4: moments
// of play) and a seeded random source, and gives SVG definitions and body.
import { circle, ellipse, f, group, linear, path, poly, radial, rect, ridge, stars } from './kit.mjs';

/** Sky palettes by time of day: top, middle, horizon, sun colour. */
const skies = {
  sunset: ['#2b1a4f', '#c4456b', '#ffb15c', '#ffe3a3'],
  dusk: ['#0f1433', '#463a7a', '#d96f7c', '#ffd0a0'],
  day: ['#2f7de1', '#6fb4f0', '#cfe9ff', '#fff6d6'],
  night: ['#05070f', '#101a3a', '#27406b', '#e8f0ff'],
  dawn: ['#23305e', '#7c6bb0', '#f5a57a', '#fff1c9'],
};

function sky(id, w, h, palette, horizon) {
  const [top, mid, low] = skies[palette];
  return {
    defs: linear(id, [
      [0, top],
      [horizon * 0.6, mid],
      [horizon, low],
    ]),
    body: `<rect width="${w}" height="${h}" fill="url(#${id})"/>`,
  };
}

function sun(cx, cy, r, color, id) {
  return {
    defs: radial(id, [
      [0, color, 0.55],
      [1, color, 0],
    ]),
    body: circle(cx, cy, r * 3.2, `url(#${id})`) + circle(cx, cy, r, color),
  };
}

/** A baobab: a swollen trunk, stubby branches and small leaf crowns. */
function baobab(x, base, height, color, leaf) {
  const tw = height * 0.16;
  const top = base - height;
  const d =
    `M${f(x - tw * 0.62)},${f(base)} C${f(x - tw * 0.78)},${f(base - height * 0.45)} ${f(x - tw * 0.34)},${f(top + height * 0.2)} ${f(x - tw * 0.3)},${f(top + height * 0.08)} ` +
    `L${f(x + tw * 0.3)},${f(top + height * 0.08)} C${f(x + tw * 0.34)},${f(top + height * 0.2)} ${f(x + tw * 0.78)},${f(base - height * 0.45)} ${f(x + tw * 0.62)},${f(base)} Z`;
  let out = path(d, color);
  const branches = [
    [-0.95, -0.2],
    [-0.5, -0.34],
    [0, -0.4],
    [0.5, -0.33],
    [0.9, -0.22],
  ];
  for (const [dx, dy] of branches) {
    const ex = x + dx * tw * 1.5;
    const ey = top + height * 0.08 + dy * tw * 1.1;
    out += path(`M${f(x + dx * tw * 0.2)},${f(top + height * 0.1)} Q${f(x + dx * tw * 0.9)},${f(ey + tw * 0.3)} ${f(ex)},${f(ey)}`, 'none', `stroke="${color}" stroke-width="${f(tw * 0.16)}" stroke-linecap="round"`);
    out += ellipse(ex, ey - tw * 0.08, tw * 0.42, tw * 0.22, leaf);
  }
  return out;
}

/** A lush tree seen from afar: a trunk and a round crown of three lobes. */
function roundTree(x, base, size, trunk, crown) {
  return (
    rect(x - size * 0.06, base - size * 0.9, size * 0.12, size * 0.9, trunk) +
    circle(x - size * 0.32, base - size * 0.95, size * 0.38, crown) +
    circle(x + size * 0.3, base - size * 0.98, size * 0.36, crown) +
    circle(x, base - size * 1.25, size * 0.45, crown)
  );
}

function palm(x, base, height, color, lean = 0.15) {
  const tx = x + height * lean;
  const ty = base - height;
  let out = path(`M${f(x)},${f(base)} Q${f(x + height * lean * 0.2)},${f(base - height * 0.6)} ${f(tx)},${f(ty)}`, 'none', `stroke="${color}" stroke-width="${f(height * 0.05)}" stroke-linecap="round"`);
  for (const a of [-160, -120, -70, -30, 10, 200]) {
    const r = (a * Math.PI) / 180;
    const ex = tx + Math.cos(r) * height * 0.42;
    const ey = ty + Math.sin(r) * height * 0.22 + height * 0.12;
    const mx = tx + Math.cos(r) * height * 0.22;
    const my = ty + Math.sin(r) * height * 0.3 - height * 0.05;
    out += path(`M${f(tx)},${f(ty)} Q${f(mx)},${f(my)} ${f(ex)},${f(ey)}`, 'none', `stroke="${color}" stroke-width="${f(height * 0.045)}" stroke-linecap="round"`);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

function baobabLegends(w, h, v, rand) {
  const palette = ['sunset', 'dawn', 'day', 'dusk', 'night'][v];
  const horizon = 0.66;
  const hy = h * horizon;
  const s = sky('bl-sky', w, h, palette, horizon);
  const sn = sun(w * (v === 2 ? 0.75 : 0.5), hy - h * (v === 2 ? 0.4 : 0.08), Math.min(w, h) * 0.09, skies[palette][3], 'bl-sun');
  let defs = s.defs + sn.defs + linear('bl-road', [[0, '#c8643b'], [1, '#8a3a22']]) + linear('bl-ground', [[0, '#5a2f2a'], [1, '#2a1518']]);
  let body = s.body;
  if (palette === 'night' || palette === 'dusk') body += stars(rand, w, h, 90, 0.45);
  body += sn.body;
  body += ridge(w, h, [0.6, 0.62, 0.58, 0.61, 0.6, 0.63, 0.59].map((y) => y + horizon - 0.62), '#3c2238', 'opacity="0.55"');
  body += rect(0, hy, w, h - hy, 'url(#bl-ground)');
  const vx = w * 0.5;
  body += poly([[vx - w * 0.012, hy], [vx + w * 0.012, hy], [vx + w * 0.42, h], [vx - w * 0.42, h]], 'url(#bl-road)');
  const dark = palette === 'day' ? '#2c1f2b' : '#1a1020';
  // The avenue: baobabs on both sides, smaller with distance.
  for (let i = 6; i >= 0; i--) {
    const t = i / 6; // 0 near, 1 far
    const scale = 1 - t * 0.85;
    const base = hy + (h - hy) * (1 - t) * 0.55;
    const height = h * 0.62 * scale;
    const off = w * (0.09 + 0.36 * (1 - t));
    const leaf = palette === 'day' ? '#3f6b3a' : '#2a2233';
    body += baobab(vx - off, base, height, dark, leaf);
    body += baobab(vx + off * (0.96 + rand() * 0.08), base + rand() * 4, height * (0.9 + rand() * 0.15), dark, leaf);
  }
  if (v === 1 || v === 3) {
    // A zebu cart on the road.
    const cx = vx + w * 0.04;
    const cy = h * 0.86;
    const u = h / 720;
    body += rect(cx - 60 * u, cy - 40 * u, 110 * u, 40 * u, '#3b241c', `rx="${f(6 * u)}"`);
    body += circle(cx - 30 * u, cy + 4 * u, 20 * u, 'none', `stroke="#3b241c" stroke-width="${f(6 * u)}"`);
    body += ellipse(cx + 95 * u, cy - 18 * u, 42 * u, 24 * u, '#e9dccb');
    body += circle(cx + 80 * u, cy - 44 * u, 14 * u, '#e9dccb');
    body += path(`M${f(cx + 130 * u)},${f(cy - 22 * u)} l${f(22 * u)},${f(-8 * u)} l${f(4 * u)},${f(18 * u)} z`, '#e9dccb');
    body += path(`M${f(cx + 140 * u)},${f(cy - 30 * u)} q${f(8 * u)},${f(-22 * u)} ${f(-6 * u)},${f(-30 * u)}`, 'none', `stroke="#f5efe6" stroke-width="${f(5 * u)}" stroke-linecap="round"`);
  }
  return { defs, body };
}

function lemurQuest(w, h, v, rand) {
  const tints = [
    ['#0f3b2e', '#1f6b45', '#8fd17a'],
    ['#10302f', '#1d5c54', '#7fe0c2'],
    ['#0b2a1f', '#2d7a3a', '#c9e86e'],
    ['#1b2a12', '#4a7a2a', '#f1d77a'],
    ['#071a1c', '#0f3d3a', '#5fd0b0'],
  ][v];
  const [deep, mid, light] = tints;
  let defs = linear('lq-sky', [[0, light], [0.55, mid], [1, deep]]);
  let body = `<rect width="${w}" height="${h}" fill="url(#lq-sky)"/>`;
  // Light shafts through the canopy.
  for (let i = 0; i < 4; i++) {
    const x = w * (0.15 + i * 0.22 + rand() * 0.05);
    body += poly([[x, 0], [x + w * 0.05, 0], [x + w * 0.2, h], [x + w * 0.08, h]], '#ffffff', 'opacity="0.06"');
  }
  const layers = [
    [0.45, mid, 0.5],
    [0.58, deep, 0.75],
  ];
  for (const [y, color, op] of layers) {
    const heights = Array.from({ length: 9 }, () => y + (rand() - 0.5) * 0.12);
    body += ridge(w, h, heights, color, `opacity="${op}"`);
    for (let i = 0; i < 7; i++) body += roundTree(rand() * w, h * (y + 0.1), h * (0.12 + rand() * 0.06), color, color);
  }
  if (v === 2) {
    // A waterfall behind the branch.
    body += rect(w * 0.68, h * 0.18, w * 0.07, h * 0.7, '#d8f3ff', 'opacity="0.8"');
    body += ellipse(w * 0.715, h * 0.88, w * 0.12, h * 0.04, '#eaf9ff', 'opacity="0.7"');
  }
  // The branch the lemur sits on.
  const by = h * 0.72;
  body += path(`M${f(-w * 0.05)},${f(by + h * 0.06)} C${f(w * 0.3)},${f(by - h * 0.02)} ${f(w * 0.6)},${f(by + h * 0.04)} ${f(w * 1.05)},${f(by - h * 0.05)}`, 'none', `stroke="#3a2616" stroke-width="${f(h * 0.045)}" stroke-linecap="round"`);
  // Foreground leaves.
  const leaf = (x, y, r, rot, color) => ellipse(0, 0, r, r * 0.38, color, `transform="translate(${f(x)},${f(y)}) rotate(${rot})"`);
  for (let i = 0; i < 9; i++) {
    const x = rand() < 0.5 ? rand() * w * 0.25 : w - rand() * w * 0.25;
    body += leaf(x, h * (0.75 + rand() * 0.3), h * (0.12 + rand() * 0.08), Math.round(rand() * 180), rand() < 0.5 ? '#0c4a2c' : '#136b3a');
  }
  if (v === 4) {
    for (let i = 0; i < 40; i++) body += circle(rand() * w, rand() * h * 0.8, 2 + rand() * 3, '#f7f59a', `opacity="${f(0.4 + rand() * 0.6)}"`);
  }
  const lx = w > h ? [0.42, 0.3, 0.46, 0.6, 0.36][v] : 0.5;
  body += lemur(w * lx, by - h * 0.005, h * 0.3);
  return { defs, body };
}

/** A ring-tailed lemur sitting, seen from the front, its striped tail curling up beside it. */
function lemur(x, base, size) {
  const u = size / 100;
  let out = '';
  // Tail: alternating black and white rings along a curve.
  const tail = (t) => {
    const a = Math.PI * (0.15 + 1.1 * t);
    return [x + 30 * u + Math.cos(a) * -40 * u + 40 * u * t, base - 10 * u - t * 120 * u + Math.sin(a) * 10 * u];
  };
  for (let i = 0; i < 14; i++) {
    const [x0, y0] = tail(i / 14);
    const [x1, y1] = tail((i + 1) / 14);
    out += path(`M${f(x0)},${f(y0)} L${f(x1)},${f(y1)}`, 'none', `stroke="${i % 2 ? '#f4f1ea' : '#1d1b1f'}" stroke-width="${f(13 * u)}" stroke-linecap="round"`);
  }
  out += ellipse(x, base - 32 * u, 30 * u, 36 * u, '#8e8a92'); // body
  out += ellipse(x, base - 24 * u, 18 * u, 24 * u, '#e7e2dc'); // belly
  out += circle(x, base - 78 * u, 24 * u, '#8e8a92'); // head
  out += path(`M${f(x - 22 * u)},${f(base - 92 * u)} l${f(-8 * u)},${f(-16 * u)} l${f(16 * u)},${f(6 * u)} z`, '#5f5b63');
  out += path(`M${f(x + 22 * u)},${f(base - 92 * u)} l${f(8 * u)},${f(-16 * u)} l${f(-16 * u)},${f(6 * u)} z`, '#5f5b63');
  out += ellipse(x, base - 72 * u, 17 * u, 19 * u, '#f4f1ea'); // white mask
  out += ellipse(x - 8 * u, base - 78 * u, 7 * u, 8 * u, '#1d1b1f');
  out += ellipse(x + 8 * u, base - 78 * u, 7 * u, 8 * u, '#1d1b1f');
  out += circle(x - 8 * u, base - 78 * u, 4 * u, '#ffb020');
  out += circle(x + 8 * u, base - 78 * u, 4 * u, '#ffb020');
  out += circle(x - 8 * u, base - 78 * u, 1.6 * u, '#1d1b1f');
  out += circle(x + 8 * u, base - 78 * u, 1.6 * u, '#1d1b1f');
  out += path(`M${f(x - 4 * u)},${f(base - 62 * u)} l${f(8 * u)},0 l${f(-4 * u)},${f(5 * u)} z`, '#1d1b1f');
  out += ellipse(x - 16 * u, base - 4 * u, 9 * u, 6 * u, '#5f5b63');
  out += ellipse(x + 16 * u, base - 4 * u, 9 * u, 6 * u, '#5f5b63');
  return out;
}

/** A bush taxi: a long minibus with a roof rack piled with luggage. */
function minibus(x, base, len, body, flip = false) {
  const u = len / 300;
  let out = '';
  const tr = flip ? `transform="translate(${f(2 * x)},0) scale(-1,1)"` : '';
  out += rect(x - 150 * u, base - 110 * u, 300 * u, 86 * u, body, `rx="${f(16 * u)}"`);
  out += path(`M${f(x + 150 * u)},${f(base - 100 * u)} q${f(36 * u)},${f(10 * u)} ${f(40 * u)},${f(50 * u)} l0,${f(26 * u)} l${f(-40 * u)},0 z`, body);
  out += rect(x - 150 * u, base - 58 * u, 330 * u, 10 * u, '#ffffff', 'opacity="0.85"');
  for (let i = 0; i < 5; i++) out += rect(x + (-138 + i * 52) * u, base - 100 * u, 42 * u, 32 * u, '#bfe3f2', `rx="${f(5 * u)}"`);
  out += path(`M${f(x + 152 * u)},${f(base - 98 * u)} q${f(26 * u)},${f(8 * u)} ${f(30 * u)},${f(32 * u)} l${f(-30 * u)},0 z`, '#bfe3f2');
  // Roof rack and luggage.
  out += rect(x - 140 * u, base - 120 * u, 280 * u, 8 * u, '#2c2c34');
  const bags = [['#d9493a', 60, 34], ['#f0b429', 48, 44], ['#3a7bd5', 70, 30], ['#7a4b2a', 40, 50], ['#2fa86b', 50, 28]];
  let bx = x - 136 * u;
  for (const [c, bw, bh] of bags) {
    out += rect(bx, base - 120 * u - bh * u, bw * u, bh * u, c, `rx="${f(5 * u)}"`);
    bx += (bw + 4) * u;
  }
  out += path(`M${f(x - 140 * u)},${f(base - 150 * u)} L${f(x + 136 * u)},${f(base - 128 * u)}`, 'none', `stroke="#2c2c34" stroke-width="${f(3 * u)}"`);
  for (const wx of [-90, 110]) {
    out += circle(x + wx * u, base - 22 * u, 24 * u, '#1c1c22');
    out += circle(x + wx * u, base - 22 * u, 10 * u, '#b8bcc6');
  }
  out += circle(x + 186 * u, base - 40 * u, 6 * u, '#ffe9a8');
  return group(out, tr);
}

function taxiBrousse(w, h, v, rand) {
  const palette = ['day', 'sunset', 'day', 'dusk', 'night'][v];
  const horizon = 0.5;
  const s = sky('tb-sky', w, h, palette, horizon);
  let defs = s.defs + linear('tb-road', [[0, '#b5542d'], [1, '#7b3219']]);
  let body = s.body;
  if (palette === 'night') body += stars(rand, w, h, 80, 0.4);
  const sn = sun(w * 0.8, h * 0.2, Math.min(w, h) * 0.07, skies[palette][3], 'tb-sun');
  defs += sn.defs;
  body += sn.body;
  const greens = palette === 'night' ? ['#1b2b3a', '#15222f', '#0e1822'] : palette === 'day' ? ['#6fa85a', '#4f8d44', '#3a7035'] : ['#6a5a5a', '#4d4048', '#382c36'];
  body += ridge(w, h, [0.42, 0.38, 0.45, 0.4, 0.36, 0.43], greens[0]);
  // Rice terraces: stepped bands on the middle hill.
  body += ridge(w, h, [0.55, 0.5, 0.53, 0.47, 0.52], greens[1]);
  for (let i = 0; i < 6; i++) {
    const y = 0.56 + i * 0.035;
    body += ridge(w, h, [y + 0.02, y, y + 0.015, y - 0.01, y + 0.01], i % 2 ? greens[1] : greens[2], 'opacity="0.55"');
  }
  body += ridge(w, h, [0.78, 0.74, 0.76, 0.72], greens[2]);
  // The road curving towards the viewer.
  body += path(`M${f(w * 0.55)},${f(h * 0.62)} C${f(w * 0.4)},${f(h * 0.72)} ${f(w * 0.9)},${f(h * 0.8)} ${f(w * 0.6)},${f(h)} L${f(w * 0.05)},${f(h)} C${f(w * 0.45)},${f(h * 0.8)} ${f(w * 0.2)},${f(h * 0.72)} ${f(w * 0.52)},${f(h * 0.62)} Z`, 'url(#tb-road)');
  if (v === 2 || v === 3) {
    const dust = v % 2 === 1 ? 0.58 : 0.22; // behind the bus, whichever way it drives
    for (let i = 0; i < 6; i++) body += circle(w * (dust + rand() * 0.2), h * (0.84 + rand() * 0.1), h * (0.03 + rand() * 0.04), '#e7c9a5', 'opacity="0.45"');
  }
  const busColor = ['#f4f1e8', '#ffd23f', '#e85d3a', '#4fb3d9', '#f4f1e8'][v];
  const len = Math.min(w * 0.55, h * 0.75);
  body += minibus(w * (w > h ? 0.5 : 0.46), h * 0.93, len, busColor, v % 2 === 1);
  if (palette === 'night') body += poly([[w * 0.5 + len * 0.62, h * 0.8], [w, h * 0.7], [w, h * 0.98]], '#fff3b0', 'opacity="0.18"');
  return { defs, body };
}

function tsingyRush(w, h, v, rand) {
  const palette = ['day', 'sunset', 'dawn', 'day', 'dusk'][v];
  const s = sky('ts-sky', w, h, palette, 0.55);
  let defs = s.defs + linear('ts-rock', [[0, '#d7d3cf'], [1, '#6f6a70']]) + linear('ts-rock2', [[0, '#a9a3a6'], [1, '#4a4550']]);
  let body = s.body;
  const sn = sun(w * 0.25, h * 0.22, Math.min(w, h) * 0.06, skies[palette][3], 'ts-sun');
  defs += sn.defs;
  body += sn.body;
  const spires = (baseY, count, maxH, fill, green) => {
    let out = '';
    for (let i = 0; i < count; i++) {
      const x = (i / count) * w * 1.1 - w * 0.05 + rand() * (w / count) * 0.5;
      const sh = maxH * (0.5 + rand() * 0.5);
      const sw = (w / count) * (0.5 + rand() * 0.5);
      out += poly([[x - sw / 2, baseY], [x - sw * 0.1, baseY - sh * 0.7], [x, baseY - sh], [x + sw * 0.12, baseY - sh * 0.75], [x + sw / 2, baseY]], fill);
      out += poly([[x, baseY - sh], [x + sw * 0.12, baseY - sh * 0.75], [x + sw / 2, baseY], [x + sw * 0.08, baseY]], '#2a2630', 'opacity="0.35"');
    }
    out += ridge(w, h, Array.from({ length: 8 }, () => baseY / h - 0.01 + rand() * 0.03), green);
    return out;
  };
  body += spires(h * 0.62, 22, h * 0.3, 'url(#ts-rock2)', '#2d5a3a');
  body += spires(h * 0.82, 14, h * 0.42, 'url(#ts-rock)', '#1f4a2e');
  // A rope bridge between two spires, and a runner crossing it.
  const y = h * (0.42 + v * 0.02);
  const x0 = w * 0.1;
  const x1 = w * 0.9;
  body += path(`M${f(x0)},${f(y)} Q${f(w / 2)},${f(y + h * 0.08)} ${f(x1)},${f(y)}`, 'none', `stroke="#5a3b22" stroke-width="${f(h * 0.008)}"`);
  body += path(`M${f(x0)},${f(y - h * 0.05)} Q${f(w / 2)},${f(y + h * 0.03)} ${f(x1)},${f(y - h * 0.05)}`, 'none', `stroke="#5a3b22" stroke-width="${f(h * 0.004)}"`);
  for (let i = 1; i < 24; i++) {
    const t = i / 24;
    const bx = x0 + (x1 - x0) * t;
    const by = y + h * 0.08 * 4 * t * (1 - t) * 0.5;
    body += path(`M${f(bx)},${f(by)} L${f(bx)},${f(by - h * 0.05 + h * 0.04 * 4 * t * (1 - t) * 0.5)}`, 'none', `stroke="#5a3b22" stroke-width="${f(h * 0.003)}"`);
  }
  const rx = w * (0.35 + v * 0.08);
  const ry = y + h * 0.035;
  body += runner(rx, ry, h * 0.09);
  return { defs, body };
}

/** A running explorer in silhouette with a red scarf. */
function runner(x, base, size) {
  const u = size / 100;
  const stroke = (d, c = '#1b1a22', wdt = 12) => path(d, 'none', `stroke="${c}" stroke-width="${f(wdt * u)}" stroke-linecap="round" stroke-linejoin="round"`);
  let out = '';
  out += stroke(`M${f(x)},${f(base - 50 * u)} L${f(x - 22 * u)},${f(base - 22 * u)} L${f(x - 38 * u)},${f(base - 2 * u)}`);
  out += stroke(`M${f(x)},${f(base - 50 * u)} L${f(x + 18 * u)},${f(base - 24 * u)} L${f(x + 36 * u)},${f(base - 20 * u)}`);
  out += stroke(`M${f(x)},${f(base - 50 * u)} L${f(x + 8 * u)},${f(base - 88 * u)}`, '#1b1a22', 16);
  out += stroke(`M${f(x + 6 * u)},${f(base - 80 * u)} L${f(x - 18 * u)},${f(base - 62 * u)}`);
  out += stroke(`M${f(x + 6 * u)},${f(base - 80 * u)} L${f(x + 30 * u)},${f(base - 70 * u)}`);
  out += circle(x + 12 * u, base - 102 * u, 11 * u, '#1b1a22');
  out += stroke(`M${f(x + 4 * u)},${f(base - 90 * u)} q${f(-20 * u)},${f(-4 * u)} ${f(-34 * u)},${f(6 * u)}`, '#e23b3b', 6);
  return out;
}

function alaMaizina(w, h, v, rand) {
  let defs = linear('am-sky', [[0, '#02040a'], [0.5, '#0a1d2b'], [1, '#133a3f']]);
  defs += radial('am-moon', [[0, '#d8f2ff', 0.5], [1, '#d8f2ff', 0]]);
  let body = `<rect width="${w}" height="${h}" fill="url(#am-sky)"/>`;
  body += stars(rand, w, h, 120, 0.5, '#cfe8ff');
  const mx = w * 0.72;
  const my = h * 0.22;
  const mr = Math.min(w, h) * 0.08;
  body += circle(mx, my, mr * 3.5, 'url(#am-moon)') + circle(mx, my, mr, '#e9f6ff');
  const layers = [
    ['#0e2a33', 0.55, 0.16],
    ['#0a1f27', 0.68, 0.2],
    ['#06141a', 0.82, 0.26],
  ];
  for (const [color, y, size] of layers) {
    body += ridge(w, h, Array.from({ length: 10 }, () => y + rand() * 0.05), color);
    for (let i = 0; i < 12; i++) {
      const x = rand() * w;
      const th = h * size * (0.7 + rand() * 0.6);
      body += rect(x - th * 0.025, h * y - th * 0.9, th * 0.05, th, color);
      body += ellipse(x, h * y - th * 0.9, th * 0.22, th * 0.3, color);
    }
    body += rect(0, h * y - h * 0.02, w, h * 0.05, '#7fb7c9', 'opacity="0.07"');
  }
  // Pairs of glowing eyes in the dark.
  for (let i = 0; i < 7; i++) {
    const x = w * (0.08 + rand() * 0.84);
    const y = h * (0.6 + rand() * 0.3);
    const r = h * (0.006 + rand() * 0.006);
    const c = rand() < 0.5 ? '#ffd84a' : '#7dffb2';
    body += circle(x, y, r, c) + circle(x + r * 3.2, y, r, c);
  }
  for (let i = 0; i < 30; i++) body += circle(rand() * w, h * (0.45 + rand() * 0.5), 1.5 + rand() * 2.5, '#b7ff8a', `opacity="${f(0.3 + rand() * 0.6)}"`);
  return { defs, body };
}

function baolinaCup(w, h, v, rand) {
  let defs = linear('bc-sky', [[0, '#060b1e'], [1, '#1b2a5a']]) + linear('bc-pitch', [[0, '#1f8a45'], [1, '#0f5c2c']]);
  defs += radial('bc-light', [[0, '#fffbe0', 0.9], [1, '#fffbe0', 0]]);
  let body = `<rect width="${w}" height="${h}" fill="url(#bc-sky)"/>`;
  // Stands full of supporters.
  const standTop = h * 0.22;
  const standBottom = h * 0.5;
  body += rect(0, standTop, w, standBottom - standTop, '#1a1f33');
  const colors = ['#fc3d32', '#ffffff', '#007e3a', '#ffd23f', '#4c7dff'];
  const dot = Math.max(2, h * 0.008);
  for (let y = standTop + dot * 2; y < standBottom - dot; y += dot * 3) {
    for (let x = dot; x < w; x += dot * 3) {
      if (rand() < 0.85) body += circle(x + rand() * dot, y, dot, colors[Math.floor(rand() * colors.length)], 'opacity="0.8"');
    }
  }
  // Flag bunting along the stand's front: white, red, green.
  for (let x = 0; x < w; x += h * 0.06) {
    const i = Math.round(x / (h * 0.06)) % 3;
    body += poly([[x, standBottom], [x + h * 0.05, standBottom], [x + h * 0.025, standBottom + h * 0.04]], ['#ffffff', '#fc3d32', '#007e3a'][i]);
  }
  for (const lx of [0.08, 0.92]) {
    body += rect(w * lx - 4, h * 0.02, 8, standTop, '#3a415c');
    body += rect(w * lx - h * 0.05, h * 0.02, h * 0.1, h * 0.05, '#fffbe0');
    body += circle(w * lx, h * 0.045, h * 0.25, 'url(#bc-light)');
  }
  // The pitch in perspective, with mown stripes and lines.
  const top = standBottom + h * 0.04;
  body += rect(0, top, w, h - top, 'url(#bc-pitch)');
  for (let i = 0; i < 8; i++) {
    if (i % 2) continue;
    const x0 = (i / 8) * w;
    const x1 = ((i + 1) / 8) * w;
    body += poly([[x0, top], [x1, top], [(x1 - w / 2) * 1.8 + w / 2, h], [(x0 - w / 2) * 1.8 + w / 2, h]], '#ffffff', 'opacity="0.05"');
  }
  body += path(`M0,${f(top + h * 0.06)} L${f(w)},${f(top + h * 0.06)}`, 'none', `stroke="#ffffff" stroke-width="${f(h * 0.005)}" opacity="0.7"`);
  body += ellipse(w / 2, h * 0.82, w * 0.16, h * 0.07, 'none', `stroke="#ffffff" stroke-width="${f(h * 0.005)}" opacity="0.7"`);
  // The goal, standing on the far goal line.
  const gw = w * 0.22;
  const gx = w / 2 - gw / 2;
  const gh = h * 0.13;
  const gy = top + h * 0.06 - gh;
  body += rect(gx, gy, gw, gh, '#0b1a2e', 'opacity="0.35"');
  for (let i = 1; i < 12; i++) body += path(`M${f(gx + (gw * i) / 12)},${f(gy)} l0,${f(gh)}`, 'none', 'stroke="#ffffff" stroke-width="1" opacity="0.3"');
  for (let i = 1; i < 5; i++) body += path(`M${f(gx)},${f(gy + (gh * i) / 5)} l${f(gw)},0`, 'none', 'stroke="#ffffff" stroke-width="1" opacity="0.3"');
  body += path(`M${f(gx)},${f(gy + gh)} L${f(gx)},${f(gy)} L${f(gx + gw)},${f(gy)} L${f(gx + gw)},${f(gy + gh)}`, 'none', `stroke="#ffffff" stroke-width="${f(h * 0.008)}"`);
  // The ball, close to the viewer.
  body += ball(w * (w > h ? 0.7 : 0.62), h * 0.84, Math.min(w, h) * 0.1);
  return { defs, body };
}

function ball(cx, cy, r) {
  let out = ellipse(cx, cy + r * 1.02, r * 0.9, r * 0.18, '#000000', 'opacity="0.3"');
  out += circle(cx, cy, r, '#f7f7f2');
  const pent = (x, y, s, rot) => {
    const pts = Array.from({ length: 5 }, (_, i) => {
      const a = ((i * 72 + rot - 90) * Math.PI) / 180;
      return [x + Math.cos(a) * s, y + Math.sin(a) * s];
    });
    return poly(pts, '#1d1d24');
  };
  out += pent(cx, cy, r * 0.32, 0);
  for (let i = 0; i < 5; i++) {
    const a = ((i * 72 - 90 + 36) * Math.PI) / 180;
    out += pent(cx + Math.cos(a) * r * 0.82, cy + Math.sin(a) * r * 0.82, r * 0.22, 36 + i * 72);
  }
  out += circle(cx, cy, r, 'none', `stroke="#1d1d24" stroke-width="${f(r * 0.04)}"`);
  return out;
}

function nosyDrift(w, h, v, rand) {
  const palette = 'sunset';
  const horizon = 0.52;
  const s = sky('nd-sky', w, h, palette, horizon);
  let defs = s.defs + linear('nd-sea', [[0, '#2bb3c0'], [0.5, '#138a9e'], [1, '#0a4f6b']]);
  const sn = sun(w * 0.3, h * horizon - h * 0.06, Math.min(w, h) * 0.08, '#ffe3a3', 'nd-sun');
  defs += sn.defs;
  let body = s.body + sn.body;
  const hy = h * horizon;
  // Islands with palms on the horizon.
  for (const [cx, rw, rh] of [[0.72, 0.18, 0.07], [0.9, 0.08, 0.035], [0.12, 0.1, 0.04]]) {
    body += ellipse(w * cx, hy, w * rw, h * rh, '#2a3a3a');
    for (let i = 0; i < 4; i++) body += palm(w * (cx - rw * 0.5 + rand() * rw), hy - h * rh * 0.5, h * rh * 2.2, '#20302f', (rand() - 0.5) * 0.5);
  }
  body += rect(0, hy, w, h - hy, 'url(#nd-sea)');
  defs += linear('nd-glint', [[0, '#ffe3a3', 0.45], [1, '#ffe3a3', 0]]);
  body += poly([[w * 0.26, hy], [w * 0.34, hy], [w * 0.4, h * 0.8], [w * 0.2, h * 0.8]], 'url(#nd-glint)');
  for (let i = 0; i < 40; i++) {
    const y = hy + (h - hy) * Math.pow(rand(), 0.7);
    const len = w * (0.01 + ((y - hy) / (h - hy)) * 0.05);
    const x = rand() * w;
    body += path(`M${f(x)},${f(y)} l${f(len)},0`, 'none', `stroke="#ffffff" stroke-width="${f(1 + ((y - hy) / h) * 6)}" stroke-linecap="round" opacity="0.35"`);
  }
  // The speedboat drifting, its wake curling behind it.
  const bx = w * (w > h ? 0.56 : 0.5);
  const by = h * 0.8;
  const L = Math.min(w * 0.3, h * 0.5);
  for (const [dy, spread] of [[0.02, 0.1], [0.06, 0.32]]) {
    body += path(`M${f(bx - L * 0.45)},${f(by + L * dy)} Q${f(bx - L * 0.9)},${f(by + L * (dy + 0.02))} ${f(bx - L * 1.5)},${f(by + L * (dy - spread))}`, 'none', `stroke="#ffffff" stroke-width="${f(L * 0.035)}" stroke-linecap="round" opacity="0.6"`);
  }
  body += ellipse(bx - L * 0.55, by + L * 0.04, L * 0.14, L * 0.03, '#ffffff', 'opacity="0.5"');
  body += speedboat(bx, by, L, '#f4f1ea', '#e8453c');
  return { defs, body };
}

/** A speedboat seen from the side at an angle, hull and stripe colours given. */
function speedboat(x, y, len, hull, stripe) {
  const u = len / 100;
  let out = path(`M${f(x - 50 * u)},${f(y - 8 * u)} L${f(x + 52 * u)},${f(y - 14 * u)} Q${f(x + 40 * u)},${f(y + 8 * u)} ${f(x + 20 * u)},${f(y + 10 * u)} L${f(x - 44 * u)},${f(y + 8 * u)} Z`, hull);
  out += path(`M${f(x - 48 * u)},${f(y)} L${f(x + 46 * u)},${f(y - 5 * u)} L${f(x + 42 * u)},${f(y)} L${f(x - 46 * u)},${f(y + 4 * u)} Z`, stripe);
  out += path(`M${f(x - 10 * u)},${f(y - 10 * u)} L${f(x + 6 * u)},${f(y - 26 * u)} L${f(x + 24 * u)},${f(y - 12 * u)} Z`, '#9fd8ea', 'opacity="0.9"');
  out += rect(x - 40 * u, y - 18 * u, 14 * u, 10 * u, '#3a3f4a', `rx="${f(2 * u)}"`);
  return out;
}

function tana2099(w, h, v, rand) {
  let defs = linear('tn-sky', [[0, '#0a0620'], [0.55, '#3a0f5c'], [1, '#d63a8a']]);
  defs += radial('tn-planet', [[0, '#ff9ad5', 0.9], [0.7, '#7b3fd6', 0.6], [1, '#7b3fd6', 0]]);
  let body = `<rect width="${w}" height="${h}" fill="url(#tn-sky)"/>`;
  body += stars(rand, w, h, 80, 0.4, '#ffd6f5');
  body += circle(w * 0.78, h * 0.26, Math.min(w, h) * 0.2, 'url(#tn-planet)');
  body += circle(w * 0.78, h * 0.26, Math.min(w, h) * 0.11, '#ffb3e3', 'opacity="0.85"');
  // The hill of the upper town, crowned by the old palace.
  const hillTop = h * 0.36;
  body += path(`M${f(w * 0.05)},${f(h)} C${f(w * 0.25)},${f(h * 0.55)} ${f(w * 0.35)},${f(hillTop)} ${f(w * 0.5)},${f(hillTop)} C${f(w * 0.65)},${f(hillTop)} ${f(w * 0.75)},${f(h * 0.55)} ${f(w * 0.95)},${f(h)} Z`, '#1a0b2e');
  const px = w * 0.5;
  const u = h / 720;
  body += rect(px - 60 * u, hillTop - 50 * u, 120 * u, 50 * u, '#120620');
  body += poly([[px - 70 * u, hillTop - 50 * u], [px, hillTop - 92 * u], [px + 70 * u, hillTop - 50 * u]], '#120620');
  for (const tx of [-60, 60]) body += rect(px + tx * u - 9 * u, hillTop - 80 * u, 18 * u, 80 * u, '#120620');
  body += path(`M${f(px - 70 * u)},${f(hillTop - 50 * u)} L${f(px)},${f(hillTop - 92 * u)} L${f(px + 70 * u)},${f(hillTop - 50 * u)}`, 'none', `stroke="#3df2ff" stroke-width="${f(3 * u)}"`);
  // Towers with lit windows, in two rows.
  const neon = ['#3df2ff', '#ff4fd8', '#ffe14f', '#7cff6b'];
  const row = (baseY, count, maxH, color) => {
    let out = '';
    for (let i = 0; i < count; i++) {
      const bw = w / count;
      const x = i * bw + rand() * bw * 0.2;
      const bh = maxH * (0.35 + rand() * 0.65);
      out += rect(x, baseY - bh, bw * 0.8, bh + h, color);
      const c = neon[Math.floor(rand() * neon.length)];
      for (let wy = baseY - bh + 10 * u; wy < baseY - 6 * u; wy += 16 * u) {
        for (let wx = x + 6 * u; wx < x + bw * 0.8 - 8 * u; wx += 14 * u) {
          if (rand() < 0.35) out += rect(wx, wy, 6 * u, 8 * u, c, 'opacity="0.85"');
        }
      }
      if (rand() < 0.3) out += rect(x, baseY - bh, bw * 0.8, 3 * u, c);
    }
    return out;
  };
  body += row(h * 0.78, 16, h * 0.35, '#1e0f38');
  body += row(h * 1.0, 11, h * 0.35, '#100722');
  // Light trails of flying vehicles.
  for (let i = 0; i < 4; i++) {
    const y = h * (0.45 + rand() * 0.2);
    body += path(`M${f(-w * 0.1)},${f(y + h * 0.06)} Q${f(w * 0.5)},${f(y - h * 0.1)} ${f(w * 1.1)},${f(y)}`, 'none', `stroke="${neon[i]}" stroke-width="${f(2.5 * u)}" opacity="0.7"`);
  }
  return { defs, body };
}

export const scenes = {
  'ala-maizina': alaMaizina,
  'baobab-legends': baobabLegends,
  'baolina-cup': baolinaCup,
  'lemur-quest': lemurQuest,
  'nosy-drift': nosyDrift,
  'tana-2099': tana2099,
  'taxi-brousse': taxiBrousse,
  'tsingy-rush': tsingyRush,
};

export const hudAccent = {
  'baobab-legends': '#ffb15c',
  'lemur-quest': '#8fd17a',
  'taxi-brousse': '#ffd23f',
  'tsingy-rush': '#4c7dff',
};
