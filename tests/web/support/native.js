// The native tools on the same bytes, each in a temporary directory: kc's
// .COM and messages, kcrun's screen dump, and the screen's colours.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { kcBinary, kcrunBinary, screenCellsBinary } from './environment.js';

function inTemporaryDir(work) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kolcan-web-'));
  try {
    return work(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function run(binary, args, options) {
  const result = spawnSync(binary, args, { timeout: 60000, ...options });
  if (result.error) throw result.error;
  return result;
}

// files: { "NAME.KCI": bytes }; mainName is compiled as kc NAME.KCI.
export function compileNative(mainName, files) {
  return inTemporaryDir((dir) => {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
    const result = run(kcBinary(), [mainName], { cwd: dir, input: '' });
    const comFile = path.join(dir, mainName.replace(/\.[^.]*$/, '').toUpperCase() + '.COM');
    return {
      exitCode: result.status,
      printed: result.stdout.toString('latin1'),
      diagnostics: result.stderr.toString('utf8').split('\n').filter(Boolean),
      com: result.status === 0 && existsSync(comFile) ? readFileSync(comFile) : null,
    };
  });
}

const quoted = (word) => `'${word.replace(/'/g, "'\\''")}'`;

// A run as a user sees it in a terminal: standard output a pseudo-terminal
// (script(1)), so console output reaches the screen as in the page, and
// standard input the bytes of input, whose end stops a wait for a key.
function inTerminal(binary, args, dir) {
  const command = [binary, ...args].map(quoted).join(' ') + ' < input.bin';
  return run('script', ['-qec', command, '/dev/null'], { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
}

// Runs com with input bytes: its exit code, kcrun's own messages (why a run
// stopped), the screen's text as kcrun's --dump-screen writes it (lines
// without trailing blanks), and the screen's characters and attributes
// from video memory after the same run.
export function runNative(com, { input = '', maxInstructions } = {}) {
  return inTemporaryDir((dir) => {
    writeFileSync(path.join(dir, 'PROGRAM.COM'), com);
    writeFileSync(path.join(dir, 'input.bin'), input);
    const limit = maxInstructions ? ['--max-instructions', String(maxInstructions)] : [];
    const kcrun = inTerminal(kcrunBinary(), [...limit, '--dump-screen', 'screen.txt', 'PROGRAM.COM'], dir);
    const cells = inTerminal(screenCellsBinary(), [...limit, 'PROGRAM.COM', 'cells.bin'], dir);
    if (cells.status !== 0) throw new Error(`web_screen_cells ended with ${cells.status}: ${cells.stdout}`);
    const video = readFileSync(path.join(dir, 'cells.bin'));
    return {
      exitCode: kcrun.status,
      messages: (kcrun.stdout.toString('utf8').match(/^kcrun: .*$/gm) ?? []).map((line) => line.slice('kcrun: '.length)),
      screenText: readFileSync(path.join(dir, 'screen.txt'), 'utf8').replace(/\n$/, '').split('\n'),
      chars: Buffer.from(video.filter((_, i) => i % 2 === 0)),
      attrs: Buffer.from(video.filter((_, i) => i % 2 === 1)),
    };
  });
}
