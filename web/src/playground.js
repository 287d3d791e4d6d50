// The playground: ties the editor, the compiler, the bytes, the run and the
// panels together. The editor works at once; the compiler joins when the
// module has loaded.
import { createEditor, breakpointLines } from './editor.js';
import { createProject } from './project.js';
import { createTabsView } from './tabs-view.js';
import { compileProject } from './compile.js';
import { createDiagnosticsList, lintUpdate } from './diagnostics-view.js';
import { createBytesView } from './bytes-view.js';
import { createScreen, screenLines } from './screen.js';
import { createSession } from './session.js';
import { createDebugView } from './debug-view.js';
import { createDriveView } from './drive-view.js';
import { attachScreenInput } from './screen-input.js';
import { projectToFragment, projectFromFragment } from './share.js';
import { saveBytes } from './download.js';
import { loadExamples } from './examples.js';
import { t, language, chooseLanguage } from './texts.js';

// A compile follows the last key after a pause that grows with what a
// compile costs: short enough that a small program's problems show within
// 100 ms, long enough that a large one does not stall the typing.
const compileDelayMs = (lastCompileMs) => Math.min(400, 50 + 2 * lastCompileMs);
const drivePollFrames = 30;
const textModes = new Set([0, 1, 2, 3, 7]); // the BIOS's text modes
const $ = (id) => document.getElementById(id);

// The states whose statement the editor marks as the current one.
const markedKinds = new Set(['paused', 'waitingForKey', 'fault']);

const stateTexts = {
  running: () => t('Running'),
  waitingForKey: () => t('Waiting for a key: type on the screen'),
  paused: (state) => (state.line ? t('Paused at {0}', `${state.file}:${state.line}`) : t('Paused')),
  ended: (state) => t('Ended with exit code {0}', state.exitCode),
  fault: (state) => t('Stopped by a fault: {0}', state.message),
  stopped: () => t('Stopped'),
};

export function createPlayground(kcPromise, firstProject) {
  let kc = null;
  let kcProblem = t('The compiler is still loading');
  let version = 0; // counts the edits
  let compiled = null; // { version, result, files, diagnostics }
  let compileTimer = 0;
  let lastCompileMs = 0;
  let bands = new Map(); // file -> Map(line -> band)
  let hover = { file: '', line: 0 };
  let current = { file: '', line: 0 };
  let runVersion = -1;
  let frames = 0;
  let screen = null;

  const status = (text) => {
    $('status').textContent = text;
  };

  // The editor and its tabs ------------------------------------------------

  const editor = createEditor($('editor'), {
    onDocChanged: () => scheduleCompile(),
    onToggleBreakpoint(line) {
      const file = project.active;
      if (!session.live) return;
      if (breakpointLines(editor.view.state).includes(line)) {
        const why = session.setBreakpoint(file, line);
        if (why) status(t('No breakpoint at line {0}: {1}', line, why));
      } else {
        session.clearBreakpoint(file, line);
      }
    },
    onHoverLine(line) {
      setHover(project.active, line);
    },
    onScrollToLine: (line) => bytesView.alignTo(project.active, line),
  });
  const project = createProject(editor, () => {
    tabs.render(project.names, project.active, project.main);
    showMarks();
  });
  const tabs = createTabsView($('tabs'), {
    onShow: (name) => project.show(name),
    onAdd(name) {
      if (name && !project.add(name)) status(t('There is a tab named {0} already', name));
      tabs.render(project.names, project.active, project.main);
      editor.view.focus();
      scheduleCompile();
    },
    onClose(name) {
      project.remove(name);
      scheduleCompile();
    },
  });

  const noBands = new Map();
  const marksFor = (name) => ({
    bands: bands.get(name) ?? noBands,
    linked: hover.file === name ? hover.line : 0,
    current: current.file === name ? current.line : 0,
  });
  const showMarks = () => project.updateStates((state, name) => editor.marksUpdate(state, marksFor(name)));

  function setHover(file, line) {
    if (hover.file === file && hover.line === line) return;
    hover = { file, line };
    bytesView.link(file, line);
    showMarks();
  }

  function goTo(file, line, column = 1) {
    project.show(file);
    const doc = editor.view.state.doc;
    const target = doc.line(Math.min(Math.max(line, 1), doc.lines));
    const pos = Math.min(target.from + Math.max(column - 1, 0), target.to);
    editor.view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
  }

  // Compiling --------------------------------------------------------------

  const diagnosticsList = createDiagnosticsList($('diagnostics'), $('diagnostics-count'), (diagnostic) => {
    if (project.has(diagnostic.file)) goTo(diagnostic.file, diagnostic.line, diagnostic.column);
    editor.view.focus();
  });
  const bytesView = createBytesView($('bytes'), $('totals'), {
    onHover: setHover,
    onPick: (file, line) => project.has(file) && goTo(file, line),
  });

  function scheduleCompile() {
    version++;
    clearTimeout(compileTimer);
    compileTimer = setTimeout(compileNow, compileDelayMs(lastCompileMs));
  }

  function compileNow() {
    clearTimeout(compileTimer);
    if (!kc) return null;
    let done;
    const start = performance.now();
    try {
      done = compileProject(kc, project.main, project.sources());
    } catch (error) {
      status(t('The compiler failed: {0}', error.message));
      return null;
    }
    compiled = { version, ...done };
    diagnosticsList.show(done.diagnostics);
    project.updateStates((state, name) => lintUpdate(state, done.diagnostics, name));
    if (done.result.map) bands = bytesView.show(done.result.map, project.main);
    else bytesView.markStale();
    showMarks();
    $('download-com').disabled = !done.result.com;
    lastCompileMs = performance.now() - start;
    return compiled;
  }

  // The compile of the text as it is now.
  const upToDate = () => (compiled && compiled.version === version ? compiled : compileNow());

  // Running and stepping ---------------------------------------------------

  const session = createSession({ startRun: (...args) => kc.startRun(...args) }, {
    onState: showState,
    onFrame() {
      drawScreen();
      if (++frames % drivePollFrames === 0) drive.set(session.run.files());
    },
  });
  const debugView = createDebugView($('registers'), $('variables'));
  const drive = createDriveView($('files'), $('file-viewer'), (bytes) => kc.decode(bytes));

  function drawScreen() {
    if (!session.run || !screen) return;
    const shown = session.run.screen();
    const textMode = textModes.has(shown.mode);
    $('screen-mode').textContent = textMode ? '' : t('Video mode {0}: only its text is shown', shown.mode);
    screen.draw(shown);
  }

  function allBreakpoints() {
    return project.names.flatMap((file) => breakpointLines(project.stateOf(file)).map((line) => ({ file, line })));
  }

  // Starts a new run of the current text; false when it does not compile.
  function startRun() {
    const build = upToDate();
    if (!build?.result.com) {
      status(kc ? t('The program does not compile: see the problems below') : kcProblem);
      return false;
    }
    let refused;
    try {
      refused = session.start(build.result.com, build.result.map, drive.files, allBreakpoints());
    } catch (error) {
      status(t('The program could not be started: {0}', error.message));
      return false;
    }
    if (refused.length) status(t('A breakpoint was not set: {0}', refused[0]));
    runVersion = build.version;
    frames = 0;
    debugView.reset();
    $('exit-code').textContent = '';
    return true;
  }

  // A run of the text as it is now, which may wait at a stop.
  const runIsCurrent = () => session.live && runVersion === version;

  function run() {
    if (!runIsCurrent()) {
      if (!startRun()) return;
      // The run waits before its first statement; a breakpoint there holds it.
      const { file, line } = session.state;
      if (allBreakpoints().some((point) => point.file === file && point.line === line)) return showState(session.state);
    }
    session.go();
    showState(session.state.kind === 'paused' ? { ...session.state, kind: 'running' } : session.state);
    $('screen').focus();
  }

  function step(kind) {
    if (runIsCurrent()) session.step(kind);
    else if (startRun()) showState(session.state); // a new run waits before its first statement
  }

  function runToLine() {
    const file = project.active;
    const line = editor.cursorLine();
    if (!runIsCurrent() && !startRun()) return;
    session.runToLine(file, line);
  }

  function showState(state) {
    const text = stateTexts[state.kind](state);
    status(text);
    $('run-state').textContent = text;
    const stopped = state.kind !== 'running' && state.kind !== 'waitingForKey';
    current = markedKinds.has(state.kind) && state.line ? { file: state.file, line: state.line } : { file: '', line: 0 };
    // A stop brings its statement into view; a free run only marks it.
    if (current.line && project.has(current.file) && !session.freeRunning) goTo(current.file, current.line);
    showMarks();
    if (state.kind === 'ended') $('exit-code').textContent = t('Exit code {0}', state.exitCode);
    if (state.kind === 'fault') $('exit-code').textContent = t('Fault: {0}', state.message);
    $('stop').disabled = !session.live;
    drawScreen();
    if (stopped && session.run) {
      debugView.show(session.run);
      drive.set(session.run.files());
    }
  }

  // The screen's keyboard and mouse ----------------------------------------

  const codePageBytes = new Map();
  const toCodePage = (char) => {
    if (!codePageBytes.has(char)) {
      const encoded = kc.encode(char);
      codePageBytes.set(char, encoded.unmapped.length ? null : encoded.bytes[0]);
    }
    return codePageBytes.get(char);
  };

  // Files out and links ----------------------------------------------------

  const baseName = (name) => name.replace(/\.[^.]*$/, '');

  function downloadCom() {
    const build = upToDate();
    if (build?.result.com) saveBytes(build.result.com, `${baseName(project.main)}.COM`);
  }

  function downloadKci() {
    if (kc) saveBytes(kc.encode(project.text(project.active)).bytes, project.active);
  }

  async function share() {
    const fragment = await projectToFragment({ main: project.main, files: project.sources() });
    history.replaceState(null, '', fragment);
    try {
      await navigator.clipboard.writeText(location.href);
      status(t('The link is in the address bar and on the clipboard'));
    } catch {
      status(t('The link is in the address bar'));
    }
  }

  // Another language: the page opens again in it, with the project kept in its link.
  async function switchLanguage(code) {
    chooseLanguage(code);
    history.replaceState(null, '', await projectToFragment({ main: project.main, files: project.sources() }));
    location.reload();
  }

  function loadProject(next) {
    session.discard();
    $('stop').disabled = true;
    current = { file: '', line: 0 };
    project.load(next);
    scheduleCompile();
  }

  // Wiring -----------------------------------------------------------------

  // The buttons, with their keys where they have one.
  const commands = [
    { button: 'run', action: run, key: (e) => e.key === 'Enter' && (e.ctrlKey || e.metaKey) },
    { button: 'stop', action: () => session.stop(), key: (e) => e.key === 'F5' && e.shiftKey },
    { button: 'step', action: () => step('stepInto'), key: (e) => e.key === 'F7' && !e.shiftKey },
    { button: 'step-over', action: () => step('stepOver'), key: (e) => e.key === 'F8' && !e.shiftKey },
    { button: 'run-to-line', action: runToLine, key: (e) => e.key === 'F4' && !e.shiftKey },
    { button: 'breakpoint', action: () => editor.toggleBreakpointAt(editor.cursorLine()), key: (e) => e.key === 'F9' && !e.shiftKey },
    { button: 'download-com', action: downloadCom },
    { button: 'download-kci', action: downloadKci },
    { button: 'share', action: () => share().catch((error) => status(t('No link could be made: {0}', error.message))) },
    { button: 'drive-clear', action: () => drive.clear() },
  ];

  function wire() {
    for (const { button, action } of commands) $(button).addEventListener('click', action);
    $('drive-add').addEventListener('change', (event) => {
      drive.addFromComputer(event.target.files)
        .catch((error) => status(t('A file could not be read: {0}', error.message)))
        .finally(() => (event.target.value = ''));
    });
    $('blink').addEventListener('change', (event) => screen?.setBlinkMode(event.target.checked));
    $('language').value = language;
    $('language').addEventListener('change', (event) => switchLanguage(event.target.value));
    const screenElement = $('screen');
    attachScreenInput(screenElement, {
      live: () => Boolean(kc) && session.live,
      key: (code) => session.key(code),
      mouse: (x, y, buttons) => session.mouse(x, y, buttons),
      toCodePage,
      mousePosition: (event) => screen?.mousePosition(event),
      leave: () => $('blink').focus(),
    });
    // Page shortcuts work anywhere but on the screen, whose keys are the program's.
    window.addEventListener('keydown', (event) => {
      if (event.target === screenElement) return;
      const command = commands.find(({ key }) => key?.(event));
      if (!command) return;
      event.preventDefault();
      event.stopPropagation();
      command.action();
    }, true);
    window.addEventListener('hashchange', async () => {
      const shared = await projectFromFragment(location.hash);
      if (shared) loadProject(shared);
    });
    // Blinking and the cursor go on while the run waits.
    setInterval(() => !session.freeRunning && drawScreen(), 250);
  }

  async function joinCompiler() {
    try {
      kc = await kcPromise;
    } catch (error) {
      kcProblem = t('The compiler could not be loaded: {0}', error.message);
      status(kcProblem);
      return;
    }
    screen = createScreen($('screen-canvas'), kc.glyphs);
    compileNow();
    status(t('Ready'));
    loadExamples($('examples'), kc, loadProject, status).catch(() => {
      $('examples').disabled = true;
      status(t('Ready (the examples could not be loaded)'));
    });
  }

  wire();
  project.load(firstProject);
  tabs.render(project.names, project.active, project.main);
  const ready = joinCompiler();

  // The hook the browser tests drive the page by.
  window.kolcanPlayground = {
    compileResult: () => upToDate()?.result ?? null,
    comBytes: () => upToDate()?.result.com ?? null,
    screenText: () => (session.run && kc ? screenLines(session.run.screen(), kc.glyphs) : null),
    screenAttrs: () => (session.run ? session.run.screen().attrs : null),
    runState: () => session.state,
    currentLine: () => current.line,
    setSource: (text) => project.setText(project.active, text),
    source: () => project.text(project.active),
    ready,
  };
  return editor.view;
}
