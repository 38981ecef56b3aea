#!/usr/bin/env python3
"""Reads the form of a generated entry page (Windows-1252) as a browser would send it: every named
input, the selected (else first) option of every list, the checked radio buttons and boxes; the
--set name=value pairs then replace or add fields. Prints the form's action on the first line and
the url-encoded body (Windows-1252) on the second."""
import argparse
import sys
import urllib.parse
from html.parser import HTMLParser


class Form(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.action = None
        self.fields = []
        self.select = None
        self.option = None
        self.radios = {}

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "form" and self.action is None:
            self.action = a.get("action", "")
        elif tag == "input" and a.get("name"):
            kind = (a.get("type") or "text").lower()
            if kind in ("submit", "button", "reset", "image"):
                return
            if kind in ("radio", "checkbox"):
                if "checked" in a:
                    self.fields.append([a["name"], a.get("value", "on")])
                return
            self.fields.append([a["name"], a.get("value", "")])
        elif tag == "textarea" and a.get("name"):
            self.fields.append([a["name"], ""])
        elif tag == "select" and a.get("name"):
            self.select = {"name": a["name"], "first": None, "chosen": None}
        elif tag == "option" and self.select is not None:
            value = a.get("value")
            self.option = [value, ""]
            if self.select["first"] is None:
                self.select["first"] = self.option
            if "selected" in a:
                self.select["chosen"] = self.option

    def handle_data(self, data):
        if self.option is not None and self.option[0] is None:
            self.option[1] += data

    def handle_endtag(self, tag):
        if tag == "select" and self.select is not None:
            chosen = self.select["chosen"] or self.select["first"]
            if chosen is not None:
                value = chosen[0] if chosen[0] is not None else chosen[1].strip()
                self.fields.append([self.select["name"], value])
            self.select = None
            self.option = None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("page")
    p.add_argument("--set", action="append", default=[])
    args = p.parse_args()
    form = Form()
    with open(args.page, "rb") as f:
        form.feed(f.read().decode("cp1252"))
    fields = form.fields
    for pair in args.set:
        name, value = pair.split("=", 1)
        for f in fields:
            if f[0] == name:
                f[1] = value
                break
        else:
            fields.append([name, value])
    body = urllib.parse.urlencode([tuple(f) for f in fields], encoding="cp1252")
    sys.stdout.write((form.action or "") + "\n" + body + "\n")


main()
