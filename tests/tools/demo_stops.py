"""tools/demo stops clean on each documented stop: a terminal's Ctrl-C,
SIGTERM and SIGHUP. For each, the demo runs twice in a row on one root of
its own (the three side by side): each run ends with the dashboard's own
shutdown (its open/close journal ends with "T"), the demo exits with the
signal's status, and the second start shows no unclean-shutdown notice.

  demo_stops.py SOURCE_DIR BUILD_DIR
"""
import fcntl
import os
import pty
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import time

RUNS = 2
START_S = 60  # the dashboard's start-up, on a loaded machine
STOP_S = 40   # the demo waits up to 20 s for the shutdown, then stops the rest
NOTICE = "spento correttamente"


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def take_terminal():
    # The new session's controlling terminal: the pty on standard input.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except OSError:
        return ""


def one_run(source, build, root, how):
    """Starts the demo, stops it as `how` says; returns (exit status, output)."""
    # The last run's output is no sign of this one's start.
    for old in ("dashboard.out", "boardsim.out"):
        if os.path.exists(os.path.join(root, old)):
            os.remove(os.path.join(root, old))
    env = dict(os.environ, DEMO_BUILD=build, DEMO_ROOT=root, KELVRA_EXCHANGE_PORT=str(free_port()))
    env.pop("DISPLAY", None)
    demo = os.path.join(source, "tools", "demo")
    if how == "ctrl-c":
        # A terminal of its own, the demo its foreground process: Ctrl-C is
        # the terminal's character, which its line discipline turns into
        # SIGINT for the foreground process group.
        master, slave = pty.openpty()
        process = subprocess.Popen([demo], cwd=source, env=env, stdin=slave, stdout=slave,
                                   stderr=slave, start_new_session=True, preexec_fn=take_terminal)
        os.close(slave)
        output = []

        def drain():
            while True:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    return
                if not data:
                    return
                output.append(data)

        reader = threading.Thread(target=drain, daemon=True)
        reader.start()
    else:
        process = subprocess.Popen([demo], cwd=source, env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = None
    dashboard = os.path.join(root, "dashboard.out")
    started = wait_for(lambda: "START:Fine apertura" in read(dashboard) or process.poll() is not None,
                       START_S)
    if not started or process.poll() is not None:
        process.kill()
        return None, "the dashboard did not start:\n" + read(dashboard)[-2000:]
    time.sleep(1)
    if how == "ctrl-c":
        os.write(master, b"\x03")
    else:
        process.send_signal(signal.SIGTERM if how == "SIGTERM" else signal.SIGHUP)
    try:
        if output is None:
            text = process.communicate(timeout=STOP_S)[0].decode("utf-8", "replace")
        else:
            process.wait(timeout=STOP_S)
            reader.join(5)
            os.close(master)
            text = b"".join(output).decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        process.kill()
        return None, "the demo did not stop within %d s" % STOP_S
    return process.returncode, text


def check(source, build, how, expected_status, failures):
    root = tempfile.mkdtemp(prefix="kelvra-demo-stop-")
    for run in range(RUNS):
        status, text = one_run(source, build, root, how)
        journal = read(os.path.join(root, "home", "root", "apertureChiusure.txt"))
        what = "%s, run %d" % (how, run + 1)
        if status != expected_status:
            failures.append("%s: exit status %s, not %d\n%s" % (what, status, expected_status, text[-2000:]))
            return
        if not journal.endswith("T"):
            failures.append("%s: the journal ends %r, not with a clean shutdown\n%s" % (what, journal[-10:], text[-2000:]))
            return
        if "shut down cleanly" not in text:
            failures.append("%s: the demo did not say the dashboard shut down cleanly\n%s" % (what, text[-2000:]))
            return
        if NOTICE in read(os.path.join(root, "dashboard.out")):
            failures.append("%s: the start warned of an unclean shutdown" % what)
            return
    subprocess.run(["rm", "-rf", root])


def main():
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    cases = [("ctrl-c", 130), ("SIGTERM", 143), ("SIGHUP", 129)]
    threads = [threading.Thread(target=check, args=(source, build, how, status, failures))
               for how, status in cases]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for f in failures:
        print(f)
    print("%d of %d stops clean" % (len(cases) - len(failures), len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
