// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { expectedPictures } from '../support/pictures';

const uiDir = join(__dirname, '..', '..');
const placeholders = join(uiDir, 'public', 'placeholders');

interface WebpInfo {
  width: number;
  height: number;
  kind: 'lossy' | 'lossy+alpha' | 'other';
}

/** Reads the size and encoding of a WebP file from its RIFF chunks. */
function webpInfo(bytes: Buffer): WebpInfo {
  expect(bytes.toString('latin1', 0, 4)).toBe('RIFF');
  expect(bytes.toString('latin1', 8, 12)).toBe('WEBP');
  expect(bytes.readUInt32LE(4)).toBe(bytes.length - 8);
  const chunks = new Map<string, number>();
  for (let at = 12; at + 8 <= bytes.length; ) {
    const size = bytes.readUInt32LE(at + 4);
    chunks.set(bytes.toString('latin1', at, at + 4), at + 8);
    at += 8 + size + (size % 2);
  }
  const vp8 = chunks.get('VP8 ');
  const vp8x = chunks.get('VP8X');
  if (vp8x !== undefined) {
    const alphaFlag = (bytes[vp8x]! & 0x10) !== 0;
    return {
      width: bytes.readUIntLE(vp8x + 4, 3) + 1,
      height: bytes.readUIntLE(vp8x + 7, 3) + 1,
      kind: alphaFlag && chunks.has('ALPH') && vp8 !== undefined ? 'lossy+alpha' : 'other',
    };
  }
  if (vp8 === undefined) return { width: 0, height: 0, kind: 'other' };
  expect(bytes.subarray(vp8 + 3, vp8 + 6)).toEqual(Buffer.from([0x9d, 0x01, 0x2a]));
  return {
    width: bytes.readUInt16LE(vp8 + 6) & 0x3fff,
    height: bytes.readUInt16LE(vp8 + 8) & 0x3fff,
    kind: 'lossy',
  };
}

describe('embedded pictures', () => {
  it('are exactly the expected files', () => {
    const present = readdirSync(placeholders, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => join(entry.parentPath, entry.name).slice(placeholders.length + 1))
      .sort();
    expect(present).toEqual(expectedPictures.map((p) => p.path).sort());
  });

  it.each(expectedPictures)('$path is $width × $height, $kind', ({ path, width, height, kind }) => {
    expect(webpInfo(readFileSync(join(placeholders, path)))).toEqual({ width, height, kind });
  });
});

describe('application icon', () => {
  it.each([16, 24, 32, 48, 64, 256])('%d px is a square 32-bit PNG', (size) => {
    const png = readFileSync(join(uiDir, 'app-icon', `zumi-store-${size}.png`));
    expect(png.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
    expect(png.toString('latin1', 12, 16)).toBe('IHDR');
    expect([png.readUInt32BE(16), png.readUInt32BE(20), png[24], png[25]]).toEqual([size, size, 8, 6]);
  });
});
