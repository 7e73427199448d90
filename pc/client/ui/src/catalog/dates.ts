// Catalogue dates as the page shows them: "12 sept. 2026".

const frenchDate = new Intl.DateTimeFormat('fr-FR', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

function readDate(value: string): Date | undefined {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date;
}

/**
 * An ISO 8601 date or date-time in the French short form, read in UTC; empty for no value.
 * Throws when the text does not read as a date, so that a record carrying one is refused.
 */
export function formatDate(value: string | null | undefined): string {
  if (!value) return '';
  const date = readDate(value);
  if (!date) throw new RangeError(`Date illisible : ${value}`);
  return frenchDate.format(date);
}

/** The same form for a view to show: a text that does not read as a date shows as no text. */
export function formatShownDate(value: string | null | undefined): string {
  const date = value ? readDate(value) : undefined;
  return date ? frenchDate.format(date) : '';
}
