// One run of the program: runs it in short slices, one task each, so the
// page's events wait no longer than a slice, and draws it once an animation
// frame. Slices go on between frames only while frames come: a hidden page
// gets none, and its run waits for the next one.

const sliceMs = 5;
const framesAwayMs = 100; // no frame for this long: the page is hidden
const finished = new Set(['ended', 'fault', 'stopped']);

// A task soon after this one, ahead of timers and without their clamping.
function messageQueue() {
  const channel = new MessageChannel();
  let pending = null;
  channel.port1.onmessage = () => {
    const callback = pending;
    pending = null;
    callback();
  };
  return (callback) => {
    pending = callback;
    channel.port2.postMessage(0);
  };
}

// hooks: { onState(state): a new kind of state or a stop, onFrame(): a frame after slices ran }
// queueTask(callback) runs callback in a task of its own; one is queued at a time.
export function createSession(kc, hooks, queueTask = messageQueue()) {
  let run = null;
  let state = null;
  let freeRunning = false; // the slices own the run
  let frameRequest = 0;
  let sliceQueued = false;
  let awake = false; // false while the program waits for a key
  let lastFrameAt = 0;
  let ranSinceFrame = false;

  const report = (next) => {
    state = next;
    if (finished.has(state.kind) || state.kind === 'paused') freeRunning = false;
    hooks.onState(state);
    return state;
  };

  const running = () => run && freeRunning && awake;

  const requestFrame = () => {
    if (!frameRequest) frameRequest = requestAnimationFrame(frame);
  };

  const queueSlice = () => {
    if (sliceQueued || !running()) return;
    sliceQueued = true;
    queueTask(slice);
  };

  function frame() {
    frameRequest = 0;
    lastFrameAt = performance.now();
    if (ranSinceFrame && run) hooks.onFrame();
    ranSinceFrame = false;
    if (!running()) return;
    queueSlice();
    requestFrame();
  }

  function slice() {
    sliceQueued = false;
    if (!running() || performance.now() - lastFrameAt > framesAwayMs) return;
    const start = performance.now();
    const next = run.go(sliceMs);
    ranSinceFrame = true;
    // The page hears of changes; a run that goes on running is only drawn.
    if (next.kind === state.kind && next.kind === 'running') state = next;
    else report(next);
    // A program waiting for a key sleeps until one comes; a slice that
    // came back at once waits out the program's own wait, and the next
    // frame starts it again.
    awake = next.kind === 'running';
    if (performance.now() - start >= sliceMs / 2) queueSlice();
    requestFrame();
  }

  // Starts the slices at the next frame, which also tells that the page is shown.
  const wake = () => {
    awake = true;
    requestFrame();
  };

  const session = {
    get run() {
      return run;
    },
    get state() {
      return state;
    },
    get live() {
      return run !== null && !finished.has(state.kind);
    },
    get freeRunning() {
      return freeRunning;
    },
    // A new run of `com`, paused before its first statement; breakpoints
    // [{ file, line }] are set before it starts. Returns the reasons of
    // those that could not be set.
    start(com, map, files, breakpoints) {
      session.discard();
      run = kc.startRun(com, { args: [], files, map });
      const first = map?.statements.find((statement) => statement.codeEnd > statement.codeBegin);
      state = { kind: 'paused', exitCode: 0, message: '', file: first?.file ?? '', line: first?.line ?? 0 };
      return breakpoints.map(({ file, line }) => run.setBreakpoint(file, line)).filter((why) => why);
    },
    discard() {
      freeRunning = false;
      run?.free();
      run = null;
      state = null;
    },
    go() {
      if (!session.live) return;
      freeRunning = true;
      wake();
    },
    // kind: 'stepInto' | 'stepOver' | 'stepInstruction'
    step(kind) {
      if (!session.live) return null;
      freeRunning = false;
      return report(run[kind]());
    },
    runToLine(file, line) {
      if (!session.live) return null;
      freeRunning = false;
      return report(run.runToLine(file, line));
    },
    stop() {
      if (!session.live) return;
      report(run.stop() ?? { ...state, kind: 'stopped' });
      hooks.onFrame();
    },
    key(code) {
      if (!session.live) return;
      run.key(code);
      if (freeRunning) wake();
    },
    mouse(x, y, buttons) {
      if (session.live) run.mouse(x, y, buttons);
    },
    setBreakpoint: (file, line) => (session.live ? run.setBreakpoint(file, line) : ''),
    clearBreakpoint: (file, line) => session.live && run.clearBreakpoint(file, line),
  };
  return session;
}
