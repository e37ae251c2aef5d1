#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

"""Serves the site in a folder on 127.0.0.1 as a static web host should:
each file with its Content-Type, and its precompressed .br or .gz copy
where the browser accepts that encoding. Each file carries its
Last-Modified, as most hosts send it; the page and the service worker also
carry Cache-Control: no-cache, so that a browser asks for them again on
every visit and finds a new release.

    serve.py FOLDER [PORT]   (PORT 0, the default, takes a free one)

Prints the address once it answers, then serves until it is stopped."""

import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404)
            return None
        modified = os.stat(path).st_mtime
        fresh = os.path.basename(path) in ("index.html", "service-worker.js")
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_validators(modified, fresh)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                path, encoding = path + suffix, name
                break
        body = open(path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_validators(modified, fresh)
        self.end_headers()
        return body

    def send_validators(self, modified, fresh):
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        if fresh:
            self.send_header("Cache-Control", "no-cache")


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    handler = lambda *args: Handler(*args, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
