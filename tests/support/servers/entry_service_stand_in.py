"""A stand-in of the hosted entry service for the tests, on 127.0.0.1 only.

Every request is a POST of form fields to /cgi-bin/servlet2002.asp ("Valid=TRUE&Version=2002"
first, then "Action" and its fields). Replies carry the tag "<KVRC=" n ">": 0 success, any other
code a refusal whose message follows the tag. Data is records ended by "^^^^" whose fields are
ended by "^{^{".

--pools: a JSON list of pools, each {"email", "template", "pool", "password", "entries" (path of
its entry file in the data-file layout), "allowed" (default 500), "lastDate", "replies" (action ->
a raw reply that replaces the service's own)}.
--outbox: a folder; each mail the service sends is one file <n>.eml there.
--log: every request as one JSON line (action and fields).
Files posted to the service (httpUploadFileAll, httpUploadFileInChunks, PostFileID) belong to the
pool whose "user", "password" and "pool" match UserName, Password and PoolID; they are written to
--uploads under their FileName. GetFileID hands out an ID under which the file is put into
--ftp-home (the service's FTP folder); PostFileID moves it from there. A pool's "refuse" maps an
action to [n, reply]: the pool's n-th request of that action (counted from 1) gets the reply.
The first line on standard output is "PORT <n>".
"""
import argparse
import http.server
import json
import os
import threading
import urllib.parse

lock = threading.Lock()
FIELD = "^{^{"
RECORD = "^^^^"


def tag(code, message=""):
    return "<KVRC=%d>%s" % (code, message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pools", required=True)
    parser.add_argument("--outbox", required=True)
    parser.add_argument("--log")
    parser.add_argument("--uploads")
    parser.add_argument("--ftp-home")
    args = parser.parse_args()
    with open(args.pools, encoding="utf-8") as f:
        pools = json.load(f)
    os.makedirs(args.outbox, exist_ok=True)
    mails = [0]

    def mail(to, subject, text):
        with lock:
            mails[0] += 1
            path = os.path.join(args.outbox, "%d.eml" % mails[0])
        with open(path, "w", encoding="latin-1", newline="") as f:
            f.write("To: %s\r\nSubject: %s\r\n\r\n%s" % (to, subject, text))

    def read_entries(pool):
        with open(pool["entries"], encoding="latin-1", newline="") as f:
            return f.read()

    counts = {}
    partial = {}
    ids = [0]

    def write_upload(name, data):
        if not name or "/" in name or "\\" in name or name in (".", ".."):
            return tag(6, "The file name " + name + " is not allowed.")
        with open(os.path.join(args.uploads, name), "wb") as f:
            f.write(data)
        return tag(0)

    def upload(action, fields):
        pool = next((p for p in pools if p.get("user") == fields.get("UserName")
                     and str(p["pool"]) == fields.get("PoolID")), None)
        if pool is None or fields.get("Password") != pool["password"]:
            return tag(3, "The user name or password is not correct.")
        with lock:
            key = (pool["pool"], action)
            counts[key] = counts.get(key, 0) + 1
            refused = pool.get("refuse", {}).get(action)
            if refused and refused[0] == counts[key]:
                return refused[1]
        name = fields.get("FileName", "")
        if action == "httpUploadFileAll":
            lines = int(fields.get("LineCount", "-1"))
            pieces = [fields.get("FileLine%d" % n) for n in range(1, lines + 1)]
            if lines < 0 or None in pieces or ("FileLine%d" % (lines + 1)) in fields:
                return tag(5, "The file's lines do not match its line count.")
            return write_upload(name, "".join(pieces).encode("latin-1"))
        if action == "httpUploadFileInChunks":
            phase, key = fields.get("UploadPhase"), (pool["user"], name)
            if phase == "Start":
                partial[key] = fields.get("FileLine", "")
            elif phase == "In-progress" and key in partial:
                partial[key] += fields.get("FileLine", "")
            elif phase == "Done":
                return write_upload(name, partial.pop(key, "").encode("latin-1"))
            else:
                return tag(5, "The upload of " + name + " was not started.")
            return tag(0)
        if action == "GetFileID":
            with lock:
                ids[0] += 1
                return FIELD.join(["kvup%04d" % ids[0]]) + FIELD + RECORD + tag(0)
        if action == "PostFileID":
            temp = os.path.join(args.ftp_home, os.path.basename(fields.get("TempFileName", "")))
            if not os.path.isfile(temp):
                return tag(8, "No file was received under that ID.")
            with open(temp, "rb") as f:
                data = f.read()
            os.remove(temp)
            return write_upload(name, data)
        return tag(4, "Unknown action " + action + ".")

    def answer(fields):
        if fields.get("Valid") != "TRUE" or fields.get("Version") != "2002":
            return tag(1, "This request is not understood.")
        action = fields.get("Action", "")
        if action in ("httpUploadFileAll", "httpUploadFileInChunks", "GetFileID", "PostFileID"):
            return upload(action, fields)
        email, template, number = fields.get("Email", ""), fields.get("TemplateID", ""), fields.get("PoolID", "")
        pool = next((p for p in pools if p["email"] == email and str(p["template"]) == template
                     and str(p["pool"]) == number), None)
        if pool is None:
            return tag(2, "No pool is registered for " + email + ".")
        if action in pool.get("replies", {}):
            return pool["replies"][action]
        if action == "RequestPassword":
            mail(email, "Your password", pool["password"])
            return tag(0)
        if fields.get("Password", "") != pool["password"]:
            return tag(3, "The password is not correct.")
        text = read_entries(pool)
        count = sum(1 for line in text.splitlines() if line.startswith("PLAYERID="))
        if action == "CheckStatus":
            if count == 0:
                return tag(0)
            allowed = pool.get("allowed", 500)
            record = FIELD.join([str(count), pool.get("lastDate", "3/15/2026 10:12:33 PM"), str(count),
                                 str(allowed - count)]) + FIELD + RECORD
            return record + tag(0)
        if action == "DownloadEntries":
            return text + tag(0)
        if action == "MailEntries":
            mail(email, "Your entries", text)
            return tag(0)
        if action == "Reset":
            mail(email, "Backup of your entries", text)
            kept = text.split("SECTION=DATA\r\n")[0] + "SECTION=DATA\r\n"
            with open(pool["entries"], "w", encoding="latin-1", newline="") as f:
                f.write(kept)
            return tag(0)
        return tag(4, "Unknown action " + action + ".")

    class Service(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode("latin-1")
            fields = {k: v[0] for k, v in urllib.parse.parse_qs(body, keep_blank_values=True,
                                                                  encoding="latin-1").items()}
            if args.log:
                with lock, open(args.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps({"path": self.path, "fields": fields}) + "\n")
            if urllib.parse.urlsplit(self.path).path != "/cgi-bin/servlet2002.asp":
                reply, status = "<html><body>Not Found</body></html>", 404
            else:
                reply, status = answer(fields), 200
            data = reply.encode("latin-1")
            self.send_response(status)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
