// axe-core, the page tests' one package from npm (tests/web/package.json,
// installed by `npm ci` there), run in the page as it is.
'use strict';
const fs = require('fs');
const path = require('path');
const { evaluate } = require('./demo_page');

// axe-core's script. Without it the case cannot say anything, so it is
// skipped (exit 77), as one without its browser is; unless the web build's
// tests are required, as tools/test.sh requires them.
function axeSource() {
  let file;
  try {
    file = require.resolve('axe-core/axe.min.js', { paths: [path.join(__dirname, '..')] });
  } catch {
    const missing = 'no axe-core in tests/web/node_modules (npm ci --prefix tests/web)';
    if (process.env.KYTCUBE_REQUIRE_WEB_BUILD === '1') throw new Error(missing);
    console.error(`${missing}. Skipped.`);
    process.exit(77);
  }
  return fs.readFileSync(file, 'utf8');
}

// axe-core's violations on the page as it is now: each rule's id with the
// elements it found.
async function axeViolations(page, source) {
  await evaluate(page, `(() => {
    if (window.axe) return true;
    const script = document.createElement('script');
    script.textContent = ${JSON.stringify(source)};
    document.head.append(script);
    script.remove();
    return true;
  })()`);
  return evaluate(page, `axe.run(document, { resultTypes: ['violations'] }).then((results) =>
    results.violations.map((rule) => rule.id + ' (' + rule.nodes.map((node) => node.target.join(' ')).join(', ') + ')'))`);
}

module.exports = { axeSource, axeViolations };
