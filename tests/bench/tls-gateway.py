#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the Atlassian API gateway over TLS, as far away as a real one: every round trip costs
DELAY_MS (half of it on the way in, half on the way out, and one round trip for the TCP set-up), on 127.0.0.1.

    tls-gateway.py --cert CERT --key KEY --cloud CLOUD [--delay-ms 30] [--answer-ms 0] [--log FILE]

Prints the port it listens on, then serves HTTP/2 (when the client offers it through ALPN) or HTTP/1.1 with
keep-alive until terminated:
    /ex/jira/CLOUD/rest/api/3/issue/KEY                 {"fields": {"summary", "issuetype", "status"}}
    /ex/jira/CLOUD/rest/api/3/issue/KEY/comment/ID      {"body": <document>, "author": {"displayName"}}
Anything else answers 404. With --answer-ms each issue and comment answer leaves that long after its request
came, as from a server that takes its time. The log gets one line per connection (its protocol) and per request,
each with the monotonic clock (CLOCK_MONOTONIC, seconds) first.
"""
import argparse
import asyncio
import json
import re
import ssl
import sys
import time

import h2.config
import h2.connection
import h2.events

ISSUE = re.compile(r"^/ex/jira/([^/]+)/rest/api/3/issue/([A-Z][A-Z0-9_]*-[0-9]+)$")
COMMENT = re.compile(r"^/ex/jira/([^/]+)/rest/api/3/issue/([A-Z][A-Z0-9_]*-[0-9]+)/comment/([0-9]+)$")


class Gateway:
    def __init__(self, cloud, log, answer_s=0.0):
        self.cloud = cloud
        self.log = log
        self.answer_s = answer_s
        self.connections = 0

    def note(self, line):
        if self.log:
            self.log.write(f"{time.monotonic():.4f} {line}\n")
            self.log.flush()

    def answer(self, target):
        path = target.split("?", 1)[0]
        if m := COMMENT.match(path):
            if m.group(1) == self.cloud:
                body = {"body": {"type": "doc", "content": [{"type": "paragraph", "content": [
                    {"type": "text", "text": "Looks good to me, shipping it today."}]}]},
                    "author": {"displayName": "Ada Lovelace"}}
                return 200, json.dumps(body).encode()
        elif m := ISSUE.match(path):
            if m.group(1) == self.cloud:
                body = {"fields": {"summary": "Fix login crash", "issuetype": {"name": "Bug"},
                                   "status": {"name": "Open"}}}
                return 200, json.dumps(body).encode()
        return 404, b'{"errorMessages":["not found"]}'

    async def serve_tls(self, reader, writer):
        self.connections += 1
        number = self.connections
        ssl_object = writer.get_extra_info("ssl_object")
        protocol = ssl_object.selected_alpn_protocol() if ssl_object else None
        self.note(f"connection {number} {protocol or 'http/1.1'} {ssl_object.version() if ssl_object else ''}")
        try:
            if protocol == "h2":
                await self.serve_h2(number, reader, writer)
            else:
                await self.serve_http1(number, reader, writer)
        except (ConnectionError, asyncio.IncompleteReadError, ssl.SSLError):
            pass
        finally:
            self.note(f"closed {number}")
            writer.close()

    async def serve_http1(self, number, reader, writer):
        while True:
            head = await reader.readuntil(b"\r\n\r\n")
            lines = head.decode("latin-1").split("\r\n")
            method, target, _ = lines[0].split(" ", 2)
            self.note(f"request {number} {method} {target}")
            status, body = self.answer(target)
            if status == 200 and self.answer_s > 0:
                await asyncio.sleep(self.answer_s)
            writer.write(f"HTTP/1.1 {status} {'OK' if status == 200 else 'Not Found'}\r\n"
                         f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n"
                         f"Connection: keep-alive\r\n\r\n".encode() + body)
            await writer.drain()

    async def serve_h2(self, number, reader, writer):
        connection = h2.connection.H2Connection(h2.config.H2Configuration(client_side=False))
        connection.initiate_connection()
        writer.write(connection.data_to_send())
        await writer.drain()
        while True:
            data = await reader.read(65536)
            if not data:
                return
            for event in connection.receive_data(data):
                if isinstance(event, h2.events.RequestReceived):
                    headers = {k.decode() if isinstance(k, bytes) else k: v.decode() if isinstance(v, bytes) else v
                               for k, v in event.headers}
                    target = headers.get(":path", "/")
                    self.note(f"request {number} {headers.get(':method')} {target}")
                    status, body = self.answer(target)

                    def respond(stream=event.stream_id, status=status, body=body):
                        connection.send_headers(stream, [(":status", str(status)),
                                                         ("content-type", "application/json"),
                                                         ("content-length", str(len(body)))])
                        connection.send_data(stream, body, end_stream=True)
                        writer.write(connection.data_to_send())

                    if status == 200 and self.answer_s > 0:
                        asyncio.get_running_loop().call_later(self.answer_s, respond)
                    else:
                        respond()
                elif isinstance(event, h2.events.ConnectionTerminated):
                    writer.write(connection.data_to_send())
                    return
            writer.write(connection.data_to_send())
            await writer.drain()


async def pipe(reader, writer, delay, not_before):
    """Forwards bytes one way, each chunk delay seconds after it arrived and never before not_before."""
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    sender = asyncio.ensure_future(deliver())
    try:
        while True:
            data = await reader.read(65536)
            queue.put_nowait((max(time.monotonic() + delay, not_before), data or None))
            if not data:
                break
    except ConnectionError:
        queue.put_nowait((time.monotonic(), None))
    await sender


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--cloud", required=True)
    parser.add_argument("--delay-ms", type=float, default=30.0)
    parser.add_argument("--answer-ms", type=float, default=0.0)
    parser.add_argument("--log")
    args = parser.parse_args()

    gateway = Gateway(args.cloud, open(args.log, "a") if args.log else None, args.answer_ms / 1000.0)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    context.set_alpn_protocols(["h2", "http/1.1"])
    inner = await asyncio.start_server(gateway.serve_tls, "127.0.0.1", 0, ssl=context)
    inner_port = inner.sockets[0].getsockname()[1]
    half = args.delay_ms / 2000.0

    async def front(client_reader, client_writer):
        # The client's first bytes leave one round trip after its connect (the SYN and SYN-ACK) and arrive half
        # a round trip later.
        accepted = time.monotonic()
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", inner_port)
        except ConnectionError:
            client_writer.close()
            return
        await asyncio.gather(pipe(client_reader, server_writer, half, accepted + 3 * half),
                             pipe(server_reader, client_writer, half, 0.0), return_exceptions=True)

    outer = await asyncio.start_server(front, "127.0.0.1", 0)
    print(outer.sockets[0].getsockname()[1], flush=True)
    async with outer, inner:
        await asyncio.gather(outer.serve_forever(), inner.serve_forever())


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
