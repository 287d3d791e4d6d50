import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createSession } from '../../src/session.js';

// Animation frames run when the test says so.
const frames = [];
globalThis.requestAnimationFrame = (callback) => frames.push(callback);
const runFrames = () => frames.splice(0).forEach((callback) => callback());

// A run that answers go() from a script of state kinds, counting its calls.
function scriptedKolcan(kinds) {
  const calls = { go: 0, keys: [] };
  const state = (kind) => ({ kind, exitCode: 0, message: '', file: 'P.KCI', line: 1 });
  const run = {
    go: () => (calls.go++, state(kinds.shift() ?? 'running')),
    key: (code) => calls.keys.push(code),
    stop: () => state('stopped'),
    setBreakpoint: () => '',
    free() {},
  };
  return { kc: { startRun: () => run }, calls };
}

function started(kinds) {
  const { kc, calls } = scriptedKolcan(kinds);
  const heard = [];
  const session = createSession(kc, { onState: (state) => heard.push(state.kind), onFrame() {} });
  session.start(new Uint8Array([0xc3]), { statements: [] }, {}, []);
  session.go();
  return { session, calls, heard };
}

test('a run waiting for a key sleeps until one comes, then goes on', () => {
  const { session, calls, heard } = started(['running', 'waitingForKey', 'running', 'ended']);
  runFrames();
  runFrames();
  assert.equal(calls.go, 2);
  runFrames();
  assert.equal(calls.go, 2, 'no slice runs while the program waits');
  session.key(0x1c0d);
  runFrames();
  runFrames();
  assert.deepEqual(calls.keys, [0x1c0d]);
  assert.deepEqual(heard, ['running', 'waitingForKey', 'running', 'ended']);
  assert.equal(session.live, false);
  runFrames();
  assert.equal(calls.go, 4, 'an ended run is not driven further');
});

test('Stop ends an endless run and its frames', () => {
  const { session, calls, heard } = started([]);
  for (let i = 0; i < 5; i++) runFrames();
  session.stop();
  runFrames();
  assert.equal(calls.go, 5);
  assert.deepEqual(heard, ['running', 'stopped']);
  assert.equal(session.live, false);
});
