// axe-core, the accessibility checker, run on the client's page: its source goes into the page
// through WebDriver's execute script (the page loads nothing from elsewhere), once per page.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

import { PATIENCE_MS } from './wait.js';

const axeSource = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// In the page: axe's faults on the whole document, one line each ("rule: element: what fails"),
// but those of the rules left out (`arguments[0]`: [{ rule, within }], `within` a selector
// limiting the leaving out to the elements inside it, or null for all).
const AUDIT = `
  const [skipped, done] = arguments;
  const kept = (rule, element) =>
    !skipped.some((skip) => skip.rule === rule && (!skip.within || element.closest(skip.within)));
  axe.run(document, { elementRef: true, resultTypes: ['violations'] }).then(
    (results) => done(results.violations.flatMap((violation) => violation.nodes
      .filter((node) => kept(violation.id, node.element))
      .map((node) => violation.id + ': ' + node.target.join(' ') + ': ' + node.failureSummary.replace(/\\s+/g, ' ').trim()))),
    (error) => done(['axe failed: ' + error]),
  );`;

// Axe's faults on the page as it stands, apart from `skipped` ([{ rule, within?, reason }]).
export async function auditPage(driver, skipped = []) {
  if (!(await driver.executeScript('return typeof window.axe === "object"'))) {
    await driver.executeScript(await axeSource);
  }
  const rules = skipped.map(({ rule, within = null }) => ({ rule, within }));
  await driver.manage().setTimeouts({ script: PATIENCE_MS });
  return driver.executeAsyncScript(AUDIT, rules);
}
