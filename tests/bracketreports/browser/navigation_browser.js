// Opens report pages in headless chromium through the DevTools protocol on a pipe and lists
// every page a reader can reach from each: the links and the drop-down's entries the page shows,
// and, one step further, those of a page it links to whose name ends in "pages" plus the page
// extension (the plain list of every page a report has for browsers without scripts).
// Usage: node navigation_browser.js <chromium> <cases.json> <profile folder>
// cases.json: [{name, url, scripts}] (scripts false: the page is opened with scripts off)
// Prints one JSON object: {cases: [{name, reached: [absolute addresses], errors: [...]}]}.
'use strict';
const fs = require('fs');
const { open } = require('../../support/browser/cdp_pipe.js');

const [chromium, casesPath, profile] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(casesPath, 'utf8'));
const { send, waitFor, close } = open(chromium, profile);

// Runs inside the page: the addresses its links and drop-down entries lead to.
const targets = `(() => {
  const out = Array.from(document.querySelectorAll('a[href]')).map((a) => a.href);
  for (const o of document.querySelectorAll('select option'))
    if (o.value) out.push(new URL(o.value, location.href).href);
  return out;
})()`;

// One tab for the cases with scripts and one for those without (the setting holds per tab).
const tabs = {};
async function tab(scripts) {
  if (tabs[scripts]) return tabs[scripts];
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  await send('Runtime.enable', {}, sessionId);
  if (!scripts) await send('Emulation.setScriptExecutionDisabled', { value: true }, sessionId);
  tabs[scripts] = sessionId;
  return sessionId;
}

async function run(c) {
  const result = { name: c.name, reached: [], errors: [] };
  try {
    const sessionId = await tab(c.scripts);
    const S = (method, params) => send(method, params, sessionId);
    const evaluate = async (expression) => {
      const r = await S('Runtime.evaluate', { expression, returnByValue: true });
      if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
      return r.result.value;
    };
    const load = async (url) => {
      const loaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
      await S('Page.navigate', { url });
      await loaded;
    };
    await load(c.url);
    const first = await evaluate(targets);
    result.reached.push(...first);
    for (const url of first) {
      if (!/pages\.[A-Za-z0-9]+$/.test(url)) continue;
      await load(url);
      result.reached.push(...(await evaluate(targets)));
    }
  } catch (e) {
    result.errors.push(String((e && e.stack) || e));
  }
  return result;
}

(async () => {
  const out = { cases: [] };
  try {
    for (const c of cases) out.cases.push(await run(c));
  } catch (e) {
    out.error = String((e && e.stack) || e);
  }
  process.stdout.write(JSON.stringify(out) + '\n');
  await close();
})();
