// Start-up, in order: texts, cached catalogue, first render, then the catalogue refresh.
import './styles/index.css';
import './i18n/setup';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppShell } from './app/AppShell';
import { createCatalog } from './catalog/catalog';

const catalog = createCatalog();
catalog.loadCached();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable.');
createRoot(root).render(
  <StrictMode>
    <AppShell catalog={catalog} />
  </StrictMode>,
);

// The store hears of a replaced catalogue through its subscription.
void catalog.refresh();
