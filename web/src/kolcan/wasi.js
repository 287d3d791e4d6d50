// The WASI calls the module makes (wasi_snapshot_preview1), over a
// MemoryFileSystem: no arguments or environment, the page's clocks, files
// and directories in memory, standard output and error collected as bytes.
// proc_exit throws WasiExit: the instance is finished after it.
import { MemoryDirectory, MemoryFile, nowNanoseconds } from './memory-fs.js';

export class WasiExit extends Error {
  constructor(code) {
    super(`the module exited with code ${code}`);
    this.code = code;
  }
}

const errno = {
  success: 0,
  badf: 8,
  exist: 20,
  inval: 28,
  isdir: 31,
  noent: 44,
  nosys: 52,
  notdir: 54,
  notempty: 55,
};
const filetype = { characterDevice: 2, directory: 3, regularFile: 4 };
const oflags = { create: 1, directory: 2, exclusive: 4, truncate: 8 };
const fdflagAppend = 1;
const allRights = 0xffffffffffffffffn;
const preopenFd = 3;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Wasi {
  constructor(fileSystem) {
    this.fs = fileSystem;
    this.memory = null;
    this.output = { 1: [], 2: [] };
    this.fds = new Map([
      [0, { stream: true }],
      [1, { stream: true }],
      [2, { stream: true }],
      [preopenFd, { node: fileSystem.root, path: [], position: 0 }],
    ]);
    this.nextFd = preopenFd + 1;
    this.imports = this.makeImports();
  }

  bind(memory) {
    this.memory = memory;
  }

  view() {
    return new DataView(this.memory.buffer);
  }

  bytes(ptr, len) {
    return new Uint8Array(this.memory.buffer, ptr, len);
  }

  text(ptr, len) {
    return decoder.decode(this.bytes(ptr, len));
  }

  // The node a path names from a directory descriptor, with its parent and parts.
  lookUp(dirFd, pathPtr, pathLen) {
    const base = this.fds.get(dirFd);
    if (!base || !base.node || base.node.kind !== 'directory') return { error: errno.badf };
    const parts = [...base.path];
    for (const part of this.text(pathPtr, pathLen).split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') parts.pop();
      else parts.push(part);
    }
    let parent = null;
    let node = this.fs.root;
    for (let i = 0; i < parts.length; ++i) {
      if (!node || node.kind !== 'directory') return { error: errno.notdir };
      parent = node;
      node = node.entries.get(parts[i]);
    }
    return { node, parent, parts, name: parts[parts.length - 1] };
  }

  open(node, parts, append) {
    const fd = this.nextFd++;
    this.fds.set(fd, { node, path: parts, position: 0, append });
    return fd;
  }

  writeStat(ptr, node) {
    const v = this.view();
    const isDir = node.kind === 'directory';
    v.setBigUint64(ptr, 0n, true);
    v.setBigUint64(ptr + 8, BigInt(this.inodeOf(node)), true);
    v.setUint8(ptr + 16, isDir ? filetype.directory : filetype.regularFile);
    v.setBigUint64(ptr + 24, 1n, true);
    v.setBigUint64(ptr + 32, BigInt(isDir ? 0 : node.size), true);
    for (const at of [40, 48, 56]) v.setBigUint64(ptr + at, node.mtime, true);
  }

  // Numbers given at first sight: kc tells its include chain's files apart by them.
  inodeOf(node) {
    if (!node.inode) node.inode = ++Wasi.lastInode;
    return node.inode;
  }

  // Calls fn(buffer) for each iovec; it returns how many bytes it took.
  eachIovec(iovs, count, fn) {
    const v = this.view();
    let total = 0;
    for (let i = 0; i < count; ++i) {
      const buf = v.getUint32(iovs + i * 8, true);
      const len = v.getUint32(iovs + i * 8 + 4, true);
      const done = fn(this.bytes(buf, len));
      total += done;
      if (done < len) break;
    }
    return total;
  }

  readFile(entry, at, iovs, count) {
    const file = entry.node;
    return this.eachIovec(iovs, count, (buffer) => {
      const n = Math.max(0, Math.min(buffer.length, file.size - at));
      buffer.set(file.data.subarray(at, at + n));
      at += n;
      return n;
    });
  }

  writeFile(entry, at, iovs, count) {
    return this.eachIovec(iovs, count, (buffer) => {
      entry.node.write(at, buffer);
      at += buffer.length;
      return buffer.length;
    });
  }

  // Standard output and error: their bytes, taken.
  takeOutput(fd) {
    const chunks = this.output[fd];
    this.output[fd] = [];
    return decoder.decode(concat(chunks));
  }

  makeImports() {
    const w = this;
    const file = (fd) => {
      const entry = w.fds.get(fd);
      return entry && entry.node && entry.node.kind === 'file' ? entry : null;
    };
    return {
      args_get: () => errno.success,
      args_sizes_get: (argc, size) => {
        w.view().setUint32(argc, 0, true);
        w.view().setUint32(size, 0, true);
        return errno.success;
      },
      environ_get: () => errno.success,
      environ_sizes_get: (count, size) => {
        w.view().setUint32(count, 0, true);
        w.view().setUint32(size, 0, true);
        return errno.success;
      },
      clock_res_get: (id, ptr) => {
        w.view().setBigUint64(ptr, 1000n, true);
        return errno.success;
      },
      clock_time_get: (id, precision, ptr) => {
        const nanoseconds = id === 0 ? nowNanoseconds() : BigInt(Math.round(performance.now() * 1000)) * 1000n;
        w.view().setBigUint64(ptr, nanoseconds, true);
        return errno.success;
      },
      random_get: (ptr, len) => {
        crypto.getRandomValues(w.bytes(ptr, len));
        return errno.success;
      },
      sched_yield: () => errno.success,
      proc_exit: (code) => {
        throw new WasiExit(code);
      },
      fd_close: (fd) => {
        if (!w.fds.has(fd) || fd === preopenFd) return errno.badf;
        w.fds.delete(fd);
        return errno.success;
      },
      fd_fdstat_get: (fd, ptr) => {
        const entry = w.fds.get(fd);
        if (!entry) return errno.badf;
        const v = w.view();
        const type = entry.stream
          ? filetype.characterDevice
          : entry.node.kind === 'directory'
            ? filetype.directory
            : filetype.regularFile;
        v.setUint8(ptr, type);
        v.setUint16(ptr + 2, entry.append ? fdflagAppend : 0, true);
        v.setBigUint64(ptr + 8, allRights, true);
        v.setBigUint64(ptr + 16, allRights, true);
        return errno.success;
      },
      fd_fdstat_set_flags: (fd, flags) => {
        const entry = w.fds.get(fd);
        if (!entry) return errno.badf;
        entry.append = (flags & fdflagAppend) !== 0;
        return errno.success;
      },
      fd_filestat_get: (fd, ptr) => {
        const entry = w.fds.get(fd);
        if (!entry) return errno.badf;
        if (entry.stream) {
          new Uint8Array(w.memory.buffer, ptr, 64).fill(0);
          w.view().setUint8(ptr + 16, filetype.characterDevice);
          return errno.success;
        }
        w.writeStat(ptr, entry.node);
        return errno.success;
      },
      fd_filestat_set_size: (fd, size) => {
        const entry = file(fd);
        if (!entry) return errno.badf;
        entry.node.resize(Number(size));
        return errno.success;
      },
      fd_filestat_set_times: (fd) => (w.fds.has(fd) ? errno.success : errno.badf),
      fd_prestat_get: (fd, ptr) => {
        if (fd !== preopenFd) return errno.badf;
        w.view().setUint8(ptr, 0);
        w.view().setUint32(ptr + 4, 1, true);
        return errno.success;
      },
      fd_prestat_dir_name: (fd, ptr, len) => {
        if (fd !== preopenFd) return errno.badf;
        w.bytes(ptr, len).set(encoder.encode('/').subarray(0, len));
        return errno.success;
      },
      fd_read: (fd, iovs, count, nread) => {
        const entry = file(fd);
        let n = 0;
        if (entry) {
          n = w.readFile(entry, entry.position, iovs, count);
          entry.position += n;
        } else if (!w.fds.get(fd)?.stream) {
          return errno.badf;
        }
        w.view().setUint32(nread, n, true);
        return errno.success;
      },
      fd_pread: (fd, iovs, count, offset, nread) => {
        const entry = file(fd);
        if (!entry) return errno.badf;
        w.view().setUint32(nread, w.readFile(entry, Number(offset), iovs, count), true);
        return errno.success;
      },
      fd_write: (fd, iovs, count, nwritten) => {
        const entry = w.fds.get(fd);
        if (!entry) return errno.badf;
        let n;
        if (entry.stream) {
          n = w.eachIovec(iovs, count, (buffer) => {
            if (w.output[fd]) w.output[fd].push(buffer.slice());
            return buffer.length;
          });
        } else {
          if (entry.node.kind !== 'file') return errno.isdir;
          if (entry.append) entry.position = entry.node.size;
          n = w.writeFile(entry, entry.position, iovs, count);
          entry.position += n;
        }
        w.view().setUint32(nwritten, n, true);
        return errno.success;
      },
      fd_pwrite: (fd, iovs, count, offset, nwritten) => {
        const entry = file(fd);
        if (!entry) return errno.badf;
        w.view().setUint32(nwritten, w.writeFile(entry, Number(offset), iovs, count), true);
        return errno.success;
      },
      fd_seek: (fd, offset, whence, ptr) => {
        const entry = file(fd);
        if (!entry) return w.fds.has(fd) ? 70 /* spipe */ : errno.badf;
        const base = whence === 0 ? 0 : whence === 1 ? entry.position : entry.node.size;
        const position = base + Number(offset);
        if (position < 0) return errno.inval;
        entry.position = position;
        w.view().setBigUint64(ptr, BigInt(position), true);
        return errno.success;
      },
      fd_tell: (fd, ptr) => {
        const entry = file(fd);
        if (!entry) return errno.badf;
        w.view().setBigUint64(ptr, BigInt(entry.position), true);
        return errno.success;
      },
      fd_sync: () => errno.success,
      fd_datasync: () => errno.success,
      fd_advise: () => errno.success,
      fd_allocate: () => errno.success,
      fd_renumber: () => errno.nosys,
      fd_fdstat_set_rights: () => errno.success,
      fd_readdir: (fd, buf, bufLen, cookie, bufUsed) => {
        const entry = w.fds.get(fd);
        if (!entry || !entry.node || entry.node.kind !== 'directory') return errno.badf;
        const names = ['.', '..', ...entry.node.entries.keys()];
        const out = w.bytes(buf, bufLen);
        let used = 0;
        for (let i = Number(cookie); i < names.length && used < bufLen; ++i) {
          const name = encoder.encode(names[i]);
          const node = i < 2 ? entry.node : entry.node.entries.get(names[i]);
          const record = new Uint8Array(24 + name.length);
          const v = new DataView(record.buffer);
          v.setBigUint64(0, BigInt(i + 1), true);
          v.setBigUint64(8, BigInt(w.inodeOf(node)), true);
          v.setUint32(16, name.length, true);
          v.setUint8(20, node.kind === 'directory' ? filetype.directory : filetype.regularFile);
          record.set(name, 24);
          const n = Math.min(record.length, bufLen - used);
          out.set(record.subarray(0, n), used);
          used += n;
        }
        w.view().setUint32(bufUsed, used, true);
        return errno.success;
      },
      path_open: (dirFd, dirflags, pathPtr, pathLen, openFlags, rightsBase, rightsInheriting, fdflags, fdPtr) => {
        const found = w.lookUp(dirFd, pathPtr, pathLen);
        if (found.error) return found.error;
        let { node } = found;
        if (node && openFlags & oflags.create && openFlags & oflags.exclusive) return errno.exist;
        if (!node) {
          if (!(openFlags & oflags.create)) return errno.noent;
          if (!found.parent || found.parent.kind !== 'directory') return errno.noent;
          node = new MemoryFile();
          found.parent.entries.set(found.name, node);
        }
        if (openFlags & oflags.directory && node.kind !== 'directory') return errno.notdir;
        if (node.kind === 'file' && openFlags & oflags.truncate) node.resize(0);
        const fd = w.open(node, found.parts, (fdflags & fdflagAppend) !== 0);
        w.view().setUint32(fdPtr, fd, true);
        return errno.success;
      },
      path_filestat_get: (dirFd, flags, pathPtr, pathLen, ptr) => {
        const found = w.lookUp(dirFd, pathPtr, pathLen);
        if (found.error) return found.error;
        if (!found.node) return errno.noent;
        w.writeStat(ptr, found.node);
        return errno.success;
      },
      path_filestat_set_times: () => errno.success,
      path_create_directory: (dirFd, pathPtr, pathLen) => {
        const found = w.lookUp(dirFd, pathPtr, pathLen);
        if (found.error) return found.error;
        if (found.node) return errno.exist;
        if (!found.parent) return errno.noent;
        found.parent.entries.set(found.name, new MemoryDirectory());
        return errno.success;
      },
      path_remove_directory: (dirFd, pathPtr, pathLen) => {
        const found = w.lookUp(dirFd, pathPtr, pathLen);
        if (found.error) return found.error;
        if (!found.node) return errno.noent;
        if (found.node.kind !== 'directory') return errno.notdir;
        if (found.node.entries.size) return errno.notempty;
        found.parent.entries.delete(found.name);
        return errno.success;
      },
      path_unlink_file: (dirFd, pathPtr, pathLen) => {
        const found = w.lookUp(dirFd, pathPtr, pathLen);
        if (found.error) return found.error;
        if (!found.node) return errno.noent;
        if (found.node.kind === 'directory') return errno.isdir;
        found.parent.entries.delete(found.name);
        return errno.success;
      },
      path_rename: (fromFd, fromPtr, fromLen, toFd, toPtr, toLen) => {
        const from = w.lookUp(fromFd, fromPtr, fromLen);
        const to = w.lookUp(toFd, toPtr, toLen);
        if (from.error || to.error) return from.error || to.error;
        if (!from.node) return errno.noent;
        if (!to.parent) return errno.noent;
        if (to.node && to.node.kind === 'directory' && to.node.entries.size) return errno.notempty;
        from.parent.entries.delete(from.name);
        to.parent.entries.set(to.name, from.node);
        return errno.success;
      },
      path_link: () => errno.nosys,
      path_symlink: () => errno.nosys,
      path_readlink: () => errno.inval,
      poll_oneoff: () => errno.nosys,
      sock_accept: () => errno.nosys,
      sock_recv: () => errno.nosys,
      sock_send: () => errno.nosys,
      sock_shutdown: () => errno.nosys,
    };
  }
}
Wasi.lastInode = 0;

function concat(chunks) {
  const out = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}
