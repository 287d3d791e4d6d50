// The page's .COM against kc's, byte for byte (and its warnings), for every
// example and for generated programs; the bytes panel against the .COM; the
// downloads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { startSession } from './support/playground.js';
import { compileNative } from './support/native.js';
import { generateProgram, mazowiaBytes } from './support/programs.js';
import { sourceDir } from './support/environment.js';

const session = await startSession();
const hexOf = (bytes) => Buffer.from(bytes).toString('hex');

// The totals: kc's printed code length, the data area after it (kc's own
// figure counts only the bytes its statements placed, as the map's
// dataSize does) and the .COM's size; every statement's bytes in the
// panel, in order, are the code of the .COM.
async function expectPanelShows(playground, native) {
  const { totals, dataSize, statements } = await playground.page.evaluate(() => ({
    totals: { ...document.querySelector('#totals').dataset },
    dataSize: window.kolcanPlayground.compileResult().map.dataSize,
    statements: Array.from(document.querySelectorAll('#bytes [data-hex]'), (element) => element.dataset.hex),
  }));
  const printed = (label) => Number(native.printed.match(new RegExp(`${label}: *(\\d+)`))[1]);
  const code = printed('Dlugosc programu');
  assert.deepEqual(
    { code: +totals.code, data: +totals.data, com: +totals.com, dataSize },
    { code, data: native.com.length - code, com: native.com.length, dataSize: printed('Dlugosc danych') });
  assert.equal(statements.join(''), hexOf(native.com.subarray(0, code)));
}

// files: { NAME: Mazowia bytes }, the main file first.
async function expectSameCom(playground, files) {
  const native = compileNative(Object.keys(files)[0], files);
  assert.equal(native.exitCode, 0, native.diagnostics.join('\n'));
  const result = await playground.compileResult();
  assert.deepEqual(result.diagnostics.map((d) => d.text), native.diagnostics);
  const com = await playground.comBytes();
  assert.equal(hexOf(com), hexOf(native.com));
  await expectPanelShows(playground, native);
}

test('every example compiles to kc\'s bytes', async (t) => {
  const playground = await session.open(t);
  const offered = await playground.page.$$eval('#examples option', (options) => options.map((option) => option.value));
  const examples = readdirSync(path.join(sourceDir(), 'examples')).filter((name) => name.endsWith('.kci'));
  assert.deepEqual(
    examples.map((name) => name.toUpperCase()).sort(),
    offered.filter((value) => value.endsWith('.KCI')).sort());
  for (const name of examples) {
    await t.test(name, async () => {
      const main = name.toUpperCase();
      await playground.compiled(() => playground.page.selectOption('#examples', main));
      assert.equal(await playground.mainFile(), main);
      await expectSameCom(playground, { [main]: readFileSync(path.join(sourceDir(), 'examples', name)) });
    });
  }
});

test('generated programs compile to kc\'s bytes', async (t) => {
  const playground = await session.open(t);
  const main = await playground.mainFile();
  for (let seed = 1; seed <= 30; ++seed) {
    await t.test(`seed ${seed}`, async () => {
      const source = generateProgram(seed, 10 + seed * 4);
      await playground.setSource(source);
      await expectSameCom(playground, { [main]: mazowiaBytes(source) });
    });
  }
});

test('a program with an include file compiles to kc\'s bytes', async (t) => {
  const playground = await session.open(t);
  const main = await playground.mainFile();
  const sources = {
    [main]: `DRUK()\n${generateProgram(101, 30)}#WSTAW DODATEK.KCI\n`,
    'DODATEK.KCI': 'PROCEDURA DRUK()\nPISZL z pliku wstawionego: żółw\nKONIEC DRUK()\n',
  };
  await playground.setSource(sources[main]);
  await playground.addFile('DODATEK.KCI', sources['DODATEK.KCI']);
  await expectSameCom(playground, Object.fromEntries(Object.entries(sources).map(([name, text]) => [name, mazowiaBytes(text)])));
});

test('the downloads are kc\'s .COM and the tab\'s Mazowia source', async (t) => {
  const playground = await session.open(t);
  const main = await playground.mainFile();
  const source = generateProgram(7, 30);
  await playground.setSource(source);
  const download = async (button) => {
    const [file] = await Promise.all([playground.page.waitForEvent('download'), playground.page.click(button)]);
    return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
  };
  const native = compileNative(main, { [main]: mazowiaBytes(source) });
  assert.deepEqual(await download('#download-com'), { name: main.replace(/\.KCI$/, '.COM'), bytes: native.com });
  assert.deepEqual(await download('#download-kci'), { name: main, bytes: mazowiaBytes(source) });
});
