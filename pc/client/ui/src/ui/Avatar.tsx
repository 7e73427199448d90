// A person's avatar: the initial on the colour of their avatar key, covered by their photo once
// it has loaded (the initial stays underneath while it loads, and when it fails). A photo path beginning with "/" is read against the API base.
import { useEffect, useState } from 'react';
import { getApiBase } from '../bridge/apiBase';

const avatarColours: Record<string, string> = {
  bleu: '#3a5cf0',
  violet: '#7c3aed',
  vert: '#16a34a',
  rouge: '#e11d48',
  rose: '#db2777',
  cyan: '#0891b2',
  jaune: '#ca8a04',
  gris: '#64748b',
};

/** The colour of an avatar key; a missing or unknown key gives blue. */
export function avatarColour(key: string | null | undefined): string {
  return key && Object.hasOwn(avatarColours, key) ? avatarColours[key]! : avatarColours.bleu!;
}

/** The first character of the trimmed name, upper-cased; "?" for a blank name. */
export function avatarInitial(name: string): string {
  const first = [...name.trim()][0];
  return first ? first.toLocaleUpperCase('fr') : '?';
}

/** The photo's address once the API base is known; an answer for a photo no longer shown is dropped. */
function usePhotoAddress(photo: string | null | undefined): string | undefined {
  const [resolved, setResolved] = useState<{ photo: string; address: string }>();
  useEffect(() => {
    if (!photo) return;
    let current = true;
    void getApiBase().then((base) => {
      if (current) setResolved({ photo, address: photo.startsWith('/') ? base + photo : photo });
    });
    return () => {
      current = false;
    };
  }, [photo]);
  return photo && resolved?.photo === photo ? resolved.address : undefined;
}

export interface AvatarProps {
  name: string;
  color?: string | null;
  photo?: string | null;
  /** Size and corner radius. */
  className?: string;
}

export function Avatar({ name, color, photo, className = '' }: AvatarProps) {
  const address = usePhotoAddress(photo);
  const [failed, setFailed] = useState<string>();
  const showPhoto = address !== undefined && address !== failed;
  return (
    <span
      className={`relative flex shrink-0 items-center justify-center overflow-hidden font-bold text-white ${className}`}
      style={{ backgroundColor: avatarColour(color) }}
    >
      <span aria-hidden="true">{avatarInitial(name)}</span>
      {showPhoto && (
        <img src={address} alt="" className="absolute inset-0 size-full object-cover" onError={() => setFailed(address)} />
      )}
    </span>
  );
}
