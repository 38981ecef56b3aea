"""HTTP stand-ins for the transfer tests, on 127.0.0.1 only.

origin: answers each path from a JSON route table; a path without a route is served from --root
        (with --nosniff as a hardened host serves it: the type its name gives, and
        "X-Content-Type-Options: nosniff", so that a browser runs only what is named a script).
proxy:  a forward proxy that answers the first request with 407 and then wants --proxy-auth.
Every request is logged as one JSON line to --log (method, target, headers, body).
The first line on standard output is "PORT <n>".
"""
import argparse
import base64
import http.client
import http.server
import json
import mimetypes
import os
import ssl
import sys
import threading
import time
import urllib.parse

lock = threading.Lock()


def log(args, handler, body):
    if not args.log:
        return
    entry = {"method": handler.command, "target": handler.path,
             "headers": {k: v for k, v in handler.headers.items()},
             "body": body.decode("latin-1")}
    with lock, open(args.log, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def make_origin(args):
    routes = {}
    if args.routes:
        with open(args.routes, encoding="utf-8") as f:
            routes = json.load(f)

    class Origin(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            log(args, self, body)
            path = urllib.parse.urlsplit(self.path).path
            route = routes.get(path)
            if route is None:
                local = os.path.join(args.root or ".", urllib.parse.unquote(path).lstrip("/"))
                if args.root and os.path.isfile(local):
                    with open(local, "rb") as f:
                        route = {"status": 200, "data": f.read()}
                    if args.nosniff:
                        route["headers"] = {"Content-Type": mimetypes.guess_type(local)[0] or "application/octet-stream",
                                            "X-Content-Type-Options": "nosniff"}
                else:
                    route = {"status": 404, "body": "<html><body>Not Found</body></html>"}
            self.answer(route)

        def answer(self, route):
            data = route.get("data")
            if data is None:
                data = route.get("body", "").encode("latin-1")
            self.send_response(route.get("status", 200))
            for k, v in route.get("headers", {}).items():
                self.send_header(k, v)
            length = route.get("length", "auto")
            if length == "auto":
                self.send_header("Content-Length", str(len(data)))
            elif length != "none":
                self.send_header("Content-Length", str(length))
            if length == "none" or route.get("close"):
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            stall = route.get("stall_after", -1)
            if stall >= 0:
                # Send part of the body slowly, then nothing more.
                self.wfile.write(data[:stall])
                self.wfile.flush()
                time.sleep(route.get("stall_seconds", 30))
                self.close_connection = True
                return
            self.wfile.write(data)
            self.wfile.flush()
            if length not in ("auto", "none"):
                self.close_connection = True

        do_GET = handle_any
        do_POST = handle_any

    return Origin


def make_proxy(args):
    state = {"asked": False}
    expected = "Basic " + base64.b64encode(args.proxy_auth.encode()).decode() if args.proxy_auth else ""

    class Proxy(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def refuse(self):
            body = b"<html>Proxy Authentication Required</html>"
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="stand-in"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            log(args, self, body)
            if self.headers.get("Proxy-Authorization", "") != expected or not state["asked"]:
                state["asked"] = True
                self.refuse()
                return
            url = urllib.parse.urlsplit(self.path)
            conn = http.client.HTTPConnection(url.hostname, url.port, timeout=10)
            headers = {k: v for k, v in self.headers.items()
                       if k.lower() not in ("proxy-authorization", "proxy-connection", "connection")}
            target = url.path + ("?" + url.query if url.query else "")
            conn.request(self.command, target, body=body or None, headers=headers)
            reply = conn.getresponse()
            data = reply.read()
            self.send_response(reply.status)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_GET = handle_any
        do_POST = handle_any

    return Proxy


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["origin", "proxy"])
    p.add_argument("--root")
    p.add_argument("--routes")
    p.add_argument("--log")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--proxy-auth", default="")
    p.add_argument("--nosniff", action="store_true")
    args = p.parse_args()
    handler = make_origin(args) if args.mode == "origin" else make_proxy(args)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
