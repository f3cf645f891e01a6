"""The page's server (web/serve.py): each file as the browser takes it, with its type."""
import gzip
import os
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402

MODULE = b"\0asm\1\0\0\0" + bytes(range(256)) * 8


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        site = self.dir.name
        self.write("kvaril.wasm", MODULE)
        self.write("kvaril.wasm.gz", gzip.compress(MODULE))
        self.write("kvaril.wasm.br", b"brotli bytes")
        self.write("index.html", b"<!doctype html>")
        self.write("page.js", b"'use strict';")  # no compressed file beside it
        self.write("THIRD-PARTY-NOTICES.txt", b"musl")
        self.httpd = serve.server(site)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def tearDown(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.dir.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.dir.name, name), "wb") as f:
            f.write(data)

    def get(self, path, **headers):
        try:
            with urllib.request.urlopen(urllib.request.Request(self.url + path,
                                                               headers=headers)) as r:
                return r.status, dict(r.headers), r.read()
        except urllib.error.HTTPError as e:
            return e.code, dict(e.headers), e.read()

    def test_each_file_as_the_browser_takes_it(self):
        for offered, encoding, body in [("", None, MODULE), ("gzip", "gzip", gzip.compress(MODULE)),
                                        ("gzip, deflate, br", "br", b"brotli bytes"),
                                        ("br;q=1.0, gzip;q=0.8", "br", b"brotli bytes"),
                                        ("deflate", None, MODULE)]:
            with self.subTest(offered=offered):
                status, headers, data = self.get("kvaril.wasm", **{"Accept-Encoding": offered})
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], "application/wasm")
                self.assertEqual(headers.get("Content-Encoding"), encoding)
                self.assertEqual(headers["Vary"], "Accept-Encoding")
                self.assertEqual(int(headers["Content-Length"]), len(body))
                self.assertEqual(data, body)

    def test_a_file_without_a_compressed_one_goes_as_it_is(self):
        status, headers, data = self.get("page.js", **{"Accept-Encoding": "gzip, br"})
        self.assertEqual((status, headers.get("Content-Encoding"), data), (200, None, b"'use strict';"))
        self.assertTrue(headers["Content-Type"].startswith("text/javascript"))

    def test_the_notices_go_as_text(self):
        status, headers, data = self.get("THIRD-PARTY-NOTICES.txt")
        self.assertEqual((status, headers["Content-Type"], data),
                         (200, "text/plain; charset=utf-8", b"musl"))

    def test_the_folder_is_its_page_and_an_unchanged_file_is_not_sent_again(self):
        status, headers, data = self.get("")
        self.assertEqual((status, data), (200, b"<!doctype html>"))
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        self.assertEqual(headers["Cache-Control"], "no-cache")
        status, _, data = self.get("", **{"If-Modified-Since": headers["Last-Modified"]})
        self.assertEqual((status, data), (304, b""))

    def test_what_is_not_the_page_is_not_found(self):
        for path in ["nothing.js", "kvaril.wasm.gz/x", "../serve_test.py", "notes.txt"]:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)


if __name__ == "__main__":
    unittest.main()
