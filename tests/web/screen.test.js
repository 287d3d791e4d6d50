// The examples that draw on the screen: the page's characters and colours
// against kcrun's screen and video memory at the same moment of the run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from './support/playground.js';
import { runNative } from './support/native.js';

const session = await startSession();

// Cells that differ, as "row:column page/native", so a failure shows where.
function differences(page, native) {
  const cells = [];
  for (let i = 0; i < 2000; ++i) {
    if (page[i] !== native[i]) cells.push(`${Math.floor(i / 80)}:${i % 80} ${page[i].toString(16)}/${native[i].toString(16)}`);
  }
  return cells.slice(0, 20);
}

async function expectScreenAsKcrun(playground, native) {
  assert.deepEqual(await playground.screenDump(), native.screenText);
  assert.deepEqual(differences(await playground.screenAttrs(), native.attrs), []);
}

// Each example stopped where a user would look: the native run stops at
// the same place when its input ends (a key wait) or its count runs out.
const screenRuns = [
  { example: 'EKRAN.KCI', moment: 'waits for a key', pageUntil: 'waitingForKey' },
  { example: 'EKRAN.KCI', moment: 'has ended after a key', input: 'x', pageUntil: 'ended' },
  { example: 'MYSZ.KCI', moment: 'waits for a click', pageUntil: 'running', maxInstructions: 200000, text: 'Kliknij' },
];

// input: keys typed on the page's screen, the same bytes on kcrun's input.
for (const { example, moment, input = '', pageUntil, maxInstructions, text } of screenRuns) {
  test(`${example} ${moment}: the screen equals kcrun's`, async (t) => {
    const playground = await session.open(t);
    await playground.compiled(() => playground.page.selectOption('#examples', example));
    await playground.page.click('#run');
    if (input) {
      await playground.waitForState(['waitingForKey']);
      await playground.page.focus('#screen');
      await playground.typeKeys(input);
    }
    await playground.waitForState([pageUntil]);
    if (text) await playground.waitForScreen(text);
    const native = runNative(await playground.comBytes(), { input, maxInstructions });
    await expectScreenAsKcrun(playground, native);
  });
}

// MYSZ prints the text cell of the first left click: corners and a middle
// cell, each clicked at its centre on the drawn screen.
test('a click on the screen reaches MYSZ.KCI at the cell clicked', async (t) => {
  const playground = await session.open(t);
  await playground.compiled(() => playground.page.selectOption('#examples', 'MYSZ.KCI'));
  const box = await playground.page.locator('#screen-canvas').boundingBox();
  const digits = (number) => String(number).padStart(3, '0');
  for (const [column, row] of [[10, 5], [0, 0], [79, 24]]) {
    await playground.page.click('#run');
    await playground.waitForScreen('Kliknij');
    await playground.page.mouse.click(box.x + ((column + 0.5) * box.width) / 80, box.y + ((row + 0.5) * box.height) / 25);
    await playground.waitForState(['ended']);
    assert.ok((await playground.screenDump()).includes(`Kolumna ${digits(column)}, wiersz ${digits(row)}`), `cell ${column}, ${row}`);
  }
});
