// The share link: opened in a new page it gives the same files, tab by tab,
// and the same program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession } from './support/playground.js';

const session = await startSession();

async function shareLink(playground) {
  await playground.page.click('#share');
  await playground.page.waitForFunction(() => location.hash.startsWith('#code='));
  return playground.page.url();
}

test('a shared link opens the same files and program', async (t) => {
  const playground = await session.open(t);
  await playground.setSource('* Łódź, gęś i źdźbło\nZMIENNA $T\n$T=zażółć\nPISZ $T\nPISZL "100%" & <b>\n#WSTAW DODATEK.KCI\n');
  await playground.addFile('DODATEK.KCI', 'PISZL z pliku wstawionego\nKONIEC\n');
  const link = await shareLink(playground);
  const sources = await playground.tabSources();
  const com = await playground.comBytes();

  const opened = await session.open(t, link);
  assert.deepEqual(await opened.tabSources(), sources);
  await opened.settled();
  assert.deepEqual(await opened.comBytes(), com);
});

test('a damaged link opens the page with its starting program', async (t) => {
  const playground = await session.open(t, `${session.url}#code=not-a-project`);
  assert.notEqual(await playground.source(), '');
  assert.equal((await playground.settled()).exitCode, 0);
});
