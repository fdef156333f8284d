"""Latency of a real leaderboard read and a real login (pid lookup, then guest login) on loopback,
first alone, then while HALF half-sent requests (on the leaderboard port) and SILENT silent sockets
(on the account port) are held open from 127.0.0.2-127.0.0.9. Every loop is bounded.
    python3 slow_clients.py ACCOUNT_PORT RANK_PORT OPENID [HALF=200] [SILENT=200] [ROUNDS=200]"""
import http.client
import socket
import statistics
import sys
import time

account, rank, openid = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
half = int(sys.argv[4]) if len(sys.argv) > 4 else 200
silent = int(sys.argv[5]) if len(sys.argv) > 5 else 200
rounds = int(sys.argv[6]) if len(sys.argv) > 6 else 200


def timed(port, path):
    t0 = time.perf_counter()
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    c.request("GET", path)
    r = c.getresponse()
    body = r.read()
    c.close()
    if r.status != 200:
        raise SystemExit(f"{path}: status {r.status}")
    return (time.perf_counter() - t0) * 1000, body


def login():
    t0 = time.perf_counter()
    _, body = timed(account, "/get_pid_by_openid?openid=" + openid)
    pid = body.split(b'"pid":"')[1].split(b'"')[0].decode()
    timed(account, "/guest_login?pid=" + pid)
    return (time.perf_counter() - t0) * 1000


def measure(label):
    reads = [timed(rank, "/getLeardBoard?begin=0&count=50")[0] for _ in range(rounds)]
    logins = [login() for _ in range(rounds)]
    for name, xs in (("leaderboard read", reads), ("login", logins)):
        xs.sort()
        print(f"   {label}: {name}: median {statistics.median(xs):.2f} ms, "
              f"p99 {xs[int(len(xs) * 0.99) - 1]:.2f} ms, max {xs[-1]:.2f} ms ({len(xs)} requests)")


def hold(port, count, first_bytes):
    socks = []
    for i in range(count):
        s = socket.socket()
        s.bind((f"127.0.0.{2 + i % 8}", 0))
        s.connect(("127.0.0.1", port))
        if first_bytes:
            s.sendall(first_bytes)
        socks.append(s)
    return socks


measure("alone")
held = hold(rank, half, b"GET /getLeardBoard?begin=0&count=50 HTTP/1.1\r\nHost: 127.0.0.1\r\n")
held += hold(account, silent, b"")
measure(f"with {half} half-sent and {silent} silent")
for s in held:
    s.close()
