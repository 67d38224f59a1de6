// Runs the one case a page test's command line names, in the engine it
// names:  node SCRIPT CASE WEB_FOLDER NATIVE_RENDERER [ENGINE]
// Each case is { engines, run(target) }; a case in no engine opens no page
// and is named without one. A failure ends the process with status 1 and
// the end of the page's console.
'use strict';
const path = require('path');
const page = require('./demo_page');

function usage(script, cases) {
  const forms = Object.entries(cases).map(([name, { engines }]) => `${name} ${engines.join('|')}`.trim());
  console.error(`usage: node ${script} CASE WEB_FOLDER NATIVE_RENDERER [ENGINE], CASE [ENGINE] one of:\n  ` +
    forms.join('\n  '));
  process.exit(2);
}

// A browser that is not installed cannot say anything about the page, so
// its test is skipped (exit 77), as one without the web build is; unless
// the web build's tests are required, as tools/test.sh requires them.
function skipWithout(engine) {
  const reason = page.engineMissing(engine);
  if (!reason) return;
  console.error(`No ${engine}: ${reason}.`);
  if (process.env.KYTCUBE_REQUIRE_WEB_BUILD === '1') process.exit(1);
  console.error('Skipped.');
  process.exit(77);
}

async function runCase(cases) {
  const script = path.basename(process.argv[1]);
  const [name, webFolder, renderer, engine] = process.argv.slice(2);
  const chosen = cases[name];
  if (!chosen || !webFolder || !renderer) usage(script, cases);
  if (chosen.engines.length === 0 ? engine !== undefined : !chosen.engines.includes(engine)) usage(script, cases);
  const title = engine ? `${name} in ${engine}` : name;
  if (engine) skipWithout(engine);
  try {
    await chosen.run({ engine, webFolder, renderer });
    console.log(`${title}: passed`);
  } catch (error) {
    console.error(`FAIL: ${title}: ${error.message}`);
    // Chromium's notes on stalls while it reads the canvas back are no fault
    // of the page.
    const lines = page.consoleOfLastPage().filter((line) => !/GPU stall/.test(line));
    if (lines.length > 0) console.error(`The page's console:\n  ${lines.slice(-20).join('\n  ')}`);
    process.exit(1);
  }
}

module.exports = { runCase };
