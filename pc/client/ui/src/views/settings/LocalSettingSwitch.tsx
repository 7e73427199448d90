// A switch whose value lives in the component alone: it starts at `initial` each time it is
// shown and is neither stored nor sent.
import { useState } from 'react';
import { SettingsSwitch } from './SettingsSwitch';

export function LocalSettingSwitch({ label, initial }: { label: string; initial: boolean }) {
  const [on, setOn] = useState(initial);
  return <SettingsSwitch label={label} on={on} onToggle={() => setOn((value) => !value)} />;
}
