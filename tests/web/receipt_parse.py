#!/usr/bin/env python3
"""Reads entry receipt pages (Windows-1252 files named as arguments) with Python's html.parser and
prints what the tests check as a JSON list, one object a page: the comments, every start tag with
its attributes, the title, and the tables as rows of cells (tag, attributes, text with <BR> as
"|")."""
import json
import sys
from html.parser import HTMLParser


class Receipt(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.comments = []
        self.tags = []
        self.tables = []
        self.stack = []
        self.cell = None
        self.title = None
        self.in_title = False
        self.style = ""
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        self.tags.append([tag, [[k, v] for k, v in attrs]])
        if tag == "table":
            self.stack.append([])
            self.tables.append(self.stack[-1])
        elif tag == "tr" and self.stack:
            self.stack[-1].append([])
        elif tag in ("td", "th") and self.stack and self.stack[-1]:
            self.cell = {"tag": tag, "attrs": dict(attrs), "text": ""}
            self.stack[-1][-1].append(self.cell)
        elif tag == "br" and self.cell is not None:
            self.cell["text"] += "|"
        elif tag == "title":
            self.in_title = True
            self.title = ""
        elif tag == "style":
            self.in_style = True

    def handle_endtag(self, tag):
        if tag == "table" and self.stack:
            self.stack.pop()
        elif tag in ("td", "th"):
            self.cell = None
        elif tag == "title":
            self.in_title = False
        elif tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.cell is not None:
            self.cell["text"] += data
        if self.in_title:
            self.title += data
        if self.in_style:
            self.style += data

    def handle_comment(self, data):
        self.comments.append(data)


pages = []
for name in sys.argv[1:]:
    page = Receipt()
    with open(name, "rb") as f:
        page.feed(f.read().decode("cp1252", errors="replace"))
    page.close()
    pages.append({"comments": page.comments, "tags": page.tags, "tables": page.tables,
                  "title": page.title, "style": page.style})
print(json.dumps(pages))
