// Runs in the module: the screen, keys, the time budget, stepping and the drive's files.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { examples, kc, nativeRunExitCode, runToRest, screenLines, source } from './support.js';

const compiled = (lines) => {
  const result = kc.compile('P.KCI', { 'P.KCI': source(...lines) });
  assert.equal(result.exitCode, 0, result.printed);
  return result;
};

const keyProgram = ['ZMIENNA &K', 'PISZL Klawisz?', 'KLAWISZ', '&K=AL', 'PISZ8', 'PISZL', 'KONIEC'];

test('hello shows its lines on the screen and ends with native kcrun\'s exit code', () => {
  const [hello] = examples().filter((e) => e.name === 'HELLO.KCI');
  const { com, map } = kc.compile('HELLO.KCI', { 'HELLO.KCI': hello.bytes });
  const run = kc.startRun(com, { map });
  const state = runToRest(run);
  assert.equal(state.kind, 'ended');
  assert.equal(state.exitCode, nativeRunExitCode(com));
  assert.deepEqual(screenLines(run).slice(0, 3), ['Witaj, świecie!', 'To jest program w języku Kolcan.', '']);
  const screen = run.screen();
  assert.equal(screen.attrs[0], 0x07);
  assert.deepEqual(screen.cursor, { row: 2, column: 0, visible: true });
  run.free();
});

test('a wait for a key returns the run, and a key queued lets it go on', () => {
  const { com, map } = compiled(keyProgram);
  const run = kc.startRun(com, { map });
  assert.deepEqual(run.go(50), {
    kind: 'waitingForKey',
    exitCode: 0,
    message: 'the program waits for a key',
    file: 'P.KCI',
    line: 3,
  });
  assert.equal(run.go(50).kind, 'waitingForKey', 'no key, no progress');
  // The screen is sent only when it changed; read twice, it holds the same.
  assert.deepEqual(screenLines(run).slice(0, 2), ['Klawisz?', '']);
  assert.deepEqual(screenLines(run).slice(0, 2), ['Klawisz?', '']);
  run.key(0x1e61);
  assert.equal(run.go(50).kind, 'ended');
  assert.deepEqual(screenLines(run).slice(0, 2), ['Klawisz?', '097']);
  assert.deepEqual(run.variables(), [{ name: '&K', address: map.symbols[0].address, size: 1, value: 97 }]);
});

test('go keeps to its budget on a program that never ends, and stop ends it', () => {
  const { com } = compiled([':A', 'SKOK :A']);
  const run = kc.startRun(com);
  const started = performance.now();
  assert.equal(run.go(30).kind, 'running');
  const took = performance.now() - started;
  assert.ok(took >= 25 && took < 1000, `go(30) took ${took} ms`);
  assert.equal(run.stop().kind, 'stopped');
  assert.equal(run.go(30).kind, 'stopped');
});

test('a wait of the program keeps to the budget, and lasts its time over several', () => {
  // 4 x 65,536 microseconds through INT 15h 86h, then the end.
  const { com } = compiled(['CZEKAJ 4', 'KONIEC']);
  const run = kc.startRun(com);
  const started = performance.now();
  assert.equal(run.go(30).kind, 'running');
  assert.ok(performance.now() - started < 200, 'go gave the page back');
  assert.equal(runToRest(run, 20).kind, 'ended');
  const took = performance.now() - started;
  assert.ok(took >= 250 && took < 2000, `the wait took ${took} ms`);
});

test('stepping: into, over a procedure, to a line, at a breakpoint, with registers', () => {
  const { com, map } = compiled([
    'ZMIENNA %N',
    'PROCEDURA DODAJ()',
    'ZWIEKSZ %N',
    'KONIEC DODAJ()',
    'DODAJ()',
    'AX=7',
    'DODAJ()',
    'BX=%N',
    'KONIEC',
  ]);
  const run = kc.startRun(com, { map });
  const lineOf = (state) => [state.kind, state.line];
  assert.deepEqual(lineOf(run.stepInto()), ['paused', 5], 'past the procedure\'s body');
  assert.deepEqual(lineOf(run.stepInto()), ['paused', 3], 'into the procedure');
  assert.deepEqual(lineOf(run.stepOver()), ['paused', 4]);
  assert.deepEqual(lineOf(run.stepOver()), ['paused', 6], 'back after the call');
  assert.deepEqual(lineOf(run.stepOver()), ['paused', 7]);
  assert.equal(run.registers().AX, 7);
  assert.deepEqual(lineOf(run.stepOver()), ['paused', 8], 'a call is one step');
  assert.equal(run.variables()[0].value, 2);
  assert.deepEqual(lineOf(run.stepOver()), ['paused', 9]);
  assert.equal(run.registers().AX, 2, 'BX=%N reads the variable into AX');
  assert.equal(run.go(50).kind, 'ended');

  const again = kc.startRun(com, { map });
  assert.equal(again.setBreakpoint('P.KCI', 8), '');
  assert.match(again.setBreakpoint('P.KCI', 1), /no code/);
  assert.match(again.setBreakpoint('OTHER.KCI', 3), /no code/);
  assert.deepEqual(lineOf(again.go(50)), ['paused', 8]);
  assert.equal(again.variables()[0].value, 2);
  again.clearBreakpoint('P.KCI', 8);
  const restart = kc.startRun(com, { map });
  assert.deepEqual(lineOf(restart.runToLine('P.KCI', 3)), ['paused', 3]);
  const [, second] = map.statements.find((st) => st.line === 3).instructions;
  assert.deepEqual(lineOf(restart.stepInstruction()), ['paused', 3]);
  assert.equal(restart.registers().IP, second.address);
  assert.equal(restart.go(50).kind, 'ended');
});

test('the program\'s files live on the drive the run was given', () => {
  const [copy] = examples().filter((e) => e.name === 'KOPIUJ.KCI');
  const { com } = kc.compile('KOPIUJ.KCI', { 'KOPIUJ.KCI': copy.bytes });
  const text = new TextEncoder().encode('linia 1\r\nlinia 2\r\n'.repeat(50));
  const run = kc.startRun(com, { files: { 'ZRODLO.TXT': text } });
  assert.equal(runToRest(run).kind, 'ended');
  const files = run.files();
  assert.deepEqual(Object.keys(files).sort(), ['KOPIA.TXT', 'ZRODLO.TXT']);
  assert.deepEqual(files['KOPIA.TXT'], text);
});

test('the mouse driver reports what the page gives it', () => {
  // INT 33h 03h: buttons in BX, column in CX, row in DX.
  const { com } = compiled(['AX=0', 'PRZERWANIE 51', 'KLAWISZ', 'AX=3', 'PRZERWANIE 51', 'KONIEC']);
  const run = kc.startRun(com);
  assert.equal(run.go(50).kind, 'waitingForKey');
  run.mouse(320, 96, 1);
  run.key(0x1c0d);
  assert.equal(run.stepInstruction().kind, 'paused');
  while (run.registers().CX !== 320 && run.stepInstruction().kind === 'paused');
  assert.deepEqual([run.registers().BX, run.registers().CX, run.registers().DX], [1, 320, 96]);
});
