// What the tests are given by ctest (tests/web/CMakeLists.txt sets each
// variable): the built page, the installed playwright-core, the native
// tools to compare with, and where screenshots go.
import { createRequire } from 'node:module';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through ctest (label "web")`);
  return value;
}

function existing(name) {
  const file = required(name);
  if (!existsSync(file)) throw new Error(`${name} names ${file}, which does not exist`);
  return file;
}

export const sourceDir = () => existing('KOLCAN_SOURCE_DIR');
export const pageDir = () => existing('KOLCAN_WEB_OUT');
export const kcBinary = () => existing('KOLCAN_KC');
export const kcrunBinary = () => existing('KOLCAN_KCRUN');
export const screenCellsBinary = () => existing('KOLCAN_SCREEN_CELLS');
export const chromiumBinary = () => process.env.KOLCAN_CHROMIUM || '/usr/bin/chromium';

export function artifactsDir() {
  const dir = required('KOLCAN_WEB_ARTIFACTS');
  mkdirSync(dir, { recursive: true });
  return dir;
}

// playwright-core is installed by `npm ci` into a folder of the build tree,
// not beside these files, so it is required from there.
export function playwright() {
  const folder = existing('KOLCAN_WEB_DEPS');
  return createRequire(path.join(folder, 'package.json'))('playwright-core');
}
