import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../..', import.meta.url));

// The build the tests drive: ZUMI_BUILD_DIR, else the build folder the test command makes.
export const buildDir = process.env.ZUMI_BUILD_DIR ?? path.join(ROOT, 'build');

// The path of a program of the build, e.g. program('pc/client/quorvenadlix_pc').
export function program(relativePath) {
  const file = path.join(buildDir, relativePath);
  if (!existsSync(file)) throw new Error(`${file} is not built (cmake --build ${buildDir})`);
  return file;
}
