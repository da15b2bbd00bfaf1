#!/usr/bin/env python3
"""Records one play's research requests as a load-test fixture.

Stands between the game and a running velmora-platform, forwards every request unchanged and
writes the research ones (the session token request and the saves, in the order they were sent,
with the time since the first) to a JSON file that velmora-loadtest replays:

  record_play.py --forward http://127.0.0.1:PORT --port 0 --out play.json
  velmora --headless --platform http://127.0.0.1:RELAY_PORT --script resources/scripts/demo-good.json

The relay names its address on standard output and writes the file when it is stopped (SIGTERM).
Keys are never recorded: the api-key header is left out.
"""
import argparse
import http.client
import http.server
import json
import signal
import sys
import threading
import time
import urllib.parse

steps = []
lock = threading.Lock()
started = None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--forward", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    target = urllib.parse.urlsplit(args.forward)

    class Relay(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def relay(self):
            global started
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length else b""
            connection = http.client.HTTPConnection(target.hostname, target.port, timeout=30)
            headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
            connection.request(self.command, self.path, body=body, headers=headers)
            answer = connection.getresponse()
            data = answer.read()
            path = urllib.parse.urlsplit(self.path).path
            if self.command == "POST" and "/trelis/" in path:
                with lock:
                    now = time.monotonic()
                    if started is None:
                        started = now
                    step = {
                        "at_ms": round((now - started) * 1000),
                        "endpoint": path.rsplit("/", 1)[-1],
                        "content_type": self.headers.get("Content-Type", ""),
                        "body": body.decode("utf-8"),
                    }
                    if self.headers.get("Idempotency-Key"):
                        step["idempotency_key"] = self.headers["Idempotency-Key"]
                    steps.append(step)
            self.send_response(answer.status)
            for name, value in answer.getheaders():
                if name.lower() not in ("connection", "content-length", "keep-alive"):
                    self.send_header(name, value)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            connection.close()

        do_GET = relay
        do_POST = relay

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Relay)

    def stop(*_):
        threading.Thread(target=server.shutdown).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(f"relay listening on http://127.0.0.1:{server.server_address[1]}", flush=True)
    server.serve_forever()
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump({"steps": steps}, out, indent=1)
        out.write("\n")
    print(f"recorded {len(steps)} requests into {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
