// What the module's tests share: the module (KOLCAN_WASM, else the
// playground built into build/web), native kc and kcrun to compare with
// (KOLCAN_KC and KOLCAN_KCRUN, else build/), and sources as Mazowia bytes.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadKolcan } from '../../src/kolcan/index.js';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const wasmPath = path.resolve(process.env.KOLCAN_WASM ?? path.join(root, 'build/web/kolcan.wasm'));
export const kcPath = path.resolve(process.env.KOLCAN_KC ?? path.join(root, 'build/kc'));
export const kcrunPath = path.resolve(process.env.KOLCAN_KCRUN ?? path.join(root, 'build/kcrun'));

export const kc = await loadKolcan(readFileSync(wasmPath));

// ASCII source lines as the bytes kc reads.
export const source = (...lines) => new TextEncoder().encode(lines.map((l) => `${l}\r\n`).join(''));

export function examples() {
  const dir = path.join(root, 'examples');
  return readdirSync(dir)
    .filter((name) => name.endsWith('.kci'))
    .map((name) => ({ name: name.toUpperCase(), bytes: readFileSync(path.join(dir, name)) }));
}

// Native kc on the files in a directory of their own: its stdout, stderr
// lines, exit code and the .COM it wrote.
export function nativeCompile(mainName, files) {
  const dir = mkdtempSync(path.join(tmpdir(), 'kolcan-'));
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
    const run = spawnSync(kcPath, [mainName], { cwd: dir });
    const comName = mainName.replace(/\.KCI$/i, '.COM');
    const com = readdirSync(dir).includes(comName) ? new Uint8Array(readFileSync(path.join(dir, comName))) : null;
    const stderr = run.stderr.toString();
    return { exitCode: run.status, printed: run.stdout.toString('latin1'), stderr, com };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Native kcrun's exit code for a .COM.
export function nativeRunExitCode(com) {
  const dir = mkdtempSync(path.join(tmpdir(), 'kolcan-'));
  try {
    writeFileSync(path.join(dir, 'P.COM'), com);
    try {
      execFileSync(kcrunPath, ['P.COM'], { cwd: dir, stdio: ['ignore', 'ignore', 'ignore'] });
      return 0;
    } catch (error) {
      return error.status;
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The screen's 25 lines as text, trailing blanks cut.
export function screenLines(run) {
  const { chars } = run.screen();
  return Array.from({ length: 25 }, (_, row) =>
    Array.from(chars.subarray(row * 80, row * 80 + 80), (c) => kc.glyphs[c])
      .join('')
      .trimEnd(),
  );
}

// Goes on until the run is no longer running, within five seconds, as the
// page's frames would.
export function runToRest(run, milliseconds = 50) {
  const until = performance.now() + 5000;
  while (performance.now() < until) {
    const state = run.go(milliseconds);
    if (state.kind !== 'running') return state;
  }
  throw new Error('the run did not come to rest');
}
