#!/usr/bin/env python3
"""Runs every test that CTest starts under xvfb-run many times, several
copies at once, each exactly as CTest runs it (its own xvfb-run -a and the
test's own environment), and says how many runs passed and how many ended by
a signal. A test that races on a busy machine shows here.

    tests/display_load.py BUILD_DIR [--copies 10] [--runs 30] [--filter REGEX]

Exits non-zero when any run failed. The output of failed runs is kept in
BUILD_DIR/test-output/display-load/.
"""
import argparse
import concurrent.futures
import json
import os
import re
import signal
import subprocess
import sys
import time


def display_tests(build_dir, pattern):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not command or os.path.basename(command[0]) != "xvfb-run":
            continue
        if pattern and not re.search(pattern, test["name"]):
            continue
        env = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                env.update(item.split("=", 1) for item in prop["value"])
        yield test["name"], command, env


def run_once(command, env, log_path, timeout):
    start = time.monotonic()
    with open(log_path, "w") as log:
        try:
            rc = subprocess.run(command, env={**os.environ, **env}, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            rc = None
    return rc, time.monotonic() - start


def describe(rc):
    if rc is None:
        return "timed out"
    # xvfb-run passes on the shell's 128 + N for a program ended by signal N.
    sig = -rc if rc < 0 else rc - 128 if rc > 128 else 0
    if sig:
        try:
            return "signal " + signal.Signals(sig).name
        except ValueError:
            return "signal %d" % sig
    return "exit %d" % rc


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--copies", type=int, default=10, help="runs at once")
    parser.add_argument("--runs", type=int, default=30, help="runs of each test")
    parser.add_argument("--filter", default="", help="only tests whose name matches")
    parser.add_argument("--timeout", type=float, default=900, help="seconds one run may take")
    args = parser.parse_args()

    build_dir = os.path.abspath(args.build_dir)
    out_dir = os.path.join(build_dir, "test-output", "display-load")
    os.makedirs(out_dir, exist_ok=True)
    tests = list(display_tests(build_dir, args.filter))
    if not tests:
        sys.exit("no test runs under xvfb-run in " + build_dir)

    all_passed = True
    for name, command, env in tests:
        def one(i):
            log = os.path.join(out_dir, "%s.%d.log" % (name, i))
            rc, seconds = run_once(command, env, log, args.timeout)
            if rc == 0:
                os.unlink(log)
            return rc, seconds, log

        with concurrent.futures.ThreadPoolExecutor(max_workers=args.copies) as pool:
            results = list(pool.map(one, range(args.runs)))
        failed = [(rc, log) for rc, _, log in results if rc != 0]
        signalled = [rc for rc, _ in failed if rc is None or rc < 0 or rc > 128]
        slowest = max(seconds for _, seconds, _ in results)
        print("%s: %d of %d runs passed, %d at once; %d ended by a signal or time-out; slowest %.1f s" %
              (name, args.runs - len(failed), args.runs, args.copies, len(signalled), slowest))
        for rc, log in failed:
            print("  %s: %s" % (describe(rc), log))
        all_passed = all_passed and not failed
        sys.stdout.flush()
    sys.exit(0 if all_passed else 1)


if __name__ == "__main__":
    main()
