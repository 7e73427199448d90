// A title with every word start that the query matches drawn in the accent colour.
import { highlightRuns } from '../catalog/highlight';

export function HighlightedTitle({ text, query }: { text: string; query: string }) {
  return (
    <>
      {highlightRuns(text, query).map((run, index) =>
        run.marked ? (
          <mark key={index} className="bg-transparent text-accent">
            {run.text}
          </mark>
        ) : (
          run.text
        ),
      )}
    </>
  );
}
