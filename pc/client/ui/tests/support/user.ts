// A signed-in user as the native side answers one, named `name`, with `balance` ariary.
import type { User } from '../../src/bridge/commands';

export const testUser = (name = 'Rova', balance = 50_000, overrides: Partial<User> = {}): User => ({
  id: `id-${name}`,
  email: `${name}@example.mg`,
  display_name: name,
  balance_mga: balance,
  created_at: '2026-01-01',
  email_verified: true,
  username: name.toLowerCase(),
  avatar: 'blue',
  region: '',
  language: 'fr',
  bio: '',
  has_password: true,
  has_google: false,
  role: 'user',
  avatar_url: null,
  ...overrides,
});
