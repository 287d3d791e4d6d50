// The page served by scripts/serve-web.sh on a free port, as a user serves it.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { once } from 'node:events';
import { sourceDir } from './environment.js';

const startLimitMs = 10000;

// Resolves to { url, close() } once the server printed its address.
export async function startServer(dir) {
  const script = path.join(sourceDir(), 'scripts', 'serve-web.sh');
  const server = spawn(script, [dir, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
  const url = await new Promise((resolve, reject) => {
    let printed = '';
    const timer = setTimeout(() => reject(new Error(`serve-web.sh printed no address in ${startLimitMs} ms: ${errors}`)), startLimitMs);
    server.stdout.on('data', (chunk) => {
      printed += chunk;
      const line = printed.match(/^(http:\/\/127\.0\.0\.1:\d+\/)\n/);
      if (line) { clearTimeout(timer); resolve(line[1]); }
    });
    server.on('exit', (code) => { clearTimeout(timer); reject(new Error(`serve-web.sh ended with ${code}: ${errors}`)); });
  });
  return {
    url,
    async close() {
      if (server.exitCode !== null) return;
      server.kill('SIGTERM');
      await once(server, 'exit');
    },
  };
}
