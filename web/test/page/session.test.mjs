import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createSession } from '../../src/session.js';

const clock = { now: 0 };
performance.now = () => clock.now;

// Animation frames, and the slices' tasks queued by them, run when the test says so.
const frames = [];
const tasks = [];
globalThis.requestAnimationFrame = (callback) => frames.push(callback);
const queueTask = (callback) => tasks.push(callback);
const runFrames = () => {
  frames.splice(0).forEach((callback) => callback());
  while (tasks.length) tasks.shift()();
};

// A run that answers go() from a script of state kinds, counting its calls.
// A go() may take its time on the fake clock, as a busy slice does.
function scriptedKolcan(kinds, goTakesMs = 0) {
  const calls = { go: 0, keys: [] };
  const state = (kind) => ({ kind, exitCode: 0, message: '', file: 'P.KCI', line: 1 });
  const run = {
    go: (ms) => (calls.go++, (clock.now += Math.min(ms, goTakesMs)), state(kinds.shift() ?? 'running')),
    key: (code) => calls.keys.push(code),
    stop: () => state('stopped'),
    setBreakpoint: () => '',
    free() {},
  };
  return { kc: { startRun: () => run }, calls };
}

function started(kinds, goTakesMs) {
  const { kc, calls } = scriptedKolcan(kinds, goTakesMs);
  const heard = [];
  const session = createSession(kc, { onState: (state) => heard.push(state.kind), onFrame() {} }, queueTask);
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

test('a busy run takes slice after slice between frames, and waits while no frame comes', () => {
  const { session, calls } = started([], 1000);
  runFrames();
  // Slices of 5 ms go on for the 100 ms a hidden page is given, then stop.
  assert.equal(calls.go, 21);
  runFrames();
  assert.equal(calls.go, 42, 'the next frame starts them again');
  session.stop();
});
