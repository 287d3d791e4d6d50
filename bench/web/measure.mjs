// The playground's figures in chromium, beside the native tools: page
// ready, compiling a large source, the runner's speed, and the sizes; the
// module alone in node too, to tell its time from the page's.
// bench/web/run.sh sets the environment and prints what this returns.
import { spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../../tests/web/support/playground.js';
import { startServer } from '../../tests/web/support/server.js';
import { kcBinary, kcrunBinary, pageDir, sourceDir } from '../../tests/web/support/environment.js';

const [benchSource, runnerSource, runnerCom] = process.argv.slice(2);
const runs = Number(process.env.RUNS || 9);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;
const latin1 = (file) => readFileSync(file).toString('latin1').replace(/\r\n/g, '\n');

// A whole process, start to exit. The runner's programs end with AL as
// their exit code, whatever it is, so only a kill counts as a failure there.
function nativeMs(binary, args, { anyExitCode = false } = {}) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const start = performance.now();
    const result = spawnSync(binary, args, { cwd: path.dirname(args.at(-1)), input: '' });
    times.push(performance.now() - start);
    if (result.status === null || (result.status !== 0 && !anyExitCode)) {
      throw new Error(`${binary} ${args} ended with ${result.status ?? result.signal}: ${result.stderr}`);
    }
  }
  return median(times);
}

// The time from navigation start to body[data-ready], recorded in the page.
async function readyMs(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    new MutationObserver((_, observer) => {
      if (document.body?.dataset.ready !== '1') return;
      window.kolcanReadyAt = performance.now();
      observer.disconnect();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'], childList: true });
  });
  const sizes = [];
  page.on('requestfinished', (request) => sizes.push(request.sizes()));
  await page.goto(url);
  await page.waitForFunction(() => window.kolcanReadyAt !== undefined);
  const at = await page.evaluate(() => window.kolcanReadyAt);
  // The editor takes keys before the module has loaded; the first compile
  // result tells when the compiler has joined.
  await page.waitForFunction(() => window.kolcanPlayground.compileResult(), null, { polling: 5 });
  const compilerAt = await page.evaluate(() => performance.now());
  const transfer = (await Promise.all(sizes)).reduce((sum, size) => sum + size.responseBodySize + size.responseHeadersSize, 0);
  return { at, compilerAt, transfer, page, context };
}

// setSource, then the hook's compileResult(), which compiles at once and
// fills the panels (the map's bytes beside the lines), then the next frame
// drawn: [editor, compile with panels, all of it to the frame].
function compileInPage(page, text) {
  return page.evaluate(async (text) => {
    const hook = window.kolcanPlayground;
    const start = performance.now();
    hook.setSource(text);
    const edited = performance.now();
    const result = hook.compileResult();
    const compiled = performance.now();
    if (result.exitCode !== 0) throw new Error(`the page's compile ended with ${result.exitCode}`);
    await new Promise(requestAnimationFrame);
    return [edited - start, compiled - edited, performance.now() - start];
  }, text);
}

// The module alone, in node's V8: the compile with its map, and a run in
// slices of a second, so the page's frame loop is left out.
async function moduleAlone(benchBytes, runnerBytes) {
  const { loadKolcan } = await import(path.join(sourceDir(), 'web', 'src', 'kolcan', 'index.js'));
  const kc = await loadKolcan(readFileSync(path.join(pageDir(), 'kolcan.wasm')));
  const compiles = [];
  for (let i = 0; i < Math.min(runs, 5); ++i) {
    const start = performance.now();
    kc.compile('BENCH.KCI', { 'BENCH.KCI': benchBytes });
    compiles.push(performance.now() - start);
  }
  const { com, map } = kc.compile('VARIABLE.KCI', { 'VARIABLE.KCI': runnerBytes });
  const start = performance.now();
  const run = kc.startRun(com, { args: [], files: {}, map });
  while (run.go(1000).kind === 'running');
  const runMs = performance.now() - start;
  run.free();
  return { compileMs: median(compiles), runMs };
}

// Run to the program's end: the frame loop's time, as a user waits for it.
function runInPage(page) {
  return page.evaluate(async () => {
    const hook = window.kolcanPlayground;
    const start = performance.now();
    document.querySelector('#run').click();
    while (hook.runState()?.kind !== 'ended') {
      if (['fault', 'stopped'].includes(hook.runState()?.kind)) throw new Error(hook.runState().message);
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return performance.now() - start;
  });
}

const server = await startServer(pageDir());
const browser = await launchChromium();
try {
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const load = await readyMs(browser, server.url);
    loads.push(load);
    if (i < runs - 1) await load.context.close();
  }
  const { page } = loads.at(-1);
  const bench = latin1(benchSource);
  const pageCompile = [];
  for (let i = 0; i < Math.min(runs, 5); ++i) pageCompile.push(await compileInPage(page, bench + `* ${i}\n`));
  const pageMedian = (part) => median(pageCompile.map((parts) => parts[part]));
  await page.evaluate((text) => window.kolcanPlayground.setSource(text), latin1(runnerSource));
  await page.waitForFunction(() => window.kolcanPlayground.comBytes());
  const pageRun = [];
  for (let i = 0; i < Math.min(runs, 5); ++i) pageRun.push(await runInPage(page));

  const alone = await moduleAlone(readFileSync(benchSource), readFileSync(runnerSource));
  const kcMs = nativeMs(kcBinary(), [benchSource]);
  const kcrunMs = nativeMs(kcrunBinary(), [runnerCom], { anyExitCode: true });
  const wasm = readFileSync(path.join(pageDir(), 'kolcan.wasm'));
  const figures = [
    ['page ready (median)', ms(median(loads.map((load) => load.at))), 'target <= 300 ms'],
    ['  the compiler joined, by then', ms(median(loads.map((load) => load.compilerAt))), ''],
    [`compile ${statSync(benchSource).size} bytes in the page, to the next frame`, ms(pageMedian(2)), ''],
    ['  of which the editor takes the text', ms(pageMedian(0)), ''],
    ['  of which the compile, map and panels', ms(pageMedian(1)), ''],
    ['the module alone in node, compile with map', ms(alone.compileMs), ''],
    ['native kc, whole run', ms(kcMs), ''],
    ['page / native compile', `${(pageMedian(2) / kcMs).toFixed(2)}x`, 'target <= 2x'],
    ['VARIABLE.COM in the page, Run to its end', ms(median(pageRun)), ''],
    ['the module alone in node, go(1000) slices', ms(alone.runMs), ''],
    ['native kcrun, whole run', ms(kcrunMs), ''],
    ['runner speed, page / native', `${(kcrunMs / median(pageRun)).toFixed(2)}x`, 'target >= 0.5x'],
    ['runner speed, module alone / native', `${(kcrunMs / alone.runMs).toFixed(2)}x`, ''],
    ['kolcan.wasm', `${wasm.length} bytes`, ''],
    ['kolcan.wasm gzipped (-9)', `${gzipSync(wasm, { level: 9 }).length} bytes`, ''],
    ['page load transfer (all responses)', `${median(loads.map((load) => load.transfer))} bytes`, ''],
  ];
  const width = Math.max(...figures.map(([name]) => name.length));
  for (const [name, value, target] of figures) console.log(`${name.padEnd(width)}  ${value.padStart(14)}  ${target}`);
} finally {
  await browser.close();
  await server.close();
}
