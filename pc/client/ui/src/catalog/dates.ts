// Catalogue dates as the page shows them: "12 sept. 2026".

const frenchDate = new Intl.DateTimeFormat('fr-FR', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** The server's form: a calendar date, optionally followed by a time and a zone. */
const isoDateTime = /^(\d{4})-(\d{2})-(\d{2})(?:T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:\d{2})?)?$/;

/** The date of an ISO 8601 text; a text in another form, or a day the calendar lacks, reads as none. */
function readDate(value: string): Date | undefined {
  const parts = isoDateTime.exec(value);
  if (!parts) return undefined;
  const [year, month, day] = parts.slice(1, 4).map(Number) as [number, number, number];
  const calendarDay = new Date(Date.UTC(year, month - 1, day));
  if (calendarDay.getUTCMonth() !== month - 1 || calendarDay.getUTCDate() !== day) return undefined;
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
