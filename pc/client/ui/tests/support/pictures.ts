// The pictures the page ships under /placeholders/: folder, name, pixel size and encoding.

export interface ExpectedPicture {
  path: string;
  width: number;
  height: number;
  kind: 'lossy' | 'lossy+alpha';
}

const games = ['ala-maizina', 'baobab-legends', 'baolina-cup', 'lemur-quest', 'nosy-drift', 'tana-2099', 'taxi-brousse', 'tsingy-rush'];
const shortCovers = new Set(['ala-maizina', 'lemur-quest', 'tana-2099', 'tsingy-rush']);
const shotGames = ['baobab-legends', 'lemur-quest', 'taxi-brousse-madness', 'tsingy-rush'];
const icons = [
  'baobab', 'chameleon', 'dragon', 'drum', 'fanorona', 'football', 'lemur', 'mofo-chef', 'pirogue', 'pixel-heart',
  'puzzle', 'quiz', 'racing-car', 'rocket', 'speedboat', 'sword-shield', 'taxi-brousse', 'treasure', 'vanilla', 'zebu',
];

const lossy = (path: string, width: number, height: number): ExpectedPicture => ({ path, width, height, kind: 'lossy' });

export const expectedPictures: ExpectedPicture[] = [
  ...games.map((g) => lossy(`covers/${g}.webp`, 1280, shortCovers.has(g) ? 714 : 720)),
  ...games.map((g) => lossy(`covers-small/${g}.webp`, 300, 400)),
  ...games.map((g) => lossy(`tiny/${g}.webp`, 18, 24)),
  ...shotGames.flatMap((g) => [1, 2, 3, 4].map((i) => lossy(`shots/${g}-${i}.webp`, 1280, 720))),
  ...shotGames.map((g) => lossy(`shots-small/${g}-1.webp`, 320, 180)),
  ...icons.map((name): ExpectedPicture => ({ path: `icons/${name}.webp`, width: 256, height: 256, kind: 'lossy+alpha' })),
];
