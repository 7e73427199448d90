/** Opens `url` in the system browser; falls back to a new browser window. Never rejects. */
export async function openInBrowser(url: string): Promise<void> {
  try {
    const { openUrl } = await import('./opener');
    await openUrl(url);
  } catch {
    try {
      window.open(url, '_blank', 'noopener');
    } catch {
      // Nothing more can be done: the fallback's failure is not reported.
    }
  }
}
