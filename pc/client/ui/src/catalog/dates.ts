// Catalogue dates as the page shows them: "12 sept. 2026".

const frenchDate = new Intl.DateTimeFormat('fr-FR', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/**
 * An ISO 8601 date or date-time in the French short form, read in UTC; empty for no value.
 * Throws when the text does not read as a date.
 */
export function formatDate(value: string | null | undefined): string {
  if (!value) return '';
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) throw new RangeError(`Date illisible : ${value}`);
  return frenchDate.format(date);
}
