// One browser and one server for a test file, and the page's test hook
// (window.kolcanPlayground) wrapped so a test reads as what a user does.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { artifactsDir, chromiumBinary, pageDir, playwright } from './environment.js';
import { startServer } from './server.js';

const readyLimitMs = 20000;

export async function launchChromium() {
  const executablePath = chromiumBinary();
  if (!existsSync(executablePath)) throw new Error(`no chromium at ${executablePath} (Debian: chromium)`);
  // Root in a container has no user namespaces for chromium's sandbox.
  return playwright().chromium.launch({ executablePath, headless: true, args: ['--no-sandbox'] });
}

// Starts the server and chromium for the test file. open(t) opens the page
// for test t; after t (not after its subtests) it is photographed, closed
// and checked for uncaught page errors.
export async function startSession() {
  const server = await startServer(pageDir());
  const browser = await launchChromium();
  const open = [];
  after(async () => {
    await browser.close();
    await server.close();
  });
  afterEach(async (t) => {
    const owned = open.filter((playground) => playground.owner === t);
    for (const [index, playground] of owned.entries()) {
      open.splice(open.indexOf(playground), 1);
      await playground.snap(`${t.name}${index ? `-${index}` : ''}`);
      await playground.page.context().close();
      assert.deepEqual(playground.errors, [], 'the page threw');
    }
  });
  return {
    url: server.url,
    async open(t, address = server.url) {
      const playground = await openPlayground(browser, address);
      playground.owner = t;
      open.push(playground);
      return playground;
    },
  };
}

async function openPlayground(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: readyLimitMs });
  return new Playground(page, errors);
}

const hook = (page, name, ...args) => page.evaluate(([name, args]) => window.kolcanPlayground[name](...args), [name, args]);

class Playground {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  async snap(name) {
    const file = path.join(artifactsDir(), `${name.replace(/[^\w.-]+/g, '_')}.png`);
    await this.page.screenshot({ path: file, fullPage: true }).catch(() => {});
  }

  // Runs action and waits for the compile it causes: the hook's result
  // object is replaced by each compile.
  async compiled(action) {
    await this.page.evaluate(() => { window.kolcanTestBefore = window.kolcanPlayground.compileResult(); });
    await action();
    await this.page.waitForFunction(() => {
      const result = window.kolcanPlayground.compileResult();
      return result && result !== window.kolcanTestBefore;
    });
    return this.compileResult();
  }

  // Waits until the compile result has stayed the same for quietMs: the
  // page compiles as the text changes, so typing may leave one pending.
  async settled(quietMs = 400) {
    await this.page.waitForFunction((quietMs) => {
      const result = window.kolcanPlayground.compileResult();
      const now = performance.now();
      if (result !== window.kolcanTestSeen) {
        window.kolcanTestSeen = result;
        window.kolcanTestSince = now;
      }
      return result && now - window.kolcanTestSince >= quietMs;
    }, quietMs, { polling: 50 });
    return this.compileResult();
  }

  // The main file's name: the first tab.
  mainFile() {
    return this.page.$eval('#tabs button[data-file]', (tab) => tab.dataset.file);
  }

  // A new tab, shown, with text.
  async addFile(name, text) {
    await this.page.click('#tabs .tab-add');
    await this.page.fill('#tabs .new-tab', name);
    await this.page.press('#tabs .new-tab', 'Enter');
    await this.page.waitForSelector(`#tabs button[data-file="${name}"][aria-selected="true"]`);
    return this.setSource(text);
  }

  async showFile(name) {
    await this.page.click(`#tabs button[data-file="${name}"]`);
  }

  // { NAME: source } of every tab in the tabs' order, the main file first;
  // the last tab is left shown.
  async tabSources() {
    const sources = {};
    for (const name of await this.page.$$eval('#tabs button[data-file]', (tabs) => tabs.map((tab) => tab.dataset.file))) {
      await this.showFile(name);
      sources[name] = await this.source();
    }
    return sources;
  }

  setSource(text) {
    return this.compiled(() => hook(this.page, 'setSource', text));
  }

  // Replaces the editor's text by typing it, as a user would.
  async typeSource(text) {
    const editor = this.page.locator('#editor .cm-content');
    await editor.click();
    await this.page.keyboard.press('Control+A');
    await this.page.keyboard.press('Delete');
    await this.page.keyboard.type(text);
  }

  // Types text on the focused element key by key. A letter that is not on
  // playwright's US keyboard is sent as a Polish keyboard sends it: a key
  // down with that character, so a page that listens to keys gets it.
  async typeKeys(text) {
    for (const char of text) {
      if (char.charCodeAt(0) < 0x80) {
        await this.page.keyboard.press(char);
        continue;
      }
      this.cdp ??= await this.page.context().newCDPSession(this.page);
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: char, text: char, unmodifiedText: char });
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: char });
    }
  }

  // The compile of the text as it is now, less its bytes (comBytes()).
  compileResult() {
    return this.page.evaluate(() => {
      const { exitCode, printed, diagnostics } = window.kolcanPlayground.compileResult();
      return { exitCode, printed, diagnostics };
    });
  }

  async comBytes() {
    const bytes = await this.page.evaluate(() => {
      const com = window.kolcanPlayground.comBytes();
      return com && Array.from(com);
    });
    return bytes && Buffer.from(bytes);
  }

  source() { return hook(this.page, 'source'); }
  screenText() { return hook(this.page, 'screenText'); }
  // The screen's lines as kcrun's --dump-screen writes them: trailing blanks cut.
  async screenDump() {
    return (await this.screenText()).map((line) => line.trimEnd());
  }
  runState() { return hook(this.page, 'runState'); }
  currentLine() { return hook(this.page, 'currentLine'); }
  async screenAttrs() {
    return Buffer.from(await this.page.evaluate(() => Array.from(window.kolcanPlayground.screenAttrs())));
  }

  // Waits until the run's state is one of kinds; returns it.
  async waitForState(kinds, timeout = 20000) {
    await this.page.waitForFunction((kinds) => kinds.includes(window.kolcanPlayground.runState()?.kind), kinds, { timeout });
    return this.runState();
  }

  async waitForScreen(text, timeout = 20000) {
    await this.page.waitForFunction((text) => (window.kolcanPlayground.screenText() ?? []).join('\n').includes(text), text, { timeout });
  }
}
