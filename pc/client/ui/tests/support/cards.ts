// Reads game cards as a user sees them: their titles, in page order.

/** The titles of the game cards inside `root`. */
export function cardTitles(root: ParentNode = document.body): (string | null)[] {
  return [...root.querySelectorAll('button > span.truncate.font-semibold')].map((title) => title.textContent);
}
