// Drives the generated entry pages in headless chromium through the DevTools protocol on a pipe
// (no network port, no package): picks a whole bracket through the page's own controls, answers
// its dialogs and submits. Usage: node entry_browser.js <chromium> <cases.json> <profile folder>
// cases.json: [{name, url, pointAndClick, firstGame, lastGame, comments, pending, typed: {field: text},
//               commentText, refusedAtSubmit, sendsCharset}] (refusedAtSubmit: the page itself
//               refuses the last submit, so no post is waited for; sendsCharset: the character set
//               the browser sends the form in, as a client that ignores the form's own does)
// Prints one JSON object: {cases: [{name, phases: {...}, answer, errors: [...]}]} (answer: the
// text of the page the server answered the post with). The posts themselves are recorded by the
// server that serves the pages.
'use strict';
const fs = require('fs');
const { open, PATIENCE_MS } = require('../../support/browser/cdp_pipe.js');

const [chromium, casesPath, profile] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(casesPath, 'utf8'));
const { send, waitFor, listeners, runInOneTab } = open(chromium, profile);

// What the page's own script would need of a player: runs inside the page.
const helpers = `
window.__form = () => document.PickEntry;
window.__pick = (g) => __form().elements['PICK' + g];
window.__select = (g, value) => {
  const list = __pick(g);
  for (let i = 0; i < list.options.length; i++) {
    if (list.options[i].value === String(value) && list.options[i].className !== 'NoPickMade') {
      list.selectedIndex = i;
      list.dispatchEvent(new Event('change'));
      return true;
    }
  }
  return false;
};
window.__links = (g) => Array.from(document.querySelectorAll('a[href^="javascript:PickIt(' + g + ',"]'))
  .map((a) => ({ a, source: parseInt(a.getAttribute('href').split(',')[1], 10) }));
window.__click = async (g, source) => {
  const link = __links(g).find((l) => l.source === source);
  if (!link) return false;
  link.a.click();
  await new Promise((r) => setTimeout(r, 5));
  return true;
};
window.__value = (g) => {
  const f = __pick(g);
  if (!f) return null;
  if (f.tagName === 'SELECT') return f.selectedIndex > 0 ? f.options[f.selectedIndex].value : null;
  return f.value;
};
`;

async function run(c, sessionId) {
  const result = { name: c.name, errors: [], alerts: [], confirms: 0, prompts: 0, steps: [] };
  const started = Date.now();
  const step = (what) => result.steps.push(what + ' ' + (Date.now() - started));
  const S = (method, params) => send(method, params, sessionId);
  const dialogs = (m) => {
    if (m.sessionId !== sessionId || m.method !== 'Page.javascriptDialogOpening') return;
    const type = m.params.type;
    if (type === 'alert') result.alerts.push(m.params.message);
    if (type === 'confirm') result.confirms++;
    if (type === 'prompt') result.prompts++;
    S('Page.handleJavaScriptDialog', { accept: true, promptText: type === 'prompt' ? c.commentText : undefined })
      .catch((e) => result.errors.push(String(e)));
  };
  listeners.push(dialogs);
  const exceptions = (m) => {
    if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown')
      result.errors.push(JSON.stringify(m.params.exceptionDetails.exception || m.params.exceptionDetails.text));
  };
  listeners.push(exceptions);
  const evaluate = async (expression) => {
    const r = await S('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(c.name + ': ' + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  };
  const load = async (url) => {
    const loaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
    await S('Page.navigate', { url });
    await loaded;
  };
  try {
    await load(c.url);
    step('loaded');
    await evaluate(helpers);
    if (c.pending) {
      result.submitButtons = await evaluate('document.querySelectorAll("input[type=Submit],input[type=submit]").length');
      result.pickControls = await evaluate('document.querySelectorAll("select,[name^=PICK]").length');
      result.notice = await evaluate('document.body.innerText.includes("is not available yet")');
      const forms = await evaluate('document.forms.length');
      result.formHasAction = forms > 0 && await evaluate('document.forms[0].hasAttribute("action")');
      return result;
    }
    // The fields as the page holds them once loaded (the browser's decoding of every value).
    result.loaded = await evaluate(`(() => { const o = {}; for (const e of __form().elements)
        if (e.name && e.type !== 'submit' && e.type !== 'reset') o[e.name] = e.value; return o; })()`);
    const type = async (fields) => evaluate(`(() => { const fields = ${JSON.stringify(fields)};
        for (const name of Object.keys(fields)) { const e = __form().elements[name];
          if (e && e.type === 'text') e.value = fields[name]; } })()`);
    await type(c.typed);
    // Presses Submit; a post navigates to the recorder's answer. A refusal's alert comes while the
    // click runs; that nothing was posted is the recorder's to tell. The answer's load is waited
    // for from before the click too (answerLoaded): on a busy machine its event can come in the
    // same read of the pipe as the navigation's start, before a wait set up afterwards.
    let answerLoaded = Promise.resolve(false);
    const submit = async (expectPost) => {
      const before = result.alerts.length;
      const navigated = waitFor((m) => m.sessionId === sessionId &&
                                      ((m.method === 'Page.frameNavigated' && !m.params.frame.parentId) ||
                                       m.method === 'Page.frameStartedLoading'),
                                expectPost ? PATIENCE_MS : 50).then(() => true, () => false);
      if (expectPost)
        answerLoaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired')
          .then(() => true, () => false);
      await evaluate('__form().querySelector("input[type=Submit],input[type=submit]").click()');
      return { alerts: result.alerts.slice(before), navigated: await navigated };
    };
    // Nothing picked: refused with the picks alert.
    step('typed');
    result.unpicked = await submit(false);
    step('refused');

    // The upper team of every game, through the page's own controls.
    const games = [];
    for (let g = c.firstGame; g <= c.lastGame; g++) games.push(g);
    const firstRoundLast = { 64: 32, 32: 48, 16: 56, 8: 60, 4: 62, 2: 63 }[c.poolSize];
    // Runs inside the page: picks game g's upper (or lower) team as a player would, through the
    // drop-down's change or the team link's click.
    await evaluate(`window.__choose = async (g, wantLower) => {
      const field = __pick(g);
      if (!${c.pointAndClick}) {
        if (field.tagName !== 'SELECT') return true;  // a bye's game: nothing to pick
        const values = Array.from(field.options).slice(1).map((o) => o.value);
        return __select(g, values[wantLower ? 1 : 0]);
      }
      const links = __links(g);
      if (links.length === 0) return true;
      const sources = links.map((l) => l.source).sort((a, b) => a - b);
      // A later game picks from its feeding games, the upper one first.
      const source = g > ${firstRoundLast} ? 2 * g - 65 + (wantLower ? 1 : 0) : sources[wantLower ? 1 : 0];
      return __click(g, source);
    };`);
    const choose = async (g, wantLower) => {
      if (!(await evaluate(`__choose(${g}, ${wantLower})`))) result.errors.push('cannot pick game ' + g);
    };
    const failed = await evaluate(`(async () => { const bad = [];
      for (const g of [${games}]) if (!(await __choose(g, false))) bad.push(g);
      return bad; })()`);
    for (const g of failed) result.errors.push('cannot pick game ' + g);
    result.upper = await evaluate(`[${games}].map(__value)`);
    step('picked');

    // Changing the first game's pick: the later games that had the old team clear (drop-downs)
    // or follow (point-and-click).
    const path = [];
    for (let g = c.firstGame; g <= c.lastGame; g = Math.floor((g + 1) / 2) + 32) {
      path.push(g);
      if (g === 63) break;
    }
    await choose(c.firstGame, true);
    result.afterChange = await evaluate(`[${path}].map(__value)`);
    if (!c.pointAndClick) {
      // Pick the new team again along its path.
      const newTeam = result.afterChange[0];
      const bad = await evaluate(`[${path.slice(1)}].filter((g) => !__select(g, ${JSON.stringify(newTeam)}))`);
      for (const g of bad) result.errors.push('cannot re-pick ' + g);
    }
    result.final = await evaluate(`[${games}].map(__value)`);

    // A required field left empty: its alert, nothing posted.
    const saved = c.typed.PLAYERID;
    await type({ PLAYERID: '' });
    result.emptyId = await submit(false);
    await type({ PLAYERID: saved });

    if (c.sendsCharset) await evaluate(`__form().acceptCharset = ${JSON.stringify(c.sendsCharset)}`);
    const posted = await submit(!c.refusedAtSubmit);
    result.submitted = posted;
    step('posted');
    // The recorder's answer is loaded before the next page replaces it.
    if (posted.navigated) {
      if (!(await answerLoaded)) result.errors.push('the answer to the post did not load');
      // What the server answered, as the player reads it.
      result.answer = await evaluate('document.documentElement ? document.documentElement.innerText : ""');
    }
  } catch (e) {
    result.errors.push(String(e && e.stack || e));
  } finally {
    listeners.splice(listeners.indexOf(dialogs), 1);
    listeners.splice(listeners.indexOf(exceptions), 1);
  }
  return result;
}

runInOneTab(cases, run);
