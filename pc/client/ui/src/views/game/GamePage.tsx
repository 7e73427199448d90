// Placeholder until the game page is built: its route shows the game's slug only.
export function GamePage({ slug }: { slug: string }) {
  return <h1 className="sr-only">{slug}</h1>;
}
