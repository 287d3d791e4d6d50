// A stand-in for the module's API, for trying the page out before the real
// module builds (`node build.mjs --fake`). Never shipped. Every line that is
// not a remark counts as a statement of one NOP; PISZL prints its text;
// KLAWISZ waits for a key; a word BLAD is an error.
const polish = 'ąćęłńóśźżĄĆĘŁŃÓŚŹŻ';
const polishBytes = [0x86, 0x8d, 0x91, 0x92, 0xa4, 0xa2, 0x9e, 0xa6, 0xa7, 0x8f, 0x95, 0x90, 0x9c, 0xa5, 0xa3, 0x98, 0xa0, 0xa1];
const glyphs = Array.from({ length: 256 }, (_, byte) => (byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : '·'));
polishBytes.forEach((byte, at) => (glyphs[byte] = polish[at]));
glyphs[0] = ' ';
glyphs[0xdb] = '█';
glyphs[0xb1] = '▒';

function encode(text) {
  const bytes = [];
  const unmapped = [];
  text.split('\n').forEach((lineText, index, lines) => {
    [...lineText].forEach((char, column) => {
      const code = char.charCodeAt(0);
      const at = polish.indexOf(char);
      if (code < 0x80) bytes.push(code);
      else if (at >= 0) bytes.push(polishBytes[at]);
      else bytes.push(0x3f), unmapped.push({ line: index + 1, column: column + 1, char });
    });
    if (index < lines.length - 1) bytes.push(13, 10);
  });
  return { bytes: new Uint8Array(bytes), unmapped };
}

const decode = (bytes) => [...bytes].map((byte) => (byte === 13 ? '' : byte === 10 ? '\n' : glyphs[byte])).join('');

function compile(mainName, files) {
  const statements = [];
  const diagnostics = [];
  let address = 0x100;
  const lines = decode(files[mainName] ?? new Uint8Array()).split('\n');
  lines.forEach((text, index) => {
    const word = text.trim().split(/[ =]/)[0];
    if (!word || word.startsWith('*')) return;
    if (word.toUpperCase() === 'BLAD') {
      const column = text.indexOf(word) + 1;
      diagnostics.push({ file: mainName, line: index + 1, column, severity: 'error', code: 1, message: `Nieznana komenda ${word}`,
        text: `${mainName}:${index + 1}:${column}: blad 1: Nieznana komenda ${word}` });
    }
    statements.push({ file: mainName, line: index + 1, column: 1, word: word.toUpperCase(), codeBegin: address, codeEnd: address + 1,
      dataAddress: 0, dataSize: 0, instructionCount: 1, hex: '90', instructions: [{ address, hex: '90', text: 'nop' }], source: text });
    address++;
  });
  if (diagnostics.length) return { exitCode: 1, printed: '', diagnostics, com: null, map: null };
  const codeSize = address - 0x100;
  return { exitCode: 0, printed: '', diagnostics, com: new Uint8Array(codeSize).fill(0x90),
    map: { statements, symbols: [], includes: [], codeSize, dataSize: 0, comSize: codeSize } };
}

function startRun(com, { map, files }) {
  const chars = new Uint8Array(2000).fill(0x20);
  const attrs = new Uint8Array(2000).fill(0x07);
  const cursor = { row: 0, column: 0, visible: true };
  const drive = { ...files };
  let next = 0;
  let kind = 'paused';
  let exitCode = 0;
  let ax = 0;
  const breakpoints = new Set();
  const statements = map.statements;
  const print = (text) => {
    for (const byte of encode(text).bytes) chars[cursor.row * 80 + cursor.column++] = byte;
    cursor.row = Math.min(cursor.row + 1, 24);
    cursor.column = 0;
  };
  const state = () => ({ kind, exitCode, message: '', file: statements[next]?.file ?? '', line: statements[next]?.line ?? 0 });
  const execute = () => {
    const statement = statements[next];
    if (!statement) return (kind = 'ended');
    const word = statement.word;
    if (word === 'KLAWISZ' && kind !== 'keyed') return (kind = 'waitingForKey');
    if (word === 'PISZL') print(statement.source.trim().slice(6));
    if (word === 'KONIEC') return (kind = 'ended');
    ax = (ax + 1) & 0xffff;
    next++;
    kind = 'running';
    if (next >= statements.length) kind = 'ended';
  };
  return {
    go(ms) {
      const until = performance.now() + ms;
      if (kind === 'paused') kind = 'running';
      while (kind === 'running' && performance.now() < until) {
        execute();
        if (kind === 'running' && breakpoints.has(statements[next]?.line)) kind = 'paused';
      }
      return state();
    },
    key() {
      if (kind === 'waitingForKey') kind = 'keyed';
    },
    mouse() {},
    screen: () => ({ mode: 3, columns: 80, rows: 25, chars, attrs, cursor }),
    stepInto() {
      if (kind === 'waitingForKey') return state();
      execute();
      if (kind === 'running') kind = 'paused';
      return state();
    },
    stepOver() {
      return this.stepInto();
    },
    stepInstruction() {
      return this.stepInto();
    },
    runToLine(file, line) {
      while (kind !== 'ended' && kind !== 'waitingForKey' && statements[next]?.line !== line) execute();
      if (kind === 'running') kind = 'paused';
      return state();
    },
    setBreakpoint(file, line) {
      breakpoints.add(line);
      return '';
    },
    clearBreakpoint(file, line) {
      breakpoints.delete(line);
    },
    registers: () => ({ AX: ax, BX: 0, CX: 0, DX: 0, SI: 0, DI: 0, BP: 0, SP: 0xfffe, CS: 0x1000, DS: 0x1000, ES: 0x1000, SS: 0x1000, IP: 0x100 + next, FLAGS: 0x202 }),
    variables: () => [{ name: '&N', address: 0x200, size: 1, value: ax & 0xff }],
    files: () => ({ ...drive, 'WYNIK.TXT': encode(`krok ${next}\n`).bytes }),
    stop() {
      kind = 'stopped';
    },
    free() {},
  };
}

export async function loadKolcan() {
  await new Promise((resolve) => setTimeout(resolve, 50));
  return { encode, decode, glyphs, compile, startRun };
}
