// Step, Step over and Run to line: the line each stops at, its highlight
// in the editor, and the variables shown at the stop.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from './support/playground.js';

const session = await startSession();

// Lines:                1             2                   3             4
const program = ['ZMIENNA &L', 'PROCEDURA DWA()', 'ZWIĘKSZ &L', 'ZWIĘKSZ &L',
  //  5               6        7         8        9
  'KONIEC DWA()', '&L=1', 'DWA()', 'AL=&L', 'KONIEC'].join('\n');

async function opened(t) {
  const playground = await session.open(t);
  await playground.setSource(program);
  return playground;
}

// Clicks a stepping button and waits for the stop it makes.
async function press(playground, button) {
  await playground.page.evaluate(() => {
    window.kolcanTestBefore = [window.kolcanPlayground.currentLine(), window.kolcanPlayground.runState()];
  });
  await playground.page.click(button);
  await playground.page.waitForFunction(() => {
    const [line, state] = window.kolcanTestBefore;
    const now = window.kolcanPlayground.runState();
    return now && (now !== state || window.kolcanPlayground.currentLine() !== line) &&
      ['paused', 'ended', 'waitingForKey', 'fault'].includes(now.kind);
  });
  return stop(playground);
}

// The stop shown: its line, the editor's highlight, and &L's value (the
// last cell of its row) with its mark.
async function stop(playground) {
  return playground.page.evaluate(() => {
    const variable = document.querySelector('#variables [data-variable="&L"]');
    return {
      kind: window.kolcanPlayground.runState().kind,
      line: window.kolcanPlayground.currentLine(),
      highlighted: Array.from(document.querySelectorAll('#editor .cm-line.current-statement'), (line) => line.textContent),
      variable: variable?.lastElementChild.textContent ?? '',
      changed: variable?.dataset.changed === '1',
    };
  });
}

// Steps into until line; the stops passed are returned.
async function stepTo(playground, line) {
  const lines = [];
  for (let i = 0; i < 12; ++i) {
    const { line: at } = await press(playground, '#step');
    lines.push(at);
    if (at === line) return lines;
  }
  assert.fail(`Step never reached line ${line}: ${lines}`);
}

test('Step goes statement by statement, into the procedure, to the end', async (t) => {
  const playground = await opened(t);
  const lines = await stepTo(playground, 7);
  assert.deepEqual(lines.slice(-2), [6, 7]);
  const inside = await press(playground, '#step');
  assert.deepEqual({ line: inside.line, highlighted: inside.highlighted }, { line: 3, highlighted: ['ZWIĘKSZ &L'] });
  assert.match(inside.variable, /^1\b/);
  const next = await press(playground, '#step');
  assert.equal(next.line, 4);
  assert.ok(next.changed, 'the variable a step changed is marked');
  assert.match(next.variable, /^2\b/);
  assert.deepEqual((await press(playground, '#step')).line, 5);
  assert.deepEqual((await press(playground, '#step')).line, 8);
});

test('Step over runs the call whole', async (t) => {
  const playground = await opened(t);
  await stepTo(playground, 7);
  const after = await press(playground, '#step-over');
  assert.deepEqual({ line: after.line, highlighted: after.highlighted }, { line: 8, highlighted: ['AL=&L'] });
  assert.match(after.variable, /^3\b/);
  assert.ok(after.changed);
});

test('Run to line stops at the cursor\'s line', async (t) => {
  const playground = await opened(t);
  await playground.page.locator('#editor .cm-line', { hasText: 'AL=&L' }).click();
  const at = await press(playground, '#run-to-line');
  assert.deepEqual({ kind: at.kind, line: at.line, highlighted: at.highlighted }, { kind: 'paused', line: 8, highlighted: ['AL=&L'] });
  assert.match(at.variable, /^3\b/);
  await playground.page.click('#run');
  assert.equal((await playground.waitForState(['ended'])).exitCode, 3);
});
