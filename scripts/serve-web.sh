#!/usr/bin/env bash
# Serves the playground's static files on this machine only.
#   scripts/serve-web.sh [DIR] [PORT]     (defaults: build/web, 8080)
# Port 0 takes a free one. The first line printed is the page's address,
# with the port actually bound, so a script can read it and go on.
# Nothing is cached: each reload gets the files as they are now.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/web}
port=${2:-8080}
[[ -d "$dir" ]] || { echo "serve-web: $dir is not a directory (scripts/build-web.sh builds the page)" >&2; exit 2; }
if [[ ! "$port" =~ ^[0-9]+$ ]] || (( port > 65535 )); then
  echo "serve-web: $port is not a port number" >&2
  exit 2
fi

exec /usr/bin/python3 - "$dir" "$port" <<'PY'
import functools
import http.server
import sys

directory, port = sys.argv[1], int(sys.argv[2])

class Handler(http.server.SimpleHTTPRequestHandler):
    # The browser compiles a module only with this type; the rest are set
    # here too, so the system's mime.types cannot change what a page gets.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".mjs": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".json": "application/json",
        ".wasm": "application/wasm",
        ".svg": "image/svg+xml",
        ".png": "image/png",
        ".ico": "image/x-icon",
        ".map": "application/json",
        ".txt": "text/plain; charset=utf-8",
        "": "application/octet-stream",  # the examples' .KCI bytes and anything else
    }

    def guess_type(self, path):
        dot = path.rfind(".")
        extension = path[dot:].lower() if dot > path.rfind("/") else ""
        return self.extensions_map.get(extension, self.extensions_map[""])

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    # A conditional request would be answered 304 from the file's time.
    def send_head(self):
        for header in ("If-Modified-Since", "If-None-Match"):
            if header in self.headers:
                del self.headers[header]
        return super().send_head()

try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
except OSError as error:
    sys.exit(f"serve-web: cannot listen on 127.0.0.1:{port}: {error.strerror}")
print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
