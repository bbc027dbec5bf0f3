// The desktop's zedconv for the browser tests: what the page's converter must give, byte for byte.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';

import {HERE} from './browser_support.mjs';

export const HOUSE = fs.readFileSync(path.join(HERE, '../../doc/HOUSE.ZED'));

// The bytes zedconv writes to `out` for `input` (a Buffer named `name`), with `args` after.
export function zedconv(name, input, out, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-conv-'));
  try {
    fs.writeFileSync(path.join(dir, name), input);
    execFileSync(process.env.ZED_ZEDCONV, [name, out, ...args], {cwd: dir, stdio: ['ignore', 'ignore', 'inherit']});
    return fs.readFileSync(path.join(dir, out));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
