// The download limit between bytes per second (what the native side stores) and Mo/s as the
// user reads and types it. Integer arithmetic on the digits throughout: a product of floats is
// not exact near the top of the range, and the native side refuses anything that is not a
// whole multiple of 10,000 bytes per second.

const bytesPerMo = 1_000_000n;
/** The largest limit the native side accepts: 2^53 − 1 bytes per second. */
const largestLimit = 2n ** 53n - 1n;
/** Digits, then optionally one "." or "," and one or two digits. */
const customPattern = /^(\d+)(?:[.,](\d{1,2}))?$/;

/** The preset limits in Mo/s, in the order of the list; 0 means no limit. */
export const presetLimits = [0, 1, 2, 5] as const;

export function bytesOfPreset(mo: number): number {
  return mo * Number(bytesPerMo);
}

/** The preset that a limit in bytes per second is, if any. */
export function presetOf(bytes: number): number | undefined {
  return presetLimits.find((mo) => bytesOfPreset(mo) === bytes);
}

/** A limit as the field shows it: Mo/s in the shortest decimal form, with a decimal comma. */
export function limitText(bytes: number): string {
  const value = BigInt(bytes);
  const whole = (value / bytesPerMo).toString();
  const fraction = (value % bytesPerMo).toString().padStart(6, '0').replace(/0+$/, '');
  return fraction ? `${whole},${fraction}` : whole;
}

/** A limit the native side reports: a whole number of bytes per second it could have stored. */
export function isLimit(value: unknown): value is number {
  return Number.isSafeInteger(value) && (value as number) >= 0;
}

/**
 * The byte count that the typed text asks for, when the text (trimmed) has the custom form:
 * none for anything else.
 */
export function candidateBytes(text: string): bigint | undefined {
  const match = customPattern.exec(text.trim());
  if (!match) return undefined;
  const [, whole = '', fraction = ''] = match;
  return BigInt(whole) * bytesPerMo + BigInt(fraction.padEnd(6, '0'));
}

/** The byte count to send for the typed text, or none when the text is no valid limit. */
export function customLimitBytes(text: string): number | undefined {
  const bytes = candidateBytes(text);
  if (bytes === undefined || bytes < 1n || bytes > largestLimit) return undefined;
  return Number(bytes);
}
