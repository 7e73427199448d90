import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { defineConfig } from 'vitest/config';
import { browserTestMs, patienceMs } from './tests/support/patience';

// The build output is embedded into the client as it stands: one document, one script
// module, one style sheet, the lazily loaded opener module and the pictures of `public/`.
export default defineConfig({
  plugins: [react(), tailwindcss()],
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    reportCompressedSize: false,
  },
  test: {
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          environment: 'happy-dom',
          include: ['src/**/*.test.{ts,tsx}', 'tests/unit/**/*.test.{ts,tsx}'],
          setupFiles: ['tests/support/setup.ts'],
          testTimeout: patienceMs,
          expect: { poll: { timeout: patienceMs } },
        },
      },
      {
        test: {
          name: 'built',
          environment: 'node',
          include: ['tests/built/**/*.test.ts'],
          testTimeout: browserTestMs,
          hookTimeout: browserTestMs,
          expect: { poll: { timeout: patienceMs } },
        },
      },
    ],
  },
});
