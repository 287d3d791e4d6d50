import { test } from 'node:test';
import assert from 'node:assert/strict';
import { biosKeyCode } from '../../src/bios-keys.js';
import { projectToFragment, projectFromFragment } from '../../src/share.js';

// ASCII as itself, ą as its Mazowia byte, nothing else.
const toCodePage = (c) => (c.charCodeAt(0) < 0x80 ? c.charCodeAt(0) : c === 'ą' ? 0x86 : null);
const key = (key, code, mods = {}) => ({ key, code, shiftKey: false, ctrlKey: false, altKey: false, ...mods });

test('browser keys become BIOS codes', () => {
  const cases = [
    [key('a', 'KeyA'), 0x1e61],
    [key('A', 'KeyA', { shiftKey: true }), 0x1e41],
    [key('7', 'Digit7'), 0x0837],
    [key(' ', 'Space'), 0x3920],
    [key('Enter', 'Enter'), 0x1c0d],
    [key('Escape', 'Escape'), 0x011b],
    [key('Backspace', 'Backspace'), 0x0e08],
    [key('ArrowLeft', 'ArrowLeft'), 0x4b00],
    [key('F1', 'F1'), 0x3b00],
    [key('F10', 'F10'), 0x4400],
    [key('F2', 'F2', { shiftKey: true }), 0x5500],
    [key('c', 'KeyC', { ctrlKey: true }), 0x2e03],
    [key('x', 'KeyX', { altKey: true }), 0x2d00],
    [key('ą', 'KeyA', { ctrlKey: true, altKey: true }), 0x1e86], // AltGr+a
    [key('€', 'KeyE', { ctrlKey: true, altKey: true }), null],
    [key('Shift', 'ShiftLeft', { shiftKey: true }), null],
  ];
  for (const [event, code] of cases) assert.equal(biosKeyCode(event, toCodePage), code, JSON.stringify(event));
});

test('a shared fragment brings back every tab', async () => {
  const project = { main: 'PROG.KCI', files: { 'PROG.KCI': 'PISZL Zażółć\n#WSTAW LIB.KCI\n', 'LIB.KCI': '* lib\n'.repeat(5000) } };
  const fragment = await projectToFragment(project);
  assert.match(fragment, /^#code=[A-Za-z0-9_-]+$/);
  assert.ok(fragment.length < 1000, 'the repeated text is compressed');
  assert.deepEqual(await projectFromFragment(fragment), project);
});

test('a damaged or foreign fragment opens nothing', async () => {
  for (const fragment of ['', '#other', '#code=', '#code=!!!', '#code=AAAA']) {
    assert.equal(await projectFromFragment(fragment), null, fragment);
  }
});
