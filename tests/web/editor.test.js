// Typing in the page's editor and the diagnostics it shows, each the line
// kc writes to standard error for the same bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from './support/playground.js';
import { compileNative } from './support/native.js';
import { mazowiaBytes } from './support/programs.js';

const session = await startSession();

// What the page lists in #diagnostics, one entry per li.
const listedDiagnostics = (playground) =>
  playground.page.$$eval('#diagnostics li', (items) =>
    items.map((li) => ({ ...li.dataset, text: li.textContent })));

// The page's compile beside kc's on the page's own sources and file names.
async function expectSameAsKc(playground) {
  const sources = await playground.tabSources();
  const files = Object.fromEntries(Object.entries(sources).map(([name, text]) => [name, mazowiaBytes(text)]));
  const native = compileNative(Object.keys(files)[0], files);
  const result = await playground.compileResult();
  assert.equal(result.exitCode, native.exitCode);
  assert.deepEqual(result.diagnostics.map((d) => d.text), native.diagnostics);
  const listed = await listedDiagnostics(playground);
  assert.deepEqual(
    // A place kc gives without a column (an include's line) has none.
    listed.map(({ file, line, column, severity }) => ({ file, line: +line, column: Number(column) || null, severity })),
    result.diagnostics.map(({ file, line, column, severity }) => ({ file, line, column, severity })));
  for (const [i, { text }] of listed.entries()) assert.ok(text.includes(result.diagnostics[i].message), text);
  return result;
}

test('a typed program shows its error at its line and column', async (t) => {
  const playground = await session.open(t);
  await playground.typeSource('PISZL Witaj\nAX=1\n   AL=300\nKONIEC\n');
  await playground.page.waitForSelector('#diagnostics li[data-line="3"]');
  await playground.settled();
  const result = await expectSameAsKc(playground);
  assert.equal(result.exitCode, 2);
  assert.deepEqual(
    result.diagnostics.map(({ line, column, severity, code }) => ({ line, column, severity, code })),
    [{ line: 3, column: 4, severity: 'error', code: 2 }]);
});

test('a correction typed afterwards clears the error', async (t) => {
  const playground = await session.open(t);
  await playground.typeSource('SKOK :DALEJ\nKONIEC\n');
  await playground.page.waitForSelector('#diagnostics li[data-severity="error"]');
  await playground.page.keyboard.type(':DALEJ\n');
  await playground.page.waitForFunction(() => !document.querySelector('#diagnostics li[data-severity="error"]'));
  await playground.settled();
  const result = await expectSameAsKc(playground);
  assert.equal(result.exitCode, 0);
});

// Errors of both passes, warnings alone and with an error, names with
// Polish letters (kc writes them as UTF-8), places after blanks and tabs.
const diagnosticCases = [
  ['a missing label', 'AX=5\n\t\tSKOK :ŁĄKA\nKONIEC\n'],
  ['a call of no procedure', 'ZMIENNA &A\nP()\nKONIEC\n'],
  ['a variable declared twice', 'ZMIENNA &A\nZMIENNA &A\nKONIEC\n'],
  ['an unknown statement', 'PISZL a\nX =5\nKONIEC\n'],
  ['no KONIEC at the end', 'AX=1\nPISZL gęś\n'],
  ['a warning, then an error', 'AX=1\n  SX=1\nZWIEKSZ AX, abc\nAL=999\nKONIEC\n'],
  ['an include with no tab', 'PISZL a\n#WSTAW BRAK.KCI\n'],
  ['a clean program', 'PISZL Dzień dobry\nKONIEC\n'],
];

test('diagnostics equal kc\'s for a table of programs', async (t) => {
  const playground = await session.open(t);
  for (const [name, source] of diagnosticCases) {
    await t.test(name, async () => {
      await playground.setSource(source);
      await expectSameAsKc(playground);
    });
  }
});

test('an error in an include file is shown in that file, below the line that includes it', async (t) => {
  const playground = await session.open(t);
  await playground.setSource('PISZL a\n#WSTAW DODATEK.KCI\n');
  await playground.addFile('DODATEK.KCI', 'AX=1\n SKOK :NIGDZIE\nKONIEC\n');
  const result = await expectSameAsKc(playground);
  assert.deepEqual(
    result.diagnostics.map(({ file, line, column }) => ({ file, line, column })),
    [{ file: await playground.mainFile(), line: 2, column: null }, { file: 'DODATEK.KCI', line: 2, column: 2 }]);
});
