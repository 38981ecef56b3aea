// A headless chromium driven through the DevTools protocol on a pipe: no network port, no
// package. open(chromium, profile) starts it; send(method, params, sessionId) answers with the
// command's result; waitFor(predicate, ms) with the first event the predicate takes, within
// PATIENCE_MS unless told otherwise; listeners see every event; close() ends the browser and the
// process; runInOneTab(cases, run) runs each case in turn in one tab, prints what they gave and
// closes.
'use strict';
const { spawn } = require('child_process');

// How long a wait for a state lasts at most (a page's load, a post's answer): the patience of the
// tests that start the driver, far beyond what any machine takes, however busy, so that only a
// fault reaches it.
const PATIENCE_MS = 300000;

function open(chromium, profile) {
  const browser = spawn(chromium, [
    '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--remote-debugging-pipe', '--no-proxy-server', '--user-data-dir=' + profile, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const toBrowser = browser.stdio[3];
  const fromBrowser = browser.stdio[4];

  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  let buffer = Buffer.alloc(0);
  fromBrowser.on('data', (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    let end;
    while ((end = buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
      buffer = buffer.subarray(end + 1);
      if (message.id && pending.has(message.id)) {
        const { resolve, reject } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of listeners.slice()) l(message);
      }
    }
  });

  function send(method, params = {}, sessionId) {
    const id = nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    toBrowser.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
  }

  function waitFor(predicate, ms = PATIENCE_MS) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        listeners.splice(listeners.indexOf(l), 1);
        reject(new Error('timed out waiting'));
      }, ms);
      const l = (m) => {
        if (predicate(m)) {
          clearTimeout(timer);
          listeners.splice(listeners.indexOf(l), 1);
          resolve(m);
        }
      };
      listeners.push(l);
    });
  }

  // The browser removes its temporary folders and profile locks as it ends: it is waited for, as
  // long as a busy machine takes, since a kill before that would leave them behind.
  async function close() {
    const ended = new Promise((resolve) => {
      if (browser.exitCode !== null || browser.signalCode !== null) resolve();
      else browser.once('exit', resolve);
    });
    // The answer may never come: the browser can close the pipe first.
    send('Browser.close').catch(() => {});
    const killer = setTimeout(() => browser.kill('SIGKILL'), PATIENCE_MS);
    await ended;
    clearTimeout(killer);
    process.exit(0);
  }

  // Each case is run by run(c, sessionId) in one tab, which each page is loaded into in turn; what
  // they gave is printed as one line of JSON ({cases, error}) and the browser closed.
  async function runInOneTab(cases, run) {
    const out = { cases: [] };
    try {
      const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
      await send('Page.enable', {}, sessionId);
      await send('Runtime.enable', {}, sessionId);
      for (const c of cases) out.cases.push(await run(c, sessionId));
    } catch (e) {
      out.error = String((e && e.stack) || e);
    }
    process.stdout.write(JSON.stringify(out) + '\n');
    await close();
  }

  return { send, waitFor, listeners, close, runInOneTab };
}

module.exports = { open, PATIENCE_MS };
