// Compiling in the module gives what native kc gives, byte for byte, and
// a compile after a fatal error needs no reload.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { examples, kc, nativeCompile, source } from './support.js';

const hex = (bytes) => Buffer.from(bytes).toString('hex');

test('every example compiles to the .COM, output and exit code of native kc', () => {
  for (const { name, bytes } of examples()) {
    const native = nativeCompile(name, { [name]: bytes });
    const result = kc.compile(name, { [name]: bytes });
    assert.equal(result.exitCode, native.exitCode, name);
    assert.equal(result.printed, native.printed, name);
    assert.deepEqual(result.com, native.com, name);
  }
});

test('the map gives each statement its place and instructions, which together are the code', () => {
  const files = {
    'MAIN.KCI': source('ZMIENNA %N', 'PISZL Start', 'AX=5', '%N=AX', '#WSTAW LIB.KCI'),
    'LIB.KCI': source('ZWIEKSZ %N', 'KONIEC'),
  };
  const { com, map } = kc.compile('MAIN.KCI', files);
  const code = map.statements.flatMap((s) => s.instructions.map((i) => i.hex)).join('');
  assert.equal(code, hex(com.subarray(0, map.codeSize)));
  // What the bytes panel reads of every statement, without disassembling it.
  for (const s of map.statements) {
    assert.equal(s.instructionCount, s.instructions.length);
    assert.equal(s.hex, s.instructions.map((i) => i.hex).join(''));
  }
  const assign = map.statements.find((s) => s.word === 'AX');
  assert.deepEqual([assign.file, assign.line, assign.column], ['MAIN.KCI', 3, 1]);
  assert.deepEqual(assign.instructions, [{ address: assign.codeBegin, hex: 'b80500', text: 'mov ax,0x5' }]);
  assert.deepEqual(map.includes, [{ file: 'LIB.KCI', includedAt: { file: 'MAIN.KCI', line: 5, column: 1 } }]);
  const n = map.symbols.find((s) => s.name === '%N');
  assert.equal(n.kind, 'variable');
  assert.deepEqual(
    n.uses.map((u) => [u.file, u.line]),
    [
      ['MAIN.KCI', 4],
      ['LIB.KCI', 1],
    ],
  );
  assert.equal(map.comSize, com.length);
});

test('a fatal error reports as native kc does, and the next compiles work', () => {
  const bad = { 'BAD.KCI': source('PISZL Przed', 'XYZ') };
  const native = nativeCompile('BAD.KCI', bad);
  for (let round = 0; round < 3; ++round) {
    const failed = kc.compile('BAD.KCI', bad);
    assert.equal(failed.exitCode, native.exitCode);
    assert.equal(failed.printed, native.printed);
    assert.deepEqual(
      failed.diagnostics.map((d) => d.text),
      native.stderr.trimEnd().split('\n'),
    );
    assert.deepEqual(failed.diagnostics[0], {
      file: 'BAD.KCI',
      line: 2,
      column: 1,
      severity: 'error',
      code: 1,
      message: 'Nieznana komenda "XYZ"',
      text: 'BAD.KCI:2:1: blad 1: Nieznana komenda "XYZ"',
    });
    assert.equal(failed.map, null);
    const good = kc.compile('OK.KCI', { 'OK.KCI': source('PISZL Po', 'KONIEC') });
    assert.equal(good.exitCode, 0);
    assert.ok(good.com.length > 0);
  }
});

test('a missing source and a missing include are errors with their places', () => {
  const missing = kc.compile('NONE.KCI', {});
  assert.equal(missing.exitCode, nativeCompile('NONE.KCI', {}).exitCode);
  assert.equal(missing.com, null);
  const include = kc.compile('M.KCI', { 'M.KCI': source('#WSTAW BRAK.KCI') });
  assert.equal(include.exitCode, 14);
  assert.equal(include.diagnostics.at(-1).severity, 'error');
  assert.equal(include.diagnostics.at(-1).line, 1);
});

test('warnings come as warnings, and the compile goes on', () => {
  const files = { 'W.KCI': source('PISZL A', 'PISZL Cena 5$ netto') };
  const native = nativeCompile('W.KCI', files);
  const result = kc.compile('W.KCI', files);
  assert.equal(result.exitCode, 0);
  assert.deepEqual(
    result.diagnostics.map((d) => d.text),
    native.stderr.trimEnd().split('\n').filter(Boolean),
  );
  assert.ok(result.diagnostics.length > 0);
  for (const d of result.diagnostics) assert.equal(d.severity, 'warning');
});
