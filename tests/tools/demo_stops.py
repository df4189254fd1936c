"""tools/demo stops clean on each documented stop: a terminal's Ctrl-C,
SIGTERM, SIGHUP, the terminal closed under it, Ctrl-C once the reader of its
output has ended (`tools/demo | tee LOG`), the dashboard's window closed, and
the end of its scenario ("at S end"); and by SIGTERM after the data-exchange
port was held by another program (the test's own listening socket on
loopback), which the demo must say, and then that the dashboard listens
there once the port is free.
For each, the demo runs twice in a row on one root of its own (the ways side
by side): each run ends with the dashboard's own shutdown (its open/close
journal ends with "T") and the demo's exit status for that way. The root
starts with the journal of a run that did not shut down: the first start
must show the unclean-shutdown notice, as its log tells, and the second,
after a clean stop, must not.

  demo_stops.py SOURCE_DIR BUILD_DIR
"""
import ctypes
import fcntl
import os
import pty
import re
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
END_S = 20    # the scenario's end, well after a loaded machine's start-up
RETRY_S = 20  # the dashboard tries its port again every 5 s
NOTICE = "ATTENZIONE: Il sistema non e' stato spento correttamente"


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


def close_window(root):
    """What a window manager does when its close button is pressed: the
    dashboard's window on the demo's Xvfb is sent WM_DELETE_WINDOW."""
    display = ":" + read(os.path.join(root, "xvfb.display")).strip()
    tree = subprocess.run(["xwininfo", "-root", "-children", "-display", display], stdout=subprocess.PIPE,
                          universal_newlines=True, check=True).stdout
    windows = re.findall(r"^\s*(0x[0-9a-f]+) .*\s800x480\+", tree, re.M)
    if len(windows) != 1:
        return "not one window of 800x480 on %s:\n%s" % (display, tree)
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x11.XOpenDisplay(display.encode())
    if not d:
        return "cannot open display %s" % display
    window = int(windows[0], 16)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(d, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(d, window, 0, 0, ctypes.byref(event))
    x11.XFlush(d)
    x11.XCloseDisplay(d)
    return None


# The ways whose output has no reader at the end: the demo's own words are lost.
OUTPUT_LOST = ("terminal closed", "ctrl-c, reader gone")
# What the demo must say of the way it ended.
SAYS = {"scenario end": "tools/demo: the simulator ended with the scenario (status 0)"}


def one_run(source, build, root, how):
    """Starts the demo, stops it as `how` says; returns (exit status, output)."""
    # The last run's output is no sign of this one's start.
    for old in ("dashboard.out", "boardsim.out"):
        if os.path.exists(os.path.join(root, old)):
            os.remove(os.path.join(root, old))
    held = None
    port = free_port()
    if how == "port taken":
        # Another program on the data-exchange port before the demo starts.
        held = socket.socket()
        held.bind(("127.0.0.1", 0))
        held.listen(1)
        port = held.getsockname()[1]
    env = dict(os.environ, DEMO_BUILD=build, DEMO_ROOT=root, KELVRA_EXCHANGE_PORT=str(port))
    env.pop("DISPLAY", None)
    if how == "scenario end":
        scenario = os.path.join(root, "end.txt")
        with open(scenario, "w") as f:
            f.write("at %d end\n" % END_S)
        env["DEMO_SCENARIO"] = scenario
    demo = os.path.join(source, "tools", "demo")
    master = None
    if how in ("ctrl-c", "terminal closed", "ctrl-c, reader gone"):
        # A terminal of its own, the demo its foreground process: Ctrl-C is
        # the terminal's character, which its line discipline turns into
        # SIGINT for the foreground process group; closing its master end
        # hangs the terminal up.
        master, slave = pty.openpty()
        if how == "ctrl-c, reader gone":
            # tools/demo 2>&1 | tee LOG: the output goes to a pipe.
            output, writer = os.pipe()
        else:
            output, writer = master, slave
        process = subprocess.Popen([demo], cwd=source, env=env, stdin=slave, stdout=writer, stderr=writer,
                                   start_new_session=True, preexec_fn=take_terminal)
        os.close(slave)
        if writer != slave:
            os.close(writer)
    else:
        process = subprocess.Popen([demo], cwd=source, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        output = process.stdout.fileno()
    os.set_blocking(output, False)
    chunks = []

    def pump():
        while output is not None:
            try:
                data = os.read(output, 4096)
            except BlockingIOError:
                return
            except OSError:  # a terminal whose other side has gone
                return
            if not data:
                return
            chunks.append(data)

    def running():
        pump()
        return process.poll() is None

    def text():
        pump()
        return b"".join(chunks).decode("utf-8", "replace")

    def says(words, seconds):
        wait_for(lambda: words in text() or process.poll() is not None, seconds)
        return words in text()

    def finish(status, message=None):
        if held is not None:
            held.close()
        if process.poll() is None:
            process.kill()
            process.wait()
        pump()
        for fd in {output, master} - {None}:
            if process.stdout is None or fd != process.stdout.fileno():
                os.close(fd)
        if process.stdin is not None:
            process.stdin.close()
            process.stdout.close()
        return status, message if message is not None else b"".join(chunks).decode("utf-8", "replace")

    dashboard = os.path.join(root, "dashboard.out")
    started = wait_for(lambda: "START:Fine apertura" in read(dashboard) or not running(), START_S)
    if not started or process.poll() is not None:
        return finish(None, "the dashboard did not start:\n" + read(dashboard)[-2000:])
    time.sleep(1)
    pump()
    if how == "ctrl-c":
        os.write(master, b"\x03")
    elif how == "terminal closed":
        os.close(master)
        output = master = None
    elif how == "ctrl-c, reader gone":
        # tee ends with the Ctrl-C that the demo gets.
        os.close(output)
        output = None
        os.write(master, b"\x03")
    elif how == "window closed":
        failed = close_window(root)
        if failed:
            return finish(None, failed)
    elif how == "scenario end":
        pass  # the scenario ends the demo by itself
    elif how == "port taken":
        if not says("could not listen on 127.0.0.1 port %d" % port, START_S):
            return finish(None, "the demo did not say that port %d was taken:\n%s" % (port, text()[-2000:]))
        held.close()
        held = None
        if not says("server now listens on 127.0.0.1 port %d" % port, RETRY_S):
            return finish(None, "the demo did not say the server listens once port %d was free:\n%s"
                          % (port, text()[-2000:]))
        process.send_signal(signal.SIGTERM)
    else:
        process.send_signal(signal.SIGTERM if how == "SIGTERM" else signal.SIGHUP)
    stop_s = STOP_S + (END_S if how == "scenario end" else 0)
    if not wait_for(lambda: not running(), stop_s):
        return finish(None, "the demo did not stop within %d s" % stop_s)
    return finish(process.returncode)


def check(source, build, how, expected_status, failures):
    root = tempfile.mkdtemp(prefix="kelvra-demo-stop-")
    journal_path = os.path.join(root, "home", "root", "apertureChiusure.txt")
    os.makedirs(os.path.dirname(journal_path))
    # A run that did not shut down: the first start must warn of it.
    with open(journal_path, "w") as f:
        f.write("\nS")
    for run in range(RUNS):
        status, text = one_run(source, build, root, how)
        journal = read(journal_path)
        what = "%s, run %d" % (how, run + 1)
        if status != expected_status:
            failures.append("%s: exit status %s, not %d\n%s" % (what, status, expected_status, text[-2000:]))
            return
        if not journal.endswith("T"):
            failures.append("%s: the journal ends %r, not with a clean shutdown\n%s" % (what, journal[-10:], text[-2000:]))
            return
        # The demo's own words, where its output still had a reader.
        if how not in OUTPUT_LOST and "shut down cleanly" not in text:
            failures.append("%s: the demo did not say the dashboard shut down cleanly\n%s" % (what, text[-2000:]))
            return
        if how in SAYS and SAYS[how] not in text:
            failures.append("%s: the demo did not say %r\n%s" % (what, SAYS[how], text[-2000:]))
            return
        warned = NOTICE in read(os.path.join(root, "dashboard.out"))
        if run == 0 and not warned:
            failures.append("%s: the start after an unclean end did not warn of it" % what)
            return
        if run > 0 and warned:
            failures.append("%s: the start warned of an unclean shutdown" % what)
            return
    subprocess.run(["rm", "-rf", root])


def main():
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    cases = [("ctrl-c", 130), ("SIGTERM", 143), ("SIGHUP", 129), ("terminal closed", 129),
             ("ctrl-c, reader gone", 130), ("window closed", 0), ("scenario end", 0), ("port taken", 143)]
    if len(sys.argv) > 3:
        cases = [c for c in cases if c[0] in sys.argv[3:]]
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
