// Bundles the page into $KOLCAN_WEB_OUT (default ../build/web): index.html,
// app.js, app.css. `node build.mjs --fake` builds against dev/fake-kolcan.js,
// a stand-in for the module when trying the page out; it is never shipped.
import { build } from 'esbuild';
import { copyFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(process.env.KOLCAN_WEB_OUT ?? path.join(here, '..', 'build', 'web'));
const fake = process.argv.includes('--fake');

const useFakeModule = {
  name: 'fake-kolcan',
  setup(builder) {
    builder.onResolve({ filter: /\/kolcan\/index\.js$/ }, () => ({ path: path.join(here, 'dev', 'fake-kolcan.js') }));
  },
};

await mkdir(out, { recursive: true });
await build({
  entryPoints: { app: path.join(here, 'src', 'main.js') }, // its CSS import becomes app.css
  outdir: out,
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  sourcemap: false,
  legalComments: 'none',
  plugins: fake ? [useFakeModule] : [],
  logLevel: 'warning',
});
await copyFile(path.join(here, 'index.html'), path.join(out, 'index.html'));
console.log(`page built into ${out}${fake ? ' (with the fake module)' : ''}`);
