#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every measurement side by side with its reference and prints one table.

Usage: bench/run_benchmarks.py BUILD-DIR   (make bench runs it on build/release)
"""
import json
import os
import random
import socket
import shutil
import statistics
import subprocess
import sys
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
BENCH = os.path.join(BUILD, "bench")
TOOLS = os.path.join(BUILD, "tools")
CLI = os.path.join(BUILD, "cli")


def start_server(command):
    """Starts a server that prints its base address on its first line."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    return proc, proc.stdout.readline().strip()


def start_xvfb(tries=3):
    """A private X server that has taken a real client; one that never does is replaced."""
    for _ in range(tries):
        proc, display = start_xvfb_once()
        if display:
            return proc, display
        proc.terminate()
        proc.wait()
    sys.exit("Xvfb took no client")


def start_xvfb_once():
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    display = os.read(read, 16).decode().strip()
    os.close(read)
    # The number is written when the server is up, yet a first client was refused now and
    # then; the bare window, a real client, tells when it takes connections.
    probe = [os.path.join(BENCH, "bench-bare-window"), "--first-frame"]
    for _ in range(50):
        if subprocess.run(probe, env=dict(os.environ, DISPLAY=":" + display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return proc, ":" + display
        time.sleep(0.1)
    return proc, None


def wall_time(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command} failed ({done.returncode}):\n{done.stderr.decode(errors='replace')}")
    return seconds


def alternating_medians(ours, reference, runs):
    """Median wall time of each command, run in turns so the machine's drift hits both."""
    for command in (ours, reference):  # warm the page cache
        wall_time(command)
    a, b = [], []
    for _ in range(runs):
        a.append(wall_time(ours))
        b.append(wall_time(reference))
    return statistics.median(a), statistics.median(b)


def batch_time(command, stdin_path):
    start = time.perf_counter()
    with open(stdin_path, "rb") as stdin:
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def separate_processes_time(command, names_path, parts):
    """The names split into `parts` files, each run by a process of its own, all at once."""
    with open(names_path) as f:
        names = f.readlines()
    paths = []
    for i in range(parts):
        paths.append(f"{names_path}.{i}")
        with open(paths[-1], "w") as out:
            out.writelines(names[i::parts])
    start = time.perf_counter()
    procs = [subprocess.Popen(command, stdin=open(p, "rb"), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL) for p in paths]
    for proc in procs:
        proc.wait()
    return time.perf_counter() - start


def batch_rows(slow, names_path):
    """1,000 domain lookups against a service that answers every request after 20 ms."""
    base = slow + "/d20"
    query = [os.path.join(CLI, "qirvo-query"), "--services", base]
    # The same requests (the online probe, then the page) from one curl each, 8 at a time.
    xargs = ["xargs", "-P", "8", "-n", "1", "sh", "-c",
             f"curl -s -A test {base}/ >/dev/null; curl -s '{base}/today.asp?ip='\"$0\" >/dev/null"]
    eight, reference = [], []
    for _ in range(3):
        eight.append(batch_time(query + ["--jobs", "8", "domain", "-"], names_path))
        reference.append(batch_time(xargs, names_path))
    one = batch_time(query + ["--jobs", "1", "domain", "-"], names_path)
    # What this machine allows at all: eight --jobs 1 processes side by side.
    apart = separate_processes_time(query + ["--jobs", "1", "domain", "-"], names_path, 8)
    eight, reference = statistics.median(eight), statistics.median(reference)
    return [
        ("1,000 domain lookups, --jobs 8 (median of 3)", f"{eight:.2f} s",
         f"{reference:.2f} s xargs -P 8 curl", eight / reference, eight / reference <= 1.15,
         "<= 1.15"),
        ("1,000 domain lookups, --jobs 8 vs --jobs 1 / 8", f"{eight:.2f} s",
         f"{one / 8:.2f} s = {one:.1f} s / 8", eight / (one / 8), eight / (one / 8) <= 1.15,
         "<= 1.15"),
        ("  the same vs 8 separate --jobs 1 processes", f"{eight:.2f} s", f"{apart:.2f} s",
         eight / apart, True, "(information)"),
    ]


def emulator_jobs_row(site):
    """300 lookups against qirvo-services: more jobs must not wait on the stand-in."""
    accounts = os.path.join(BUILD, "bench-accounts.txt")
    with open(accounts, "w") as f:
        f.writelines(f"{10000 + i}\n" for i in range(300))
    query = [os.path.join(CLI, "qirvo-query"), "--services", site]
    four = statistics.median(batch_time(query + ["--jobs", "4", "freeze", "-"], accounts)
                             for _ in range(3))
    many = max(statistics.median(batch_time(query + ["--jobs", str(jobs), "freeze", "-"], accounts)
                                 for _ in range(3)) for jobs in (8, 16, 32))
    return ("300 lookups vs qirvo-services, slowest of --jobs 8/16/32", f"{many:.2f} s",
            f"{four:.2f} s --jobs 4", many / four, many / four <= 1.5, "<= 1.5")


def write_offline_inputs():
    """1 M random IPv4 addresses, and a 100 MB access log of 1 M lines with 100 k addresses."""
    rng = random.Random(7)
    addresses = os.path.join(BUILD, "bench-addresses.txt")
    with open(addresses, "w") as f:
        f.writelines(f"{rng.randint(1, 223)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}."
                     f"{rng.randint(1, 254)}\n" for _ in range(1_000_000))
    pool = [f"{rng.randint(1, 223)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}."
            f"{rng.randint(1, 254)}" for _ in range(100_000)]
    log = os.path.join(BUILD, "bench-access.log")
    with open(log, "w") as f:
        f.writelines(f'{rng.choice(pool)} - - [12/Dec/2026:10:{i // 60000 % 60:02d}:'
                     f'{i // 1000 % 60:02d} +0000] "GET /api/v1/items?id={rng.randint(1, 99999)} '
                     f'HTTP/1.1" 200 {rng.randint(100, 99999)} "-" "Mozilla/5.0"\n'
                     for i in range(1_000_000))
    return addresses, log


def start_dnsmasq():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    proc = subprocess.Popen(
        ["/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", f"--port={port}",
         "--listen-address=127.0.0.1", "--bind-interfaces", "--no-resolv", "--no-hosts",
         "--pid-file=", "--local=/test/", "--log-facility=/dev/null",
         "--host-record=edge.test,93.184.216.34,2606:2800:220:1::1",
         "--cname=www.test,edge.test"])
    time.sleep(0.3)
    return proc, port


def offline_rows():
    """locate, annotate and resolve against the plain tools that do the same work."""
    query = os.path.join(CLI, "qirvo-query")
    addresses, log = write_offline_inputs()
    ours, reference = [], []
    for _ in range(3):
        ours.append(batch_time([query, "locate", "-"], addresses))
        reference.append(batch_time([os.path.join(BENCH, "bench-locate-reference")], addresses))
    a, b = statistics.median(ours), statistics.median(reference)
    rows = [("locate, 1 M addresses from stdin (median of 3)", f"{a:.2f} s",
             f"{b:.2f} s libloc in C", a / b, a / b <= 1.2, "<= 1.2")]
    rows.extend(memory_rows(query, addresses, log))
    city = os.path.join(BUILD, "bench-city.xdb")
    subprocess.run([os.path.join(BENCH, "bench-write-city-file"), city], check=True)
    with_city = statistics.median(
        batch_time([query, "--db", city, "locate", "-"], addresses) for _ in range(3))
    rows.append(("locate, 1 M addresses, with a 500 k-network xdb file", f"{with_city:.2f} s",
                 f"{a:.2f} s without", with_city / a, with_city / a <= 1.3, "<= 1.3"))
    # Both write to a file: grep stops at the first match when its output is /dev/null.
    out = os.path.join(BUILD, "bench-annotated.log")
    pattern = r"([0-9]{1,3}\.){3}[0-9]{1,3}"
    a, b = alternating_medians(["sh", "-c", f'"{query}" annotate "{log}" > "{out}"'],
                               ["sh", "-c", f"grep -oE '{pattern}' \"{log}\" > \"{out}\""], 3)
    size = os.path.getsize(log)
    rows.append(("annotate, 1 M-line log, 100 k addresses", f"{size / a / 1e6:.0f} MB/s",
                 f"{size / b / 1e6:.0f} MB/s grep -oE", b / a, b / a >= 0.8, ">= 0.8"))
    dns, port = start_dnsmasq()
    try:
        a, b = alternating_medians(
            [query, "--dns", f"127.0.0.1:{port}", "resolve", "www.test"],
            ["dig", "+short", "@127.0.0.1", "-p", str(port), "www.test", "A", "www.test", "AAAA"],
            20)
    finally:
        dns.terminate()
        dns.wait()
    rows.append(("resolve, CNAME + A + AAAA, whole process (median of 20)", f"{a * 1000:.1f} ms",
                 f"{b * 1000:.1f} ms dig +short", a / b, a / b <= 1.2, "<= 1.2"))
    return rows


def stdin_peak_rss_kib(command, stdin_command):
    """Peak RSS of `command` reading what `stdin_command` writes, through a pipe."""
    feeder = subprocess.Popen(stdin_command, stdout=subprocess.PIPE)
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=feeder.stdout,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    feeder.stdout.close()
    feeder.wait()
    return int(out.strip().splitlines()[-1])


def memory_rows(query, addresses, log):
    """Memory does not grow with the input: 1 M lines, a 1 GB line, a 100 MB log."""
    bound = 64 * 1024  # mostly the IP location data, mapped: its pages count once touched
    rows = []
    for label, command, feed, most in (
            ("locate --json, 1 M lines, peak RSS", [query, "--json", "locate", "-"],
             ["cat", addresses], bound),
            ("locate --json, one 1 GB line, peak RSS", [query, "--json", "locate", "-"],
             ["sh", "-c", "head -c 1000000000 /dev/zero | tr '\\0' 1"], bound),
            ("domain, 100 k lines, --jobs 8, services down, peak RSS",
             [query, "--services", "http://127.0.0.1:1", "--jobs", "8", "domain", "-"],
             ["head", "-n", "100000", addresses], bound),
            # annotate keeps up to a million notes, one per distinct address
            ("annotate, 100 MB log, 100 k addresses, peak RSS", [query, "annotate", "-"],
             ["cat", log], 2 * bound)):
        kib = stdin_peak_rss_kib(command, feed)
        rows.append((label, f"{kib / 1024:.1f} MiB", f"{most / 1024:.0f} MiB", kib / most,
                     kib <= most, "<= 1.0"))
    return rows


def location_file_rows():
    """Each reader: opening a file of real size with its whole check, and one look-up."""
    result = json.loads(subprocess.run(
        [os.path.join(BENCH, "location_files_bench"), "--benchmark_format=json"],
        stdout=subprocess.PIPE, text=True, check=True).stdout)
    rows = []
    for r in result["benchmarks"]:
        kind, fmt = r["name"].split("/")
        if kind == "BM_Open":
            ms = r["real_time"]
            rows.append((f"open a {r['MiB']:.0f} MiB {fmt} file, whole check", f"{ms:.1f} ms",
                         "10 ms", ms / 10, ms <= 10, "<= 1.0"))
        else:
            ns = r["real_time"]
            rows.append((f"one look-up in a {fmt} file, 1 M random addresses", f"{ns:.0f} ns",
                         "1 us", ns / 1000, ns <= 1000, "<= 1.0"))
    return rows


def startup_instructions(command):
    """Instructions the process executes from exec until it is idle (callgrind: the same
    count on every run, whatever else the machine does). A forked child reports too; only
    the process started is counted."""
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                            + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    _, err = proc.communicate()
    for line in err.splitlines():
        if line.startswith(f"=={proc.pid}==") and "Collected :" in line:
            return int(line.split(":")[-1])
    raise RuntimeError("callgrind gave no count:\n" + err)


def memory_when_idle(command, seconds=4):
    """Private dirty memory and file-backed resident memory, in KiB, `seconds` after start."""
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    fields = {}
    with open(f"/proc/{proc.pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    proc.terminate()
    proc.wait()
    return fields["Private_Dirty"], fields["Rss"] - fields["Anonymous"]


FIRST_PIXEL_PROBE = ["640", "226"]  # in the title band of both windows, centred on the screen


def painted_colour(command):
    """The colour `command`'s window shows at the probe point once it has settled."""
    return subprocess.run([os.path.join(BENCH, "bench-first-pixel")] + FIRST_PIXEL_PROBE
                          + ["--calibrate", "2000"] + command, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=True).stdout.strip()


def seen_first_pixel(command, colour):
    """Seconds from exec until the window's pixels are on the X server, polled through the
    X server, without help from the program."""
    return float(subprocess.run([os.path.join(BENCH, "bench-first-pixel")] + FIRST_PIXEL_PROBE
                                + [colour] + command, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, check=True).stdout)


def startup_rows(ours, bare, offline):
    """What the program itself costs at start-up beside a bare window, offline."""
    a, b = alternating_medians([ours, "--first-frame", offline], [bare, "--first-frame"], 15)
    rows = [("time to first painted pixel, in process (median of 15)", f"{a*1000:.1f} ms",
             f"{b*1000:.1f} ms bare window", a / b, a / b <= 1.3, "<= 1.3")]
    ours_run, bare_run = [ours, "--idle", "10000", offline], [bare, "--idle", "10000"]
    ours_colour, bare_colour = painted_colour(ours_run), painted_colour(bare_run)
    ours_seen, bare_seen = [], []
    for _ in range(15):  # in turns, so the machine's drift hits both
        ours_seen.append(seen_first_pixel(ours_run, ours_colour))
        bare_seen.append(seen_first_pixel(bare_run, bare_colour))
    a, b = statistics.median(ours_seen), statistics.median(bare_seen)
    rows.append(("time to first pixel on the X server (median of 15)", f"{a*1000:.1f} ms",
                 f"{b*1000:.1f} ms bare window", a / b, a / b <= 1.3, "<= 1.3"))
    a = startup_instructions([ours, "--idle", "25000", offline])
    b = startup_instructions([bare, "--idle", "25000"])
    rows.append(("instructions, exec to idle (callgrind, offline)", f"{a/1e6:.1f} M",
                 f"{b/1e6:.1f} M bare window", a / b, a / b <= 1.4, "<= 1.4"))
    (a, a_files), (b, b_files) = memory_when_idle([ours, "--idle", "8000", offline]), \
        memory_when_idle([bare, "--idle", "8000"])
    rows.append(("private dirty memory, idle on the home page", f"{a/1024:.1f} MiB",
                 f"{b/1024:.1f} MiB bare window", a / b, a <= b + 2048, "<= bare + 2 MiB"))
    rows.append(("  file-backed resident memory (fonts, libraries)", f"{a_files/1024:.1f} MiB",
                 f"{b_files/1024:.1f} MiB bare window", a_files / b_files, True,
                 "(information)"))
    return rows


def glyph_rows():
    """The first draw of each home-page text in a fresh process, face by face: most of it is
    the face's one-time set-up (fontconfig's match, FreeType's auto-hinter walking the
    face's whole character map), the rest its glyphs, each loaded for its advance and again
    to render it."""
    rows = []
    for text in ("notice", "status", "introduction", "loading"):
        proc = subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=DrawOnce",
                               "--callgrind-out-file=/dev/null",
                               os.path.join(BENCH, "bench-glyph-cost"), text],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              check=True)
        count = int(next(line for line in proc.stderr.splitlines()
                         if "Collected :" in line).split(":")[-1])
        what = proc.stdout.strip().split(": ", 1)[1]
        rows.append((f"  first draw of the {text}: {what}", f"{count/1e6:.1f} M", "", 0.0,
                     True, "(information)"))
    return rows


def peak_rss_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(out.strip().splitlines()[-1])


def main():
    rows = []
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    os.environ.pop("WAYLAND_DISPLAY", None)
    emulator, site = start_server([os.path.join(TOOLS, "qirvo-services")])
    server, slow = start_server([os.path.join(BENCH, "bench-server")])
    try:
        bare = os.path.join(BENCH, "bench-bare-window")
        ours = os.path.join(BENCH, "bench-qirvo-window")

        rows.extend(startup_rows(ours, bare, "http://127.0.0.1:1"))
        rows.extend(glyph_rows())

        a = peak_rss_kib([ours, "--idle", "10000", site])
        b = peak_rss_kib([bare, "--idle", "10000"])
        # Mostly shared fonts and libraries: the private dirty row above is the goal now.
        rows.append(("peak memory after 10 s, slideshow cycling", f"{a/1024:.1f} MiB",
                     f"{b/1024:.1f} MiB bare window", a / b, True, "(information)"))

        query = [os.path.join(CLI, "qirvo-query"), "--services", site, "domain", "example.com"]
        curl = ["curl", "-s", site + "/today.asp?ip=example.com"]
        a, b = alternating_medians(query, curl, 20)
        rows.append(("domain lookup, whole process (median of 20)", f"{a*1000:.2f} ms",
                     f"{b*1000:.2f} ms curl", a / b, a / b <= 1.2, "<= 1.2"))

        scan = json.loads(subprocess.run(
            [os.path.join(BENCH, "scanning_bench"), "--benchmark_format=json"],
            stdout=subprocess.PIPE, text=True, check=True).stdout)
        speed = {r["name"]: r["bytes_per_second"] for r in scan["benchmarks"]}
        page = speed["BM_ExtractBetweenOnLargePage"]
        rows.append(("ExtractBetween on a 16 MiB GBK page", f"{page/1e9:.2f} GB/s", "1 GB/s",
                     page / 1e9, page >= 1e9, ">= 1.0"))
        rows.extend(location_file_rows())
        small = speed[f"BM_ExtractBetweenAdversarialFlood/{4 << 20}"]
        large = speed[f"BM_ExtractBetweenAdversarialFlood/{16 << 20}"]
        rows.append(("ExtractBetween, adversarial, 16 MiB vs 4 MiB", f"{large/1e6:.0f} MB/s",
                     f"{small/1e6:.0f} MB/s at 4 MiB", large / small, large / small >= 0.75,
                     "linear: >= 0.75"))

        # Transfer times only, each from a fresh process, in turns.
        fetch = [os.path.join(BENCH, "fetch-throughput"), slow + "/big", "1"]
        curl_big = ["curl", "-s", "-o", "/dev/null", "-w", "%{time_total}", slow + "/big"]
        ours_s, curl_s = [], []
        for _ in range(20):
            size, seconds = subprocess.run(fetch, stdout=subprocess.PIPE, text=True,
                                           check=True).stdout.split()
            ours_s.append(float(seconds))
            curl_s.append(float(subprocess.run(curl_big, stdout=subprocess.PIPE, text=True,
                                               check=True).stdout))
        size, ours_s, curl_s = int(size), statistics.median(ours_s), statistics.median(curl_s)
        ratio = curl_s / ours_s
        rows.append(("fetch of a 16 MiB body from loopback (median of 20)",
                     f"{size/ours_s/1e9:.2f} GB/s", f"{size/curl_s/1e9:.2f} GB/s curl", ratio,
                     ratio >= 0.8, ">= 0.8"))

        names = os.path.join(BUILD, "bench-names.txt")
        with open(names, "w") as f:
            f.writelines(f"host{i}.example\n" for i in range(1000))
        rows.extend(batch_rows(slow, names))
        rows.append(emulator_jobs_row(site))
        rows.extend(offline_rows())

        out = subprocess.run([os.path.join(BENCH, "responsiveness"), site, slow],
                             stdout=subprocess.PIPE, text=True, check=True).stdout.split()
        stall, switched = int(out[0]), out[1] == "1"
        rows.append(("longest event-loop stall, lookups + slideshow", f"{stall} ms", "50 ms",
                     stall / 50, stall <= 50 and switched,
                     "<= 1.0, page switch at once" if switched else "page switch LATE"))
    finally:
        for proc in (server, emulator, xvfb):
            proc.terminate()
            proc.wait()

    print(f"{'goal':<56} {'figure':>12} {'reference':>24} {'ratio':>7}  holds  target")
    for goal, figure, reference, ratio, holds, target in rows:
        print(f"{goal:<56} {figure:>12} {reference:>24} {ratio:>7.2f}  {'yes' if holds else 'NO':<5}  {target}")
    return 0 if all(r[4] for r in rows) else 1


if __name__ == "__main__":
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is missing: run scripts/install-deps")
    sys.exit(main())
