import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Avatar, avatarColour, avatarInitial } from './Avatar';

const base = vi.hoisted(() => ({ answers: [] as ((base: string) => void)[] }));
vi.mock('../bridge/apiBase', () => ({
  getApiBase: () => new Promise<string>((resolve) => base.answers.push(resolve)),
}));

afterEach(() => {
  cleanup();
  base.answers = [];
});

const answerBase = async (index = 0) => act(async () => base.answers[index]?.('https://api.example'));

describe('the avatar', () => {
  it.each([
    ['Rova', 'R'],
    ['  été', 'É'],
    ['   ', '?'],
    ['', '?'],
    ['🙂 smile', '🙂'],
  ])('shows for the name %o the initial %s', (name, initial) => {
    expect(avatarInitial(name)).toBe(initial);
  });

  it.each([
    ['vert', '#16a34a'],
    ['jaune', '#ca8a04'],
    ['orange', '#3a5cf0'],
    ['constructor', '#3a5cf0'],
    [null, '#3a5cf0'],
  ])('colours the key %o with %s', (key, colour) => {
    expect(avatarColour(key)).toBe(colour);
  });

  it.each([
    ['/avatars/rova.webp', 'https://api.example/avatars/rova.webp'],
    ['https://cdn.example/rova.webp', 'https://cdn.example/rova.webp'],
  ])('loads the photo %s from %s once the API base is known', async (photo, address) => {
    const { container } = render(<Avatar name="Rova" photo={photo} />);
    expect(container.querySelector('img')).toBeNull();
    await answerBase();
    expect(container.querySelector('img')?.getAttribute('src')).toBe(address);
  });

  it('drops a base answer for a photo no longer shown', async () => {
    const { container, rerender } = render(<Avatar name="Rova" photo="/a.webp" />);
    rerender(<Avatar name="Rova" photo="/b.webp" />);
    await answerBase(1);
    await answerBase(0);
    expect(container.querySelector('img')?.getAttribute('src')).toBe('https://api.example/b.webp');
  });

  it('falls back to the initial when the photo fails, and tries another photo afresh', async () => {
    const { container, rerender } = render(<Avatar name="Rova" photo="/a.webp" />);
    await answerBase();
    fireEvent.error(container.querySelector('img')!);
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toBe('R');
    rerender(<Avatar name="Rova" photo="/b.webp" />);
    await answerBase(1);
    expect(container.querySelector('img')?.getAttribute('src')).toBe('https://api.example/b.webp');
  });
});
