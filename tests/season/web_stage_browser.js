// The season's web player: opens the pool's entry page from the web server in headless chromium,
// types the player's fields, picks every game in its drop-down list as a player does (each pick
// fills the lists of the games it feeds), answers the page's comment questions and presses
// Submit. Usage: node web_stage_browser.js <chromium> <plan.json> <profile folder>
// plan.json: {url, typed: {field: text}, picks: {game: team value}, comment}
// Prints one JSON object: {unpickable: [games], formPicks: {game: value}, alerts, confirms, prompts,
//   post: {url, body}, answer: {status, body, base64Encoded}, answerText, errors}
'use strict';
const fs = require('fs');
const { open, PATIENCE_MS } = require('../support/browser/cdp_pipe.js');

const [chromium, planPath, profile] = process.argv.slice(2);
const plan = JSON.parse(fs.readFileSync(planPath, 'utf8'));
const { send, waitFor, listeners, close } = open(chromium, profile);

async function run(sessionId) {
  const out = { unpickable: [], alerts: [], confirms: 0, prompts: 0, errors: [] };
  const S = (method, params) => send(method, params, sessionId);
  const mine = (m) => m.sessionId === sessionId;
  listeners.push((m) => {
    if (!mine(m)) return;
    if (m.method === 'Runtime.exceptionThrown')
      out.errors.push(JSON.stringify(m.params.exceptionDetails.exception || m.params.exceptionDetails.text));
    if (m.method !== 'Page.javascriptDialogOpening') return;
    const type = m.params.type;
    if (type === 'alert') out.alerts.push(m.params.message);
    if (type === 'confirm') out.confirms++;
    if (type === 'prompt') out.prompts++;
    S('Page.handleJavaScriptDialog', { accept: true, promptText: type === 'prompt' ? plan.comment : undefined })
      .catch((e) => out.errors.push(String(e)));
  });
  const evaluate = async (expression) => {
    const r = await S('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
    return r.result.value;
  };

  const loaded = waitFor((m) => mine(m) && m.method === 'Page.loadEventFired');
  await S('Page.navigate', { url: plan.url });
  await loaded;

  // Typed as keys are: the box focused, its text selected, the text inserted.
  for (const [name, text] of Object.entries(plan.typed)) {
    const found = await evaluate(`(() => { const e = document.PickEntry.elements[${JSON.stringify(name)}];
        if (!e || e.type !== 'text') return false; e.focus(); e.select(); return true; })()`);
    if (!found) out.errors.push('no text box ' + name);
    else await S('Input.insertText', { text });
  }
  // Each game's team chosen from its list, in game order, as the page offers it.
  const games = Object.keys(plan.picks).map(Number).sort((a, b) => a - b);
  for (const g of games) {
    const picked = await evaluate(`(() => { const list = document.PickEntry.elements['PICK${g}'];
        if (!list || list.tagName !== 'SELECT') return false;
        for (let i = 0; i < list.options.length; i++) {
          const o = list.options[i];
          if (o.className !== 'NoPickMade' && o.value === ${JSON.stringify(String(plan.picks[g]))}) {
            list.focus(); list.selectedIndex = i; list.dispatchEvent(new Event('change')); return true;
          }
        }
        return false; })()`);
    if (!picked) out.unpickable.push(g);
  }
  out.formPicks = await evaluate(`(() => { const o = {};
      for (const e of document.PickEntry.elements) if (/^PICK\\d+$/.test(e.name)) o[e.name.slice(4)] = e.value;
      return o; })()`);

  // Submit: the post and the server's answer, as the browser sent and received them.
  const seen = { post: null, status: 0, finished: false, failed: null, answerLoaded: false };
  listeners.push((m) => {
    if (!mine(m)) return;
    const p = m.params;
    if (m.method === 'Network.requestWillBeSent' && p.request.method === 'POST' && !seen.post) {
      seen.post = p;
    } else if (seen.post && p.requestId === seen.post.requestId) {
      if (m.method === 'Network.responseReceived') seen.status = p.response.status;
      if (m.method === 'Network.loadingFinished') seen.finished = true;
      if (m.method === 'Network.loadingFailed') seen.failed = p.errorText;
    } else if (seen.post && m.method === 'Page.loadEventFired') {
      seen.answerLoaded = true;
    }
  });
  await S('Network.enable', {});
  await evaluate('document.PickEntry.querySelector("input[type=Submit],input[type=submit]").click()');
  const started = Date.now();
  while (!((seen.finished && seen.answerLoaded) || seen.failed)) {
    if (Date.now() - started > PATIENCE_MS) throw new Error('no answer to the post: ' + JSON.stringify(seen));
    await new Promise((r) => setTimeout(r, 20));
  }
  if (seen.failed) throw new Error('the post failed: ' + seen.failed);
  const request = seen.post.request;
  let body = request.postData;
  if (body === undefined && request.hasPostData)
    body = (await S('Network.getRequestPostData', { requestId: seen.post.requestId })).postData;
  out.post = { url: request.url, body };
  const answer = await S('Network.getResponseBody', { requestId: seen.post.requestId });
  out.answer = { status: seen.status, body: answer.body, base64Encoded: answer.base64Encoded };
  out.answerText = await evaluate('document.body ? document.body.innerText : ""');
  return out;
}

(async () => {
  let out;
  try {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    await send('Page.enable', {}, sessionId);
    await send('Runtime.enable', {}, sessionId);
    out = await run(sessionId);
  } catch (e) {
    out = { error: String(e && e.stack || e) };
  }
  process.stdout.write(JSON.stringify(out) + '\n');
  await close();
})();
