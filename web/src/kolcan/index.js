// The Kolcan module for the page: compile, encode and decode, the glyphs,
// and runs that step. The WebAssembly module is compiled once; instances
// are cheap and made as needed: one for compiles (a compile that stops at
// an error ends it, and the next compile makes a fresh one) and one per run.
import { MemoryFileSystem } from './memory-fs.js';
import { Wasi, WasiExit } from './wasi.js';
import { parseDiagnostic } from './diagnostics.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const stepKinds = { into: 0, over: 1, instruction: 2 };
const registerNames = ['AX', 'BX', 'CX', 'DX', 'SI', 'DI', 'BP', 'SP', 'CS', 'DS', 'ES', 'SS', 'IP', 'FLAGS'];

// wasmUrl: a URL to fetch, or the module's bytes, or a WebAssembly.Module.
export async function loadKolcan(wasmUrl) {
  let module;
  if (wasmUrl instanceof WebAssembly.Module) module = wasmUrl;
  else if (wasmUrl instanceof ArrayBuffer || ArrayBuffer.isView(wasmUrl)) module = await WebAssembly.compile(wasmUrl);
  else module = await compileFetched(wasmUrl);
  return new Kolcan(module);
}

// Streaming needs the server to say application/wasm; without it, the bytes whole.
async function compileFetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// One instance of the module over its own file system.
class Instance {
  constructor(module) {
    this.fs = new MemoryFileSystem();
    this.wasi = new Wasi(this.fs);
    this.readyReply = 0;
    const imports = {
      wasi_snapshot_preview1: this.wasi.imports,
      kolcan: { reply_ready: (ptr) => (this.readyReply = ptr) },
    };
    this.instance = new WebAssembly.Instance(module, imports);
    this.exports = this.instance.exports;
    this.wasi.bind(this.exports.memory);
    this.exports._initialize();
  }

  // Calls name with each Uint8Array argument copied into the module's
  // memory as its address and length; numbers pass as they are.
  call(name, ...args) {
    const held = [];
    const flat = [];
    for (const arg of args) {
      if (typeof arg === 'number') {
        flat.push(arg);
        continue;
      }
      const bytes = typeof arg === 'string' ? encoder.encode(arg) : arg;
      const ptr = this.exports.kolcan_alloc(bytes.length);
      new Uint8Array(this.exports.memory.buffer, ptr, bytes.length).set(bytes);
      held.push(ptr);
      flat.push(ptr, bytes.length);
    }
    try {
      return this.exports[name](...flat);
    } finally {
      for (const ptr of held) this.exports.kolcan_free(ptr);
    }
  }

  // The parts of the reply at ptr, each a Uint8Array copied out.
  reply(ptr) {
    const parts = [];
    const view = new DataView(this.exports.memory.buffer);
    for (let at = ptr; ; ) {
      const length = view.getUint32(at, true);
      if (length === 0xffffffff) return parts;
      parts.push(new Uint8Array(this.exports.memory.buffer.slice(at + 4, at + 4 + length)));
      at += 4 + length;
    }
  }

  callForReply(name, ...args) {
    return this.reply(this.call(name, ...args));
  }

  json(name, ...args) {
    return JSON.parse(decoder.decode(this.callForReply(name, ...args)[0]));
  }
}

class Kolcan {
  constructor(module) {
    this.module = module;
    this.compiler = null;
    this.glyphs = this.compilerInstance()
      .callForReply('kolcan_glyphs')
      .map((part) => decoder.decode(part));
  }

  compilerInstance() {
    if (!this.compiler) this.compiler = new Instance(this.module);
    return this.compiler;
  }

  encode(text) {
    const [bytes, unmapped] = this.compilerInstance().callForReply('kolcan_encode', text);
    const view = new DataView(unmapped.buffer);
    const list = [];
    for (let at = 0; at < unmapped.length; at += 12) {
      const char = String.fromCodePoint(view.getUint32(at + 8, true));
      list.push({ line: view.getUint32(at, true), column: view.getUint32(at + 4, true), char });
    }
    return { bytes, unmapped: list };
  }

  decode(bytes) {
    return decoder.decode(this.compilerInstance().callForReply('kolcan_decode', bytes)[0]);
  }

  // files: { "NAME.KCI": Uint8Array }, put in the compile's current directory.
  compile(mainName, files) {
    const instance = this.compilerInstance();
    instance.fs.reset(files);
    instance.readyReply = 0;
    try {
      instance.call('kolcan_compile', mainName);
    } catch (error) {
      // A compile that stopped at an error ends its instance once its reply is ready.
      this.compiler = null;
      if (!(error instanceof WasiExit) || !instance.readyReply) return failedCompile(error);
    }
    const [json, com, table, strings] = instance.reply(instance.readyReply);
    const result = JSON.parse(decoder.decode(json));
    result.diagnostics = result.diagnostics.map(parseDiagnostic);
    result.com = com ?? null;
    if (result.map) result.map.statements = statementsOf(table, JSON.parse(decoder.decode(strings)), new Code(this, com));
    return result;
  }

  // The instructions of code at address: [{ address, hex, text }].
  disassemble(code, address) {
    const [lengths, texts] = this.compilerInstance().callForReply('kolcan_disassemble', code, address);
    const lines = decoder.decode(texts).split('\n');
    const instructions = [];
    for (let i = 0, at = 0; i < lengths.length; at += lengths[i++]) {
      instructions.push({ address: address + at, hex: hexOf(code.subarray(at, at + lengths[i])), text: lines[i] });
    }
    return instructions;
  }

  startRun(com, { args = [], files = {}, map = null } = {}) {
    if (!(com instanceof Uint8Array) || com.length === 0) throw new Error('startRun needs the bytes of a .COM');
    return new Run(new Instance(this.module), com, args, files, map);
  }
}

const comOrigin = 0x100;
const byteHex = Array.from({ length: 256 }, (_, byte) => byte.toString(16).padStart(2, '0'));
function hexOf(bytes) {
  let text = '';
  for (const byte of bytes) text += byteHex[byte];
  return text;
}

// A compile's .COM, which its statements' instructions are read from.
class Code {
  constructor(kolcan, com) {
    this.kolcan = kolcan;
    this.com = com;
  }

  // The bytes of [begin, end) as far as the .COM holds them, as the module counts them.
  bytes(begin, end) {
    const from = begin - comOrigin;
    if (from < 0 || end <= begin) return this.com.subarray(0, 0);
    return this.com.subarray(from, Math.min(end - comOrigin, this.com.length));
  }
}

// A statement of the map. Its instructions are disassembled when first
// asked for: a page shows few of a large program's at a time.
class Statement {
  #code;
  #hex = null;
  #instructions = null;

  // numbers: the reply's table; at: where this statement's nine stand.
  constructor(code, strings, numbers, at) {
    this.#code = code;
    this.file = strings[numbers[at]];
    this.line = numbers[at + 1];
    this.column = numbers[at + 2];
    this.word = strings[numbers[at + 3]];
    this.codeBegin = numbers[at + 4];
    this.codeEnd = numbers[at + 5];
    this.dataAddress = numbers[at + 6];
    this.dataSize = numbers[at + 7];
    this.instructionCount = numbers[at + 8];
  }

  // The code's bytes in hex, without disassembling them.
  get hex() {
    this.#hex ??= hexOf(this.#code.bytes(this.codeBegin, this.codeEnd));
    return this.#hex;
  }

  get instructions() {
    if (!this.#instructions) {
      const bytes = this.#code.bytes(this.codeBegin, this.codeEnd);
      this.#instructions = bytes.length ? this.#code.kolcan.disassemble(bytes, this.codeBegin) : [];
    }
    return this.#instructions;
  }
}

// The statements from the reply's table: nine numbers each (file, line,
// column, word, code begin and end, data address and size, instructions),
// the file and the word numbers of strings.
function statementsOf(table, strings, code) {
  const numbers = new Uint32Array(table.buffer, table.byteOffset, table.byteLength / 4);
  const statements = [];
  for (let at = 0; at < numbers.length; at += 9) statements.push(new Statement(code, strings, numbers, at));
  return statements;
}

// The engine's table of the program: its statements and variables, one a line.
function tableOf(map) {
  if (!map) return '';
  const rows = map.statements.map((s) => `S\t${s.file}\t${s.line}\t${s.codeBegin}\t${s.codeEnd}`);
  for (const v of map.symbols) if (v.kind === 'variable') rows.push(`V\t${v.address}\t${v.size}\t${v.name}`);
  return rows.join('\n');
}

class Run {
  constructor(instance, com, args, files, map) {
    this.instance = instance;
    this.fs = instance.fs;
    this.fs.reset(files);
    this.last = { kind: 'paused', exitCode: 0, message: '', file: null, line: null };
    instance.call('kolcan_run_start', com, tableOf(map), args.join('\t'));
  }

  // Every command answers with the state; a fault of the module itself ends the run.
  state(name, ...args) {
    if (!this.instance) return this.last;
    try {
      this.last = this.instance.json(name, ...args);
    } catch (error) {
      this.last = { kind: 'fault', exitCode: 0, message: String(error.message ?? error), file: null, line: null };
      this.instance = null;
    }
    return this.last;
  }

  go(milliseconds) {
    return this.state('kolcan_run_go', Math.max(1, Math.round(milliseconds)));
  }

  stepInto() {
    return this.state('kolcan_run_step', stepKinds.into);
  }

  stepOver() {
    return this.state('kolcan_run_step', stepKinds.over);
  }

  stepInstruction() {
    return this.state('kolcan_run_step', stepKinds.instruction);
  }

  runToLine(file, line) {
    return this.state('kolcan_run_to_line', file, line);
  }

  setBreakpoint(file, line) {
    if (!this.instance) return 'the run is over';
    return decoder.decode(this.instance.callForReply('kolcan_run_breakpoint', file, line, 1)[0]);
  }

  clearBreakpoint(file, line) {
    this.instance?.callForReply('kolcan_run_breakpoint', file, line, 0);
  }

  key(code16) {
    this.instance?.call('kolcan_run_key', code16 & 0xffff);
  }

  mouse(x, y, buttons) {
    this.instance?.call('kolcan_run_mouse', x, y, buttons);
  }

  screen() {
    if (!this.instance) return this.lastScreen ?? blankScreen();
    // Without its cells the screen holds what it held.
    const [head, chars, attrs] = this.instance.callForReply('kolcan_run_screen');
    const cursor = { row: head[1], column: head[2], visible: head[3] !== 0 };
    const before = this.lastScreen;
    const same = !chars && before.mode === head[0] && sameCursor(before.cursor, cursor);
    if (!same) this.lastScreen = { mode: head[0], columns: 80, rows: 25, chars: chars ?? before.chars, attrs: attrs ?? before.attrs, cursor };
    return this.lastScreen;
  }

  registers() {
    if (!this.instance) return Object.fromEntries(registerNames.map((name) => [name, 0]));
    return this.instance.json('kolcan_run_registers');
  }

  variables() {
    return this.instance ? this.instance.json('kolcan_run_variables') : [];
  }

  files() {
    return this.fs.files();
  }

  stop() {
    this.instance?.call('kolcan_run_stop');
    this.last = { ...this.last, kind: 'stopped' };
    return this.last;
  }

  free() {
    this.instance?.call('kolcan_run_free');
    this.instance = null;
  }
}

// What a compile that broke the module itself (not a kc error) reports.
function failedCompile(error) {
  const text = `kc: the compiler stopped: ${error.message ?? error}`;
  return {
    exitCode: -1,
    printed: '',
    diagnostics: [{ file: null, line: null, column: null, severity: 'error', code: 0, message: text, text }],
    com: null,
    map: null,
  };
}

const sameCursor = (a, b) => a.row === b.row && a.column === b.column && a.visible === b.visible;

function blankScreen() {
  return {
    mode: 3,
    columns: 80,
    rows: 25,
    chars: new Uint8Array(2000).fill(0x20),
    attrs: new Uint8Array(2000).fill(0x07),
    cursor: { row: 0, column: 0, visible: false },
  };
}
