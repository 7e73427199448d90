// The panel's player search: at most 40 characters, sent 250 ms after the last change once it
// holds 2 characters besides a leading "@"; only the answer to the latest text is shown.
import { useEffect, useRef, useState } from 'react';
import { friendsRequests } from './friendsApi';
import { useFriends } from './FriendsProvider';
import { readPeople, type FriendPerson } from './types';

export const searchWaitMs = 250;
export const searchMaxLength = 40;

/** The text to send, or null when it is too short to be sent. */
export function searchQuery(text: string): string | null {
  const q = text.trim();
  return q.replace(/^@/, '').length < 2 ? null : q;
}

export interface FriendSearch {
  text: string;
  setText(text: string): void;
  /** null: no search shown. */
  results: FriendPerson[] | null;
  /** Gives the result with that user name a new relation. */
  setRelation(username: string, relation: string): void;
}

export function useFriendSearch(): FriendSearch {
  const [text, setShown] = useState('');
  const [results, setResults] = useState<FriendPerson[] | null>(null);
  const { timers } = useFriends();
  const pending = useRef<unknown>(undefined);
  /** Bumped by every change: an answer to an earlier text is dropped. */
  const latest = useRef(0);

  useEffect(
    () => () => {
      timers.clearTimeout(pending.current);
      latest.current++;
    },
    [timers],
  );

  function setText(typed: string) {
    const next = typed.slice(0, searchMaxLength);
    setShown(next);
    timers.clearTimeout(pending.current);
    const asked = ++latest.current;
    const q = searchQuery(next);
    if (q === null) {
      setResults(null);
      return;
    }
    const show = (list: FriendPerson[]) => {
      if (asked === latest.current) setResults(list);
    };
    pending.current = timers.setTimeout(() => {
      friendsRequests.search(q).then(
        (answer) => show(readPeople(answer) ?? []),
        () => show([]),
      );
    }, searchWaitMs);
  }

  function setRelation(username: string, relation: string) {
    setResults((current) =>
      current?.map((person) => (person.username === username ? { ...person, relation } : person)) ?? null,
    );
  }

  return { text, setText, results, setRelation };
}
