#!/usr/bin/env python3
"""A relay between the print system's clients and its scheduler, on local sockets, that can hold one
request: the tests use it to change the print system between two requests of one look of the
program.

Usage: ipp_hold_relay.py <listen socket> <scheduler socket> <folder>

Bytes pass unchanged both ways. Where <folder>/hold exists, the first Get-Job-Attributes request
that comes on a connection after a Get-Notifications request on it is held before its body: the
relay removes hold, makes <folder>/held and passes the request on once <folder>/release exists
(which it then removes). Requests whose length is not given (chunked) pass unheld.
"""
import asyncio
import os
import sys

GET_JOB_ATTRIBUTES = 0x0009
GET_NOTIFICATIONS = 0x001C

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


async def hold_if_asked(operation, after_notifications):
    if operation != GET_JOB_ATTRIBUTES or not after_notifications or not os.path.exists(hold_file):
        return
    os.remove(hold_file)
    open(held_file, "w").close()
    while not os.path.exists(release_file):
        await asyncio.sleep(0.02)
    os.remove(release_file)


async def requests(reader, writer):
    """Passes the client's requests on one by one, reading each one's operation from its body."""
    after_notifications = False
    try:
        while True:
            head = await reader.readuntil(b"\r\n\r\n")
            writer.write(head)
            await writer.drain()
            length = None
            for line in head.split(b"\r\n")[1:]:
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            if length is None:
                # Not a request this relay can take apart: the rest passes as it comes.
                await pump(reader, writer)
                return
            start = await reader.readexactly(min(4, length)) if length else b""
            if len(start) == 4:
                operation = int.from_bytes(start[2:4], "big")
                await hold_if_asked(operation, after_notifications)
                after_notifications = after_notifications or operation == GET_NOTIFICATIONS
            writer.write(start)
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
    await asyncio.gather(requests(client_reader, upstream_writer), pump(upstream_reader, client_writer))


async def main():
    server = await asyncio.start_unix_server(serve, path=listen_path)
    async with server:
        await server.serve_forever()


asyncio.run(main())
