// The installer's page: installs the client (welcome, progress, done) or, started in uninstall
// mode, removes it (confirmation, progress, done). Runs once, last in the document.

interface InstallerInfo {
  mode: 'install' | 'uninstall';
  dir: string;
  version: string;
  installed: boolean;
}

interface InstallProgress {
  step: string;
  pct: number;
}

type Screen = 'welcome' | 'working' | 'done' | 'confirm';

/** The least time in which the bar goes from 0 to 100 %. */
const MIN_MS = 2200;

const steps: Record<string, string> = {
  prepare: 'Préparation…',
  copy: 'Copie des fichiers…',
  shortcuts: 'Création des raccourcis…',
  register: 'Finalisation…',
  done: 'Terminé',
};

const screens: Record<Screen, string> = {
  welcome: 'welcomeActions',
  working: 'progress',
  done: 'doneActions',
  confirm: 'confirmActions',
};

const { invoke } = window.__ZUMI__.core;
const { listen } = window.__ZUMI__.event;
const appWindow = window.__ZUMI__.window.getCurrentWindow();

let busy = false;
let real: InstallProgress = { step: 'prepare', pct: 0 };
let started = 0;
let timer: ReturnType<typeof setInterval> | undefined;

const element = (id: string) => document.getElementById(id) as HTMLElement;
const main = element('main');
const errorLine = element('error');
const ignore = () => {};

function show(name: Screen): void {
  for (const [screen, actions] of Object.entries(screens)) {
    element(screen).hidden = screen !== name;
    element(actions).hidden = screen !== name;
  }
  main.classList.toggle('busy', name === 'working');
  main.classList.toggle('done', name === 'done');
}

function setProgress(step: string, pct: number): void {
  real = { step, pct };
}

/** Brings the bar, its label and its percentage to the present; returns the shown fraction. */
function draw(): number {
  const shown = Math.min(real.pct, (performance.now() - started) / MIN_MS);
  const barStep =
    shown < 0.05 ? 'prepare'
    : shown < 0.8 ? 'copy'
    : shown < 0.93 ? 'shortcuts'
    : shown < 1 ? 'register'
    : 'done';
  const labelStep = real.step === 'copy' || shown < real.pct ? barStep : real.step;
  element('step').textContent = steps[labelStep] ?? '';
  element('pct').textContent = `${Math.floor(shown * 100)} %`;
  element('fill').style.width = `${shown * 100}%`;
  return shown;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function run(
  task: () => Promise<unknown>,
  workingTitle: string,
  doneTitle: string,
  doneText: string,
  back: Screen,
): Promise<void> {
  busy = true;
  errorLine.hidden = true;
  element('workingTitle').textContent = workingTitle;
  setProgress('prepare', 0);
  started = performance.now();
  show('working');
  timer = setInterval(draw, 30);
  try {
    await task();
    setProgress('done', 1);
    while (draw() < 1) await wait(30);
    clearInterval(timer);
    await wait(400);
    element('doneTitle').textContent = doneTitle;
    element('doneText').textContent = doneText;
    show('done');
  } catch (rejection) {
    clearInterval(timer);
    errorLine.textContent = String(rejection);
    errorLine.hidden = false;
    show(back);
  }
  busy = false;
}

function closeUnlessBusy(): void {
  if (!busy) appWindow.close().catch(ignore);
}

void listen('progress', (event) => {
  const { step, pct } = event.payload as InstallProgress;
  setProgress(step, pct);
});

element('min').addEventListener('click', () => void appWindow.minimize().catch(ignore));
for (const id of ['close', 'closeBtn', 'cancelBtn']) {
  element(id).addEventListener('click', closeUnlessBusy);
}
element('installBtn').addEventListener('click', () => {
  const desktop = (element('desktop') as HTMLInputElement).checked;
  void run(
    () => invoke('install', { desktop }),
    'Installation de Zumi Store…',
    'Zumi Store est prêt !',
    "Tes jeux t'attendent.",
    'welcome',
  );
});
element('launchBtn').addEventListener('click', () => void invoke('launch').catch(ignore));
element('uninstallBtn').addEventListener('click', () => {
  void run(
    () => invoke('uninstall'),
    'Désinstallation…',
    'Zumi Store a été désinstallé',
    "Merci d'avoir joué avec nous. À bientôt !",
    'confirm',
  );
});

invoke('info').then((answer) => {
  const info = answer as InstallerInfo;
  element('path').textContent = `Dossier : ${info.dir}`;
  if (info.installed) element('installBtn').textContent = `Réinstaller · version ${info.version}`;
  if (info.mode === 'uninstall') {
    element('launchBtn').hidden = true;
    document.title = 'Désinstallation de Zumi Store';
    show('confirm');
  } else {
    show('welcome');
  }
}, ignore);
