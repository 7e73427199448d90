// The game page's minimum and recommended configurations, side by side.
import { useTranslation } from 'react-i18next';
import type { CatalogGame, SystemSpec } from '../../catalog/catalogGame';

const specRows = ['os', 'cpu', 'ram', 'gpu', 'storage'] as const satisfies readonly (keyof SystemSpec)[];

export function GameRequirements({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  return (
    <section>
      <h2 className="mb-5 font-display text-2xl font-bold">{t('game.requirements')}</h2>
      <div className="grid gap-4 main-lg:grid-cols-2">
        <SpecCard title={t('game.minimum')} spec={game.minimum} border="border-line" />
        <SpecCard title={t('game.recommended')} spec={game.recommended} border="border-accent/40" />
      </div>
    </section>
  );
}

function SpecCard({ title, spec, border }: { title: string; spec: SystemSpec; border: string }) {
  const { t } = useTranslation();
  return (
    <div className={`rounded-xl border bg-surface p-5 ${border}`}>
      <h3 className="mb-4 font-semibold">{title}</h3>
      <dl className="grid grid-cols-[130px_1fr] gap-x-4 gap-y-2 text-sm">
        {specRows.map((row) => (
          <div key={row} className="contents">
            <dt className="text-muted">{t(`game.req.${row}`)}</dt>
            <dd>{spec[row]}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
