// The locally made mark: a pill with the national flag and its label.
import { badge } from './patterns';

export function MadeInMgBadge({ label }: { label: string }) {
  return (
    <span className={`inline-flex items-center gap-1.5 ${badge.madeInMg}`}>
      <span aria-hidden="true" className="flex h-2.5 w-3.5 shrink-0 overflow-hidden rounded-[2px]">
        <span className="w-1/3 bg-white" />
        <span className="flex flex-1 flex-col">
          <span className="flex-1 bg-[#fc3d32]" />
          <span className="flex-1 bg-[#007e3a]" />
        </span>
      </span>
      {label}
    </span>
  );
}
