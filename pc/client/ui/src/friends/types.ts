// The friends records as the page reads them from the server's answers.

export type PresenceStatus = 'in_game' | 'online' | 'away' | 'offline';
export type Relation = 'friend' | 'outgoing' | 'incoming' | 'blocked' | 'none';

export interface FriendPresence {
  status: string;
  game?: { title?: string } | null;
  last_seen?: string | null;
}

export interface FriendPerson {
  /** Identifies the person in every path; compared exactly. */
  username: string;
  display_name: string;
  avatar?: string;
  avatar_url?: string | null;
  /** Search results and suggestions only. */
  relation?: string;
  mutual?: number;
  /** Friends only. */
  presence?: FriendPresence | null;
}

export interface FriendsOverview {
  friends: FriendPerson[];
  incoming: FriendPerson[];
  outgoing: FriendPerson[];
  blocked: FriendPerson[];
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The persons of a list answer: entries without a text user name are passed over. */
export function readPeople(value: unknown): FriendPerson[] | null {
  if (!Array.isArray(value)) return null;
  return value.filter(
    (entry): entry is FriendPerson => isObject(entry) && typeof entry.username === 'string',
  );
}

/** The overview, or null when the answer is not one (the stored lists then stay). */
export function readOverview(value: unknown): FriendsOverview | null {
  if (!isObject(value)) return null;
  const lists = (['friends', 'incoming', 'outgoing', 'blocked'] as const).map((key) => readPeople(value[key]));
  if (lists.some((list) => list === null)) return null;
  const [friends, incoming, outgoing, blocked] = lists as FriendPerson[][];
  return { friends: friends!, incoming: incoming!, outgoing: outgoing!, blocked: blocked! };
}

/** The `relation` of an action's answer, when it has one. */
export function answerRelation(answer: unknown): string | undefined {
  return isObject(answer) && typeof answer.relation === 'string' ? answer.relation : undefined;
}
