#!/usr/bin/env python3
"""Serves the built page (a folder of static files) over HTTP, as a web server for it should.

  serve.py SITE_DIR [PORT] [ADDRESS]     (PORT 8080, ADDRESS 127.0.0.1 unless given)

Each file is sent compressed when the browser takes it so and the folder holds the file
compressed beside it (NAME.br for brotli, NAME.gz for gzip), with its own type
(application/wasm for the module) and Content-Encoding, Vary: Accept-Encoding, and
Cache-Control: no-cache with Last-Modified, so that a browser asks again but takes an unchanged
file from its cache (304). The manifest goes as application/manifest+json and its icons as
image/png, the notices (THIRD-PARTY-NOTICES.txt) as text/plain; the service worker (sw.js)
like any script.
"""
import email.utils
import functools
import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
         ".svg": "image/svg+xml", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8"}
# Brotli first: it is smaller; browsers offer it on https only.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        kind = TYPES.get(os.path.splitext(name)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        offered = {e.split(";")[0].strip().lower()
                   for e in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for coding, suffix in ENCODINGS:
            if coding in offered and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, coding
                break
        stat = os.stat(path)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Last-Modified", modified)
                    self.send_header("Cache-Control", "no-cache")
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, *args):
        if self.server.verbose:
            super().log_message(*args)


def server(site, port=0, address="127.0.0.1", verbose=False):
    """An HTTP server of the folder site; port 0 takes a free one."""
    handler = functools.partial(PageHandler, directory=site)
    httpd = http.server.ThreadingHTTPServer((address, port), handler)
    httpd.verbose = verbose
    return httpd


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    httpd = server(sys.argv[1], port, address, verbose=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
