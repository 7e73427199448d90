// Game icons: a rounded tile with its own gradient and a flat motif, transparent around the
// tile. Drawn on a 256-unit square. Also the application's own mark.
import { circle, ellipse, linear, path, poly, rect, svg } from './kit.mjs';

const S = 256;
const stroke = (d, color, width, extra = '') =>
  path(d, 'none', `stroke="${color}" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round" ${extra}`);

/** The tile: gradient fill, a soft top highlight, and the motif on top. */
function tile(id, top, bottom, motif) {
  const defs =
    linear(`${id}-bg`, [[0, top], [1, bottom]], [0, 0, 0.4, 1]) +
    linear(`${id}-hi`, [[0, '#ffffff', 0.22], [1, '#ffffff', 0]]);
  const body =
    rect(8, 8, 240, 240, `url(#${id}-bg)`, 'rx="56"') +
    rect(8, 8, 240, 120, `url(#${id}-hi)`, 'rx="56"') +
    rect(8.5, 8.5, 239, 239, 'none', 'rx="55.5" stroke="#ffffff" stroke-opacity="0.18"') +
    motif;
  return svg(S, S, defs, body);
}

const shadow = (cx, cy, rx) => ellipse(cx, cy, rx, rx * 0.16, '#000000', 'opacity="0.22"');

export const icons = {
  baobab: () =>
    tile('baobab', '#ffb35c', '#e0552f',
      circle(128, 150, 64, '#ffe2a6', 'opacity="0.55"') +
      shadow(128, 206, 70) +
      path('M104,206 C98,170 112,128 116,100 L140,100 C144,128 158,170 152,206 Z', '#4a2418') +
      stroke('M120,104 Q100,84 78,80 M126,100 Q120,74 110,60 M132,100 Q140,72 152,62 M138,104 Q160,86 180,82', '#4a2418', 10) +
      ellipse(76, 76, 22, 12, '#2f6b3a') + ellipse(108, 56, 20, 11, '#2f6b3a') + ellipse(154, 58, 20, 11, '#2f6b3a') + ellipse(182, 78, 22, 12, '#2f6b3a')),

  chameleon: () =>
    tile('chameleon', '#7be07b', '#1f8f5a',
      stroke('M72,176 C56,176 48,160 58,150 C66,142 80,148 76,158', '#1e5c3a', 14) +
      path('M70,170 C80,120 130,100 176,112 C200,118 212,138 200,156 C188,174 150,180 110,176 C92,174 78,176 70,170 Z', '#c7f464') +
      path('M176,112 C196,100 214,110 214,128 L200,156 C210,140 200,120 176,112 Z', '#9be15d') +
      circle(178, 132, 17, '#ffffff') + circle(182, 132, 8, '#1e2a1e') +
      stroke('M96,176 L90,200 M150,178 L156,200', '#1e5c3a', 10) +
      stroke('M100,150 Q120,136 140,150 Q160,136 176,150', '#ff8a3d', 6, 'opacity="0.9"') +
      stroke('M80,200 L190,200', '#6b3e1f', 10)),

  dragon: () =>
    tile('dragon', '#ff6b6b', '#8e1f3b',
      path('M70,190 C70,130 110,84 170,80 L200,66 L192,96 C206,110 210,132 200,150 L168,150 C176,160 176,176 166,186 L150,172 L140,194 L120,176 L100,196 L92,176 Z', '#ffd166') +
      path('M170,80 L150,48 L146,86 Z M150,84 L120,56 L126,94 Z', '#ffb347') +
      circle(170, 108, 9, '#3a0d1c') +
      stroke('M182,134 L200,136', '#3a0d1c', 6) +
      path('M204,142 C226,138 232,124 226,112 C236,128 232,150 206,152 Z', '#ff9f1c')),

  drum: () =>
    tile('drum', '#f6c453', '#c0612b',
      shadow(128, 214, 66) +
      path('M72,92 L184,92 L172,206 L84,206 Z', '#8a3b1f') +
      ellipse(128, 92, 56, 20, '#f7e7c6') +
      ellipse(128, 92, 56, 20, 'none', 'stroke="#5a2412" stroke-width="6"') +
      stroke('M76,104 L96,200 M108,112 L112,204 M148,112 L144,204 M180,104 L160,200 M92,110 L140,204 M164,110 L116,204', '#f7e7c6', 4, 'opacity="0.8"') +
      rect(82, 196, 92, 12, '#5a2412', 'rx="6"')),

  fanorona: () => {
    const x0 = 56;
    const y0 = 80;
    const dx = 36;
    const dy = 48;
    let lines = '';
    for (let r = 0; r < 3; r++) lines += `M${x0},${y0 + r * dy} L${x0 + 4 * dx},${y0 + r * dy} `;
    for (let c = 0; c < 5; c++) lines += `M${x0 + c * dx},${y0} L${x0 + c * dx},${y0 + 2 * dy} `;
    lines += `M${x0},${y0} L${x0 + 2 * dx},${y0 + 2 * dy} L${x0 + 4 * dx},${y0} M${x0},${y0 + 2 * dy} L${x0 + 2 * dx},${y0} L${x0 + 4 * dx},${y0 + 2 * dy}`;
    let stones = '';
    for (let r = 0; r < 3; r++) {
      for (let c = 0; c < 5; c++) {
        if (r === 1 && c === 2) continue;
        const dark = r === 0 || (r === 1 && c % 2 === 0 && c < 2) || (r === 1 && c === 3);
        stones += circle(x0 + c * dx, y0 + r * dy, 13, dark ? '#2b1d14' : '#fff6e6', 'stroke="#2b1d14" stroke-width="3"');
      }
    }
    return tile('fanorona', '#e6b980', '#9c5b2e', rect(40, 64, 176, 128, '#c98b4f', 'rx="14"') + stroke(lines, '#5a3418', 5) + stones);
  },

  football: () => {
    const pent = (x, y, s, rot) =>
      poly(Array.from({ length: 5 }, (_, i) => {
        const a = ((i * 72 + rot - 90) * Math.PI) / 180;
        return [x + Math.cos(a) * s, y + Math.sin(a) * s];
      }), '#1d1d24');
    let ball = circle(128, 124, 72, '#fbfbf7');
    ball += pent(128, 124, 24, 0);
    for (let i = 0; i < 5; i++) {
      const a = ((i * 72 - 54) * Math.PI) / 180;
      ball += pent(128 + Math.cos(a) * 60, 124 + Math.sin(a) * 60, 16, 36 + i * 72);
    }
    ball += circle(128, 124, 72, 'none', 'stroke="#1d1d24" stroke-width="4"');
    return tile('football', '#3ad37a', '#0f7a45', shadow(128, 212, 60) + ball);
  },

  lemur: () =>
    tile('lemur', '#a0e6c8', '#2f8f7a',
      path('M68,92 L56,52 L98,76 Z M188,92 L200,52 L158,76 Z', '#5f5b63') +
      circle(128, 132, 76, '#8e8a92') +
      ellipse(128, 142, 54, 60, '#f4f1ea') +
      ellipse(104, 122, 22, 26, '#1d1b1f') + ellipse(152, 122, 22, 26, '#1d1b1f') +
      circle(104, 122, 13, '#ffb020') + circle(152, 122, 13, '#ffb020') +
      circle(104, 122, 6, '#1d1b1f') + circle(152, 122, 6, '#1d1b1f') +
      path('M118,160 L138,160 L128,174 Z', '#1d1b1f')),

  'mofo-chef': () =>
    tile('mofo-chef', '#ffd27a', '#e07a2f',
      path('M84,112 C60,112 56,80 80,74 C84,50 116,44 128,62 C140,44 172,50 176,74 C200,80 196,112 172,112 L168,138 L88,138 Z', '#ffffff') +
      rect(88, 132, 80, 16, '#f1ece4', 'rx="4"') +
      shadow(128, 212, 74) +
      ellipse(128, 196, 76, 18, '#6b3e1f') +
      ellipse(96, 186, 22, 12, '#d98b3a') + ellipse(128, 182, 22, 12, '#e9a04a') + ellipse(160, 186, 22, 12, '#d98b3a') +
      ellipse(96, 183, 12, 5, '#f6c27a') + ellipse(128, 179, 12, 5, '#f9d08f') + ellipse(160, 183, 12, 5, '#f6c27a')),

  pirogue: () =>
    tile('pirogue', '#5fd3f3', '#1565a8',
      circle(176, 76, 22, '#fff1b8') +
      path('M40,150 C80,180 176,180 216,150 L204,170 C168,196 88,196 52,170 Z', '#6b3e1f') +
      path('M48,152 C88,174 168,174 208,152', 'none', 'stroke="#9a5d31" stroke-width="6"') +
      stroke('M150,96 L112,176', '#4a2a12', 8) +
      ellipse(110, 180, 10, 16, '#4a2a12', 'transform="rotate(25 110 180)"') +
      path('M24,196 Q56,186 88,196 T152,196 T216,196 L232,196 L232,232 L24,232 Z', '#0f4f86', 'opacity="0.8"') +
      stroke('M36,206 Q60,198 84,206 M120,212 Q144,204 168,212', '#bfefff', 5, 'opacity="0.7"')),

  'pixel-heart': () => {
    const grid = ['.XX...XX.', 'XXXX.XXXX', 'XXXXXXXXX', 'XXXXXXXXX', '.XXXXXXX.', '..XXXXX..', '...XXX...', '....X....'];
    const cell = 20;
    const ox = 128 - (9 * cell) / 2;
    const oy = 60;
    let px = '';
    grid.forEach((row, y) =>
      [...row].forEach((c, x) => {
        if (c === 'X') px += rect(ox + x * cell, oy + y * cell, cell, cell, (x + y) % 5 === 0 ? '#ff8fab' : '#ff3d6e');
      }),
    );
    px += rect(ox + cell, oy + cell, cell, cell, '#ffffff', 'opacity="0.8"');
    return tile('pixel-heart', '#6d5bff', '#2b1b7a', px);
  },

  puzzle: () =>
    tile('puzzle', '#b388ff', '#5b2bbd',
      path('M64,84 L108,84 C104,60 152,60 148,84 L192,84 L192,128 C216,124 216,172 192,168 L192,212 L64,212 L64,168 C88,172 88,124 64,128 Z', '#ffd166') +
      path('M64,84 L108,84 C104,60 152,60 148,84 L192,84 L192,128', 'none', 'stroke="#ffffff" stroke-width="6" stroke-opacity="0.45"')),

  quiz: () =>
    tile('quiz', '#4fc3f7', '#3f51b5',
      path('M56,64 L200,64 C212,64 220,72 220,84 L220,164 C220,176 212,184 200,184 L116,184 L80,214 L84,184 L56,184 C44,184 36,176 36,164 L36,84 C36,72 44,64 56,64 Z', '#ffffff') +
      stroke('M104,102 C104,80 152,78 152,102 C152,120 128,120 128,142', '#3f51b5', 16) +
      circle(128, 164, 9, '#3f51b5')),

  'racing-car': () =>
    tile('racing-car', '#ff7a59', '#b3122e',
      stroke('M28,112 L70,112 M20,134 L60,134 M32,156 L64,156', '#ffffff', 6, 'opacity="0.6"') +
      path('M60,160 L74,128 L118,120 L140,96 L178,96 L196,124 L226,132 L230,160 Z', '#ffd60a') +
      path('M144,104 L174,104 L186,124 L134,124 Z', '#2a3d66') +
      rect(92, 132, 40, 10, '#b3122e', 'rx="4"') +
      circle(96, 164, 20, '#1c1c22') + circle(96, 164, 8, '#c8ccd6') + circle(198, 164, 20, '#1c1c22') + circle(198, 164, 8, '#c8ccd6')),

  rocket: () =>
    tile('rocket', '#5b6cff', '#1a1f5e',
      circle(70, 70, 3, '#ffffff') + circle(196, 58, 4, '#ffffff') + circle(200, 170, 3, '#ffffff') + circle(56, 180, 4, '#ffffff', 'opacity="0.7"') +
      path('M128,40 C160,70 166,120 156,170 L100,170 C90,120 96,70 128,40 Z', '#f4f6fb') +
      circle(128, 108, 16, '#4c7dff', 'stroke="#2a3566" stroke-width="6"') +
      path('M100,140 L76,178 L104,170 Z M156,140 L180,178 L152,170 Z', '#ff4d6d') +
      path('M108,172 L148,172 L138,206 C134,220 122,220 118,206 Z', '#ffb020')),

  speedboat: () =>
    tile('speedboat', '#48d1e0', '#0a6e9c',
      path('M28,190 Q64,176 100,190 T172,190 T244,190 L244,232 L28,232 Z', '#0a4f78', 'opacity="0.6"') +
      path('M40,150 L214,132 Q196,178 160,180 L56,176 Z', '#f4f1ea') +
      path('M48,160 L206,146 L198,158 L52,170 Z', '#e8453c') +
      path('M112,138 L138,104 L168,134 Z', '#9fd8ea') +
      stroke('M44,184 Q20,176 12,186', '#ffffff', 8, 'opacity="0.7"')),

  'sword-shield': () =>
    tile('sword-shield', '#8fa3bf', '#34445e',
      stroke('M70,190 L186,74', '#e6edf5', 16) +
      stroke('M176,64 L196,84', '#e6edf5', 10) +
      stroke('M78,160 L102,184', '#c9a227', 12) +
      stroke('M60,200 L76,184', '#6b3e1f', 14) +
      path('M128,72 L184,92 C184,150 160,186 128,204 C96,186 72,150 72,92 Z', '#d64545', 'transform="translate(18 14) scale(0.86)"') +
      path('M128,96 L164,108 C164,146 150,168 128,182 Z', '#ffffff', 'opacity="0.25" transform="translate(18 14) scale(0.86)"')),

  'taxi-brousse': () =>
    tile('taxi-brousse', '#ffd54f', '#f08c00',
      rect(52, 76, 152, 16, '#2c2c34', 'rx="4"') +
      rect(60, 56, 40, 22, '#d9493a', 'rx="5"') + rect(104, 50, 34, 28, '#3a7bd5', 'rx="5"') + rect(142, 58, 50, 20, '#2fa86b', 'rx="5"') +
      rect(40, 92, 176, 84, '#f4f1e8', 'rx="18"') +
      rect(40, 140, 176, 10, '#d9493a') +
      rect(54, 104, 40, 30, '#9fd0e6', 'rx="5"') + rect(102, 104, 40, 30, '#9fd0e6', 'rx="5"') + rect(150, 104, 52, 30, '#9fd0e6', 'rx="5"') +
      circle(84, 180, 20, '#1c1c22') + circle(84, 180, 8, '#c8ccd6') + circle(176, 180, 20, '#1c1c22') + circle(176, 180, 8, '#c8ccd6')),

  treasure: () =>
    tile('treasure', '#ffcf5c', '#b8651b',
      path('M56,112 C56,76 200,76 200,112 Z', '#8a4b1f') +
      rect(56, 112, 144, 88, '#a75a25', 'rx="6"') +
      rect(56, 112, 144, 12, '#e0a43a') +
      rect(116, 104, 24, 40, '#e0a43a', 'rx="4"') + rect(124, 120, 8, 12, '#4a2410', 'rx="2"') +
      rect(76, 112, 10, 88, '#e0a43a') + rect(170, 112, 10, 88, '#e0a43a') +
      circle(92, 92, 10, '#fff4b8') + circle(164, 90, 8, '#fff4b8') +
      stroke('M128,52 L128,66 M104,58 L110,70 M152,58 L146,70', '#fff4b8', 6)),

  vanilla: () =>
    tile('vanilla', '#fff2c4', '#d9a441',
      stroke('M80,210 C90,160 110,110 160,60', '#3b2312', 12) +
      stroke('M100,214 C112,166 132,120 184,76', '#4a2c16', 10) +
      path('M150,120 C170,104 196,108 196,128 C180,126 164,132 150,120 Z', '#f8f4e3') +
      path('M150,120 C156,96 176,86 190,96 C178,104 164,110 150,120 Z', '#fffaf0') +
      path('M150,120 C134,100 136,80 150,76 C154,92 154,106 150,120 Z', '#fffaf0') +
      path('M150,120 C130,126 116,142 126,154 C136,142 146,132 150,120 Z', '#f8f4e3') +
      circle(152, 120, 8, '#f2c94c') +
      path('M64,170 C72,150 92,146 100,160 C86,162 76,168 64,170 Z', '#5c9e31')),

  zebu: () =>
    tile('zebu', '#c9a27a', '#6d4226',
      path('M70,70 C58,58 56,40 66,32 C70,48 82,60 96,66 Z M186,70 C198,58 200,40 190,32 C186,48 174,60 160,66 Z', '#fff6e6') +
      path('M88,76 C110,60 146,60 168,76 C176,108 166,150 150,176 C142,190 114,190 106,176 C90,150 80,108 88,76 Z', '#f2e6d6') +
      path('M64,96 C74,86 86,88 92,96 C84,106 72,106 64,96 Z M192,96 C182,86 170,88 164,96 C172,106 184,106 192,96 Z', '#e2d2bd') +
      circle(108, 112, 8, '#2a1a10') + circle(148, 112, 8, '#2a1a10') +
      ellipse(128, 170, 24, 16, '#d8b8a0') + circle(120, 170, 4, '#2a1a10') + circle(136, 170, 4, '#2a1a10')),
};

/** The application's mark: an accent square, a gamepad and the flag's three colours. */
export function appIcon() {
  const accent = '#4c7dff';
  const body =
    rect(0, 0, 40, 40, accent, 'rx="9"') +
    path('M12,11 L28,11 C32.5,11 35,14 35.5,18.5 L36,23 C36.3,26 34,27.5 32,26 L28.5,23 L11.5,23 L8,26 C6,27.5 3.7,26 4,23 L4.5,18.5 C5,14 7.5,11 12,11 Z', '#ffffff') +
    stroke('M10.5,17 L15.5,17 M13,14.5 L13,19.5', accent, 2) +
    circle(26, 15.8, 1.4, accent) +
    circle(29.4, 18.6, 1.4, accent) +
    stroke('M7.5,32.5 L13.5,32.5', '#ffffff', 3) +
    stroke('M17.5,32.5 L23.5,32.5', '#fc3d32', 3) +
    stroke('M27.5,32.5 L32.5,32.5', '#007e3a', 3);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">${body}</svg>`;
}

