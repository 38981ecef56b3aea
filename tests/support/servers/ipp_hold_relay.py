#!/usr/bin/env python3
"""A relay between the print system's clients and its scheduler, on local sockets, that can hold one
request: the tests use it to change the print system between two requests of the program.

Usage: ipp_hold_relay.py <listen socket> <scheduler socket> <folder>

Bytes pass unchanged both ways. Where <folder>/hold exists, it names the request to hold, as
"<operation> <where>": the operation's name (Create-Job, Get-Job-Attributes, Get-Notifications) and
where on its connection it comes: "first" (its first request), "after <operation>" (after a request
of that operation) or "any". The first such request is held before its body: the relay removes hold,
makes <folder>/held and passes the request on once <folder>/release exists (which it then removes).
Meanwhile it tells the client every second that the request goes on (an interim "100 Continue"
answer, which the client reads past), so that a client that gives up on a silent server waits on.
Requests whose length is not given (chunked) pass unheld.
"""
import asyncio
import os
import sys

OPERATIONS = {
    "Create-Job": 0x0005,
    "Get-Job-Attributes": 0x0009,
    "Get-Notifications": 0x001C,
}

listen_path, upstream_path, folder = sys.argv[1:4]
hold_file = os.path.join(folder, "hold")
held_file = os.path.join(folder, "held")
release_file = os.path.join(folder, "release")


async def pump(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


def asked_to_hold(operation, before):
    """Whether the hold file names this request, given the operations sent before it on its connection."""
    try:
        with open(hold_file) as f:
            name, _, where = f.read().strip().partition(" ")
    except FileNotFoundError:
        return False
    if OPERATIONS.get(name) != operation:
        return False
    if where == "first":
        return not before
    if where.startswith("after "):
        return OPERATIONS.get(where[len("after "):]) in before
    return where == "any"


async def hold_if_asked(operation, before, client):
    if not asked_to_hold(operation, before):
        return
    os.remove(hold_file)
    open(held_file, "w").close()
    waited = 0
    while not os.path.exists(release_file):
        await asyncio.sleep(0.02)
        waited += 1
        if waited % 50 == 0:
            client.write(b"HTTP/1.1 100 Continue\r\n\r\n")
            await client.drain()
    os.remove(release_file)


async def requests(reader, writer, client):
    """Passes the client's requests on one by one, reading each one's operation from its body."""
    before = set()
    try:
        while True:
            head = await reader.readuntil(b"\r\n\r\n")
            length = None
            for line in head.split(b"\r\n")[1:]:
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            if length is None:
                # Not a request this relay can take apart: the rest passes as it comes.
                writer.write(head)
                await pump(reader, writer)
                return
            start = await reader.readexactly(min(4, length)) if length else b""
            if len(start) == 4:
                operation = int.from_bytes(start[2:4], "big")
                # Held whole, so that the scheduler waits for nothing meanwhile.
                await hold_if_asked(operation, before, client)
                before.add(operation)
            writer.write(head + start)
            rest = length - len(start)
            while rest > 0:
                data = await reader.read(min(rest, 65536))
                if not data:
                    return
                writer.write(data)
                rest -= len(data)
            await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def serve(client_reader, client_writer):
    try:
        upstream_reader, upstream_writer = await asyncio.open_unix_connection(upstream_path)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(requests(client_reader, upstream_writer, client_writer),
                         pump(upstream_reader, client_writer))


async def main():
    # Listening before its socket is where clients look: a socket file bound but not yet listened on
    # refuses them.
    bound = listen_path + ".new"
    server = await asyncio.start_unix_server(serve, path=bound)
    os.rename(bound, listen_path)
    async with server:
        await server.serve_forever()


asyncio.run(main())
