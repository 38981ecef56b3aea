// Opens report pages in headless chromium through the DevTools protocol on a pipe and tells what
// each shows: asked elements' text, a value or attribute, or the text a style puts after them;
// the text of every table cell; the page's whole text; and the scripts' uncaught errors.
// Usage: node page_text_browser.js <chromium> <cases.json> <profile folder>
// cases.json: [{name, url, probes: [{id, what}]}], what being "text" (innerText), "value",
// "::after" (the computed content after the element) or "@name" (the attribute's value).
// Prints one JSON object: {cases: [{name, values, cells, shown, exceptions, errors}]}, values
// answering the probes in order (null where the element is missing).
'use strict';
const fs = require('fs');
const { open } = require('../../support/browser/cdp_pipe.js');

const [chromium, casesPath, profile] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(casesPath, 'utf8'));
const { send, waitFor, listeners, runInOneTab } = open(chromium, profile);

// Runs inside the page.
const probe = (probes) => `(() => {
  const answer = (p) => {
    const e = document.getElementById(p.id);
    if (!e) return null;
    if (p.what === 'text') return e.innerText;
    if (p.what === 'value') return e.value;
    if (p.what === '::after') return getComputedStyle(e, '::after').content;
    return e.getAttribute(p.what.slice(1));
  };
  return {
    values: ${JSON.stringify(probes)}.map(answer),
    cells: Array.from(document.querySelectorAll('td')).map((td) => td.innerText.trim()),
    shown: document.body ? document.body.innerText : '',
  };
})()`;

async function run(sessionId, c) {
  const result = { name: c.name, values: [], cells: [], shown: '', exceptions: [], errors: [] };
  const exceptions = (m) => {
    if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown')
      result.exceptions.push(m.params.exceptionDetails.exception
        ? m.params.exceptionDetails.exception.description : m.params.exceptionDetails.text);
  };
  listeners.push(exceptions);
  try {
    const loaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
    await send('Page.navigate', { url: c.url }, sessionId);
    await loaded;
    const r = await send('Runtime.evaluate', { expression: probe(c.probes), returnByValue: true }, sessionId);
    if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
    Object.assign(result, r.result.value);
  } catch (e) {
    result.errors.push(String((e && e.stack) || e));
  }
  listeners.splice(listeners.indexOf(exceptions), 1);
  return result;
}

runInOneTab(cases, (c, sessionId) => run(sessionId, c));
