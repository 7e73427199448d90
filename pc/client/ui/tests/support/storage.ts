// A local storage that refuses every write for the rest of the calling test, as a full one does.
import { onTestFinished, vi } from 'vitest';

export function refuseStorageWrites(): void {
  const refused = vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
    throw new DOMException('Quota dépassé', 'QuotaExceededError');
  });
  onTestFinished(() => refused.mockRestore());
}
