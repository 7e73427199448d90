// Members of a server record read by type. A member of the wrong type makes the whole record
// unreadable, so that a damaged list is refused instead of reaching the views half-mapped.

export type Fields = Readonly<Record<string, unknown>>;

function unreadable(member: string): never {
  throw new TypeError(`Fiche de jeu illisible : ${member}`);
}

/** An object that is neither null nor a list. */
export function fields(value: unknown, member: string): Fields {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) unreadable(member);
  return value as Fields;
}

/** A member that may be null or missing; undefined then. */
function optional<T>(read: (record: Fields, key: string) => T) {
  return (record: Fields, key: string): T | undefined => (record[key] == null ? undefined : read(record, key));
}

export function text(record: Fields, key: string): string {
  const value = record[key];
  return typeof value === 'string' ? value : unreadable(key);
}

export function amount(record: Fields, key: string): number {
  const value = record[key];
  return typeof value === 'number' && Number.isFinite(value) ? value : unreadable(key);
}

export function texts(record: Fields, key: string): string[] {
  const value = record[key];
  return Array.isArray(value) && value.every((item) => typeof item === 'string') ? value : unreadable(key);
}

function flag(record: Fields, key: string): boolean {
  const value = record[key];
  return typeof value === 'boolean' ? value : unreadable(key);
}

export const optionalText = optional(text);
export const optionalAmount = optional(amount);
export const optionalTexts = optional(texts);
export const optionalFlag = optional(flag);
export const optionalFields = optional((record, key) => fields(record[key], key));
