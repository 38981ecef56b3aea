"""An FTP server on 127.0.0.1 for the upload tests: one user, one home folder.
The first line on standard output is "PORT <n>". With --log, each new connection
and each stored file is written to that file as a line ("CONNECT", "STOR <name>")."""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--home", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--log")
    args = p.parse_args()
    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmw")

    def note(line):
        if args.log:
            with open(args.log, "a") as f:
                f.write(line + "\n")

    class Handler(FTPHandler):
        def on_connect(self):
            note("CONNECT")

        def on_file_received(self, file):
            note("STOR " + file)

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
