// Measures the bracket grid of report pages in headless chromium through the DevTools protocol on a
// pipe. Usage: node grid_rows.js <chromium> <pages.json> <profile folder>
// pages.json: [{name, url}]. Prints one JSON object: {pages: [{name, cells: [{left, top, span,
// height}]}]} with every cell of the grid below its heading row, in CSS pixels.
'use strict';
const fs = require('fs');
const { open } = require('../../support/browser/cdp_pipe.js');

const [chromium, pagesPath, profile] = process.argv.slice(2);
const pages = JSON.parse(fs.readFileSync(pagesPath, 'utf8'));
const { send, waitFor, close } = open(chromium, profile);

const measure = `(() => {
  const head = document.querySelector('tr[valign="middle"]');
  const cells = [];
  for (const row of head.closest('table').rows) {
    if (row === head) continue;
    for (const cell of row.cells) {
      const r = cell.getBoundingClientRect();
      cells.push({ left: Math.round(r.left), top: r.top, span: cell.rowSpan, height: r.height });
    }
  }
  return cells;
})()`;

(async () => {
  const out = { pages: [] };
  try {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const S = (method, params) => send(method, params, sessionId);
    await S('Page.enable');
    await S('Emulation.setDeviceMetricsOverride', { width: 1280, height: 1000, deviceScaleFactor: 1, mobile: false });
    for (const p of pages) {
      const loaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
      await S('Page.navigate', { url: p.url });
      await loaded;
      const r = await S('Runtime.evaluate', { expression: measure, returnByValue: true });
      if (r.exceptionDetails) throw new Error(p.name + ': ' + JSON.stringify(r.exceptionDetails));
      out.pages.push({ name: p.name, cells: r.result.value });
    }
  } catch (e) {
    out.error = String(e);
  }
  process.stdout.write(JSON.stringify(out));
  await close();
})();
