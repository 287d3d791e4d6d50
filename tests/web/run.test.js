// Running programs in the page: the screen and exit code against kcrun's
// after the same input, typed input, a run that never ends, and runs the
// machine stops.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from './support/playground.js';
import { runNative } from './support/native.js';

const session = await startSession();

async function runUntilEnd(playground) {
  await playground.page.click('#run');
  return playground.waitForState(['ended', 'fault', 'stopped']);
}

async function expectExitCode(playground, code) {
  await playground.page.waitForFunction((text) => document.querySelector('#exit-code')?.textContent.includes(text), `Exit code ${code}`);
}

test('hello prints its greeting and ends with kcrun\'s screen and exit code', async (t) => {
  const playground = await session.open(t);
  await playground.compiled(() => playground.page.selectOption('#examples', 'HELLO.KCI'));
  const state = await runUntilEnd(playground);
  const native = runNative(await playground.comBytes());
  assert.equal(state.kind, 'ended');
  assert.equal(state.exitCode, native.exitCode);
  await expectExitCode(playground, native.exitCode);
  const screen = await playground.screenDump();
  assert.ok(screen.includes('Witaj, świecie!'), screen.join('\n'));
  assert.deepEqual(screen, native.screenText);
});

const greeter = [
  'ZMIENNA $IMIĘ',
  'PISZ Jak masz na imię? ',
  'CZYTAJ $IMIĘ',
  'PISZ',
  'PISZ Cześć, ',
  'PISZ $IMIĘ',
  'PISZL !',
  'KONIEC',
].join('\n');

test('a line typed on the screen is echoed and read by CZYTAJ', async (t) => {
  const playground = await session.open(t);
  await playground.setSource(greeter);
  await playground.page.click('#run');
  await playground.waitForState(['waitingForKey']);
  await playground.page.focus('#screen');
  await playground.typeKeys('Żaneta');
  await playground.waitForScreen('imię? Żaneta');
  await playground.page.keyboard.press('Enter');
  const state = await playground.waitForState(['ended', 'fault']);
  const native = runNative(await playground.comBytes(), { input: Buffer.from([0xa1, ...Buffer.from('aneta\r')]) });
  assert.equal(state.exitCode, native.exitCode);
  const screen = await playground.screenDump();
  assert.ok(screen.some((line) => line.startsWith('Cześć, Żaneta')), screen.join('\n'));
  assert.deepEqual(screen, native.screenText);
});

test('an endless loop leaves the page responsive and stops', async (t) => {
  const playground = await session.open(t);
  await playground.setSource(':WCIĄŻ\nZWIĘKSZ AX\nSKOK :WCIĄŻ\nKONIEC\n');
  await playground.page.click('#run');
  await playground.waitForState(['running']);
  for (let i = 0; i < 5; ++i) {
    const start = performance.now();
    assert.equal((await playground.runState()).kind, 'running');
    assert.ok(performance.now() - start < 1000, `an evaluate took ${performance.now() - start} ms`);
    await playground.page.waitForTimeout(100);
  }
  await playground.page.click('#stop');
  assert.equal((await playground.waitForState(['stopped'])).kind, 'stopped');
  // The page goes on: the next program compiles and runs.
  await playground.compiled(() => playground.page.selectOption('#examples', 'HELLO.KCI'));
  assert.equal((await runUntilEnd(playground)).kind, 'ended');
});

// Programs that stop the machine: the message is kcrun's, the line is the
// faulting instruction's, the screen is kcrun's.
const stops = [
  { name: 'HLT with interrupts off', source: 'PISZL przed\nI-\n# 244\nKONIEC\n', kind: 'fault', line: 3 },
  { name: 'a divide overflow', source: 'AX=1\nBL=0\n# 246,243\nKONIEC\n', kind: 'ended', line: 3 },
];

test('a run the machine stops shows kcrun\'s message at the faulting line', async (t) => {
  const playground = await session.open(t);
  for (const { name, source, kind, line } of stops) {
    await t.test(name, async () => {
      await playground.setSource(source);
      const state = await runUntilEnd(playground);
      const native = runNative(await playground.comBytes());
      assert.deepEqual({ kind: state.kind, message: state.message }, { kind, message: native.messages[0] });
      assert.deepEqual(await playground.screenDump(), native.screenText);
      assert.equal(state.line, line);
    });
  }
});
