#!/usr/bin/python3
"""Drives kcls over its pipes as an editor would, on one large source:
the time from each didChange to the publishDiagnostics it brings, and the
server's resident memory after a warm-up and after many changes.

    latency.py KCLS SOURCE [CHANGES]   (CHANGES: default 10000)

The server is started with its debounce at 0, so the figures are its own
work: reading the change, compiling, answering.
"""
import json
import os
import statistics
import subprocess
import sys
import time

WARM_UP = 200
FULL_TEXT_SAMPLES = 50
TIMEOUT = 10.0  # seconds without an answer: the server is stuck


class Server:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc="2.0")).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n%s" % (len(body), body))
        self.process.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit("kcls ended: exit code %s" % self.process.wait())
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def request(self, method, params):
        self.send({"id": self.next_id, "method": method, "params": params})
        self.next_id += 1
        while True:
            message = self.receive()
            if message.get("id") == self.next_id - 1 and "method" not in message:
                return message

    # Requests of the server (a registration, say) get an empty answer.
    def diagnostics(self, uri):
        while True:
            message = self.receive()
            if "id" in message and "method" in message:
                self.send({"id": message["id"], "result": None})
            elif message.get("method") == "textDocument/publishDiagnostics" and message["params"]["uri"] == uri:
                return message["params"]["diagnostics"]

    def resident_kb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        self.request("shutdown", None)
        self.send({"method": "exit"})
        self.process.wait(timeout=TIMEOUT)


def milliseconds(samples):
    ordered = sorted(samples)
    return "median %.2f ms, 90th percentile %.2f ms, max %.2f ms (%d changes)" % (
        statistics.median(ordered) * 1000, ordered[len(ordered) * 9 // 10] * 1000, ordered[-1] * 1000, len(ordered))


def main():
    kcls, source = sys.argv[1], os.path.abspath(sys.argv[2])
    changes = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    with open(source, "rb") as f:
        text = f.read().decode("latin-1").replace("\r\n", "\n")
    lines = text.split("\n")
    # The change types one letter into a remark in the middle of the file.
    remark = next(i for i in range(len(lines) // 2, len(lines)) if lines[i].startswith("* "))
    uri = "file://" + source

    server = Server([kcls])
    server.request("initialize", {"processId": os.getpid(), "rootUri": "file://" + os.path.dirname(source),
                                  "capabilities": {}, "initializationOptions": {"debounceMs": 0}})
    server.send({"method": "initialized", "params": {}})
    started = time.perf_counter()
    server.send({"method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": uri, "languageId": "kolcan", "version": 1, "text": text}}})
    found = server.diagnostics(uri)
    print("open: %.2f ms to the first diagnostics (%d of them), %d bytes, %d lines" % (
        (time.perf_counter() - started) * 1000, len(found), len(text), len(lines)))

    version = 1

    def change(content_changes):
        nonlocal version
        version += 1
        started = time.perf_counter()
        server.send({"method": "textDocument/didChange",
                     "params": {"textDocument": {"uri": uri, "version": version}, "contentChanges": content_changes}})
        server.diagnostics(uri)
        return time.perf_counter() - started

    def typed_letter():
        letter = "xy"[version % 2]
        where = {"start": {"line": remark, "character": 2}, "end": {"line": remark, "character": 3}}
        return change([{"range": where, "text": letter}])

    for _ in range(WARM_UP):
        typed_letter()
    # Memory read on the way, so steady growth (a leak) shows apart from a
    # step that stays.
    resident = [server.resident_kb()]
    samples = []
    for done in range(1, changes + 1):
        samples.append(typed_letter())
        if done % (changes // 5 or 1) == 0:
            resident.append(server.resident_kb())
    full = [change([{"text": text}]) for _ in range(FULL_TEXT_SAMPLES)]
    server.close()

    print("one letter typed: " + milliseconds(samples))
    print("whole text sent:  " + milliseconds(full))
    print("resident memory: %d KB after %d changes, %d KB after %d more: %+d KB" % (
        resident[0], WARM_UP, resident[-1], changes, resident[-1] - resident[0]))
    print("  on the way (KB, every %d changes): %s" % (changes // 5 or 1, " ".join(str(kb) for kb in resident)))


if __name__ == "__main__":
    main()
