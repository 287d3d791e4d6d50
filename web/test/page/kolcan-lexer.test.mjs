import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lexLine } from '../../src/kolcan-lexer.js';

// Each span as "type:text", blanks between spans left out.
const show = (line, carry) =>
  lexLine(line, carry).spans.map((span) => `${span.type}:${line.slice(span.from, span.to)}`);

test('lines lex as kc reads them', () => {
  const cases = [
    ['NIC NIC * remark', ['flow:NIC', 'flow:NIC', 'comment:* remark']],
    [':START NIC', ['label::START', 'flow:NIC']],
    ['AX=5 * not a remark', ['register:AX', 'operator:=', 'text:5 * not a remark']],
    ['&LICZNIK=CL', ['name:&LICZNIK', 'operator:=', 'register:CL']],
    ['porównaj &LICZNIK, 10', ['statement:porównaj', 'name:&LICZNIK', 'operator:,', 'number:10']],
    ['<SKOK :PĘTLA', ['flow:<SKOK', 'label::PĘTLA']],
    ['PISZL Witaj, świecie!', ['statement:PISZL', 'text:Witaj, świecie!']],
    ['PISZ $IMIE', ['statement:PISZ', 'name:$IMIE']],
    ['PISZL #1,Kopiowanie', ['statement:PISZL', 'number:#1', 'operator:,', 'text:Kopiowanie']],
    ['STAŁA %MAX=$FF', ['declaration:STAŁA', 'name:%MAX', 'operator:=', 'number:$FF']],
    ['ZMIENNA $IMIĘ', ['declaration:ZMIENNA', 'name:$IMIĘ']],
    ['# 205,33', ['directive:#', 'number:205', 'operator:,', 'number:33']],
    ['#WSTAW LINIA.KCI', ['directive:#WSTAW', 'text:LINIA.KCI']],
    ['LINIA() I- D-', ['procedure:LINIA()', 'flag:I-', 'flag:D-']],
    ['LADUJ BAJT', ['statement:LADUJ', 'flag:BAJT']],
    ['X = 5', ['invalid:X', 'invalid:5']],
    ['CZYŚC', ['invalid:CZYŚC']],
  ];
  for (const [line, spans] of cases) assert.deepEqual(show(line), spans, line);
});

test('a bare "*" swallows the next line, and only that one', () => {
  const first = lexLine('*');
  assert.equal(first.carry.swallow, true);
  assert.deepEqual(show('PISZL hidden', first.carry), ['comment:PISZL hidden']);
  assert.equal(lexLine('PISZL hidden', first.carry).carry.swallow, false);
  assert.equal(lexLine('* remark').carry.swallow, false);
});

test('a lone "=" does not stall the lexer', () => {
  assert.deepEqual(show('=5'), ['invalid:5']);
});
