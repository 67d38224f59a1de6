#!/usr/bin/env python3
"""Serves one folder on 127.0.0.1, for a person to open in a browser.

    python3 tools/web/serve.py FOLDER PORT [--or-any]

With --or-any, a taken port gives way to a free one; without, it is said in
one line, and the exit status is 1. Ctrl+C stops the server.
"""
import errno
import functools
import http.server
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # A page's requests are no news to the person who opened it.
    def log_message(self, format, *args):
        pass


def bind(folder, port):
    handler = functools.partial(QuietHandler, directory=folder)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--or-any"]) or not sys.argv[2].isdigit():
        print("usage: serve.py FOLDER PORT [--or-any]", file=sys.stderr)
        return 2
    folder, port, or_any = sys.argv[1], int(sys.argv[2]), len(sys.argv) == 4
    note = ""
    try:
        server = bind(folder, port)
    except OSError as error:
        if error.errno != errno.EADDRINUSE or not or_any:
            print(f"Cannot serve on port {port}: {error.strerror}.", file=sys.stderr)
            return 1
        server = bind(folder, 0)
        note = f"Port {port} is taken. "
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"{note}Serving {folder}: open {url} in a browser (Ctrl+C stops the server).", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
