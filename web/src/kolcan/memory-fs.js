// A file system in memory for the module's WASI calls: directories of
// named entries, files of bytes. Names are the bytes the module uses, kept
// as strings of UTF-8; paths are split at "/".

// The wall clock in nanoseconds, as WASI gives times.
export const nowNanoseconds = () => BigInt(Date.now()) * 1000000n;

export class MemoryFile {
  constructor(bytes = new Uint8Array(0)) {
    this.kind = 'file';
    this.data = bytes.slice();
    this.size = bytes.length;
    this.mtime = nowNanoseconds();
  }

  bytes() {
    return this.data.slice(0, this.size);
  }

  // Room for at least size bytes, doubling so that appends stay cheap.
  reserve(size) {
    if (size <= this.data.length) return;
    const grown = new Uint8Array(Math.max(size, this.data.length * 2, 256));
    grown.set(this.data.subarray(0, this.size));
    this.data = grown;
  }

  resize(size) {
    this.reserve(size);
    if (size < this.size) this.data.fill(0, size, this.size);
    this.size = size;
    this.touch();
  }

  write(at, bytes) {
    this.reserve(at + bytes.length);
    this.data.set(bytes, at);
    this.size = Math.max(this.size, at + bytes.length);
    this.touch();
  }

  touch() {
    this.mtime = nowNanoseconds();
  }
}

export class MemoryDirectory {
  constructor() {
    this.kind = 'directory';
    this.entries = new Map();
    this.mtime = nowNanoseconds();
  }
}

export class MemoryFileSystem {
  constructor() {
    this.root = new MemoryDirectory();
  }

  // The files given, by path, replace everything there was.
  reset(files = {}) {
    this.root.entries.clear();
    for (const [path, bytes] of Object.entries(files)) this.writeFile(path, bytes);
  }

  writeFile(path, bytes) {
    const parts = splitPath(path);
    const name = parts.pop();
    let dir = this.root;
    for (const part of parts) {
      let next = dir.entries.get(part);
      if (!next) dir.entries.set(part, (next = new MemoryDirectory()));
      dir = next;
    }
    dir.entries.set(name, new MemoryFile(bytes));
  }

  // Every file by its path from the root ("DIR/NAME" below a directory).
  files() {
    const found = {};
    const walk = (dir, prefix) => {
      for (const [name, node] of dir.entries) {
        if (node.kind === 'file') found[prefix + name] = node.bytes();
        else walk(node, `${prefix}${name}/`);
      }
    };
    walk(this.root, '');
    return found;
  }
}

export function splitPath(path) {
  return path.split('/').filter((part) => part !== '' && part !== '.');
}
