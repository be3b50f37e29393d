"""Driving Windows programs under Wine from Python, for the end-to-end tests.

    from winapp import App, Inspector, X, wait_until, find_top, find_child

    with Inspector() as insp, App(exe, inspector=insp) as app:
        main = insp.wait_window(text="Form_main", pid=app.win_pid())
        ok = find_child(main, text="OK", cls="Button")
        x = X()
        x.click_window_center(ok)
        wait_until(lambda: app.exited(), what="the program to close")

Pieces:

* Inspector runs tools/wininspect (a console program built with the tests)
  once and asks it questions over a pipe: window trees, focus, the MSAA tree
  of a window, the cursor, process ids. One line of JSON per answer.
* App starts a Windows program through scripts/wine-run and stops it.
* X sends real input with xdotool and takes screenshots with ImageMagick.
* wait_until polls; everything here is asynchronous.
* Importing this module makes a unittest run that executes no test fail.

Window trees are the JSON of `wininspect windows`: dicts with hwnd, pid,
class, text, rect [l, t, r, b] in screen pixels, client [w, h],
client_origin [x, y], visible, enabled, style, exstyle, owner, children (and
id, parent on child windows; minimized, maximized, dpi on top-level ones).
text is None when the window did not answer WM_GETTEXT within a second.

Environment: TABDOCK_DPI (96, 144, 192) chooses the Wine prefix and desktop,
TABDOCK_EXE the program under test, TABDOCK_WININSPECT the inspector
executable (ctest sets both; see requires()), TABDOCK_ARTIFACTS the folder
for logs and screenshots (build/win64/artifacts by default), DISPLAY the X
server (the build tree's shared Xvfb when unset), TABDOCK_TIMEOUT_SCALE a
factor for every time limit (see slowness()).

What Wine 8 does that is worth knowing:

* All Wine processes of a prefix share one virtual desktop ("Default"),
  drawn in a single X window titled "Default - Wine desktop" ("Wine
  Desktop" in Wine 10) at the root's (0, 0). Every Windows top-level window
  is also an X child window of it.
  Windows screen coordinates are desktop-window coordinates, so X root
  coordinates are them plus the desktop window's position (0 in practice,
  but do not count on it). The desktops of the three densities all sit at
  (0, 0) of the same X screen when they run at once: one display per density
  if they have to run in parallel.
* The inspector makes itself per-monitor DPI aware, so at 144 and 192 DPI
  the rectangles it reports are physical pixels, the same as X pixels.
* Wine gives the X input focus to the X window of the active Windows window
  itself: xdotool key/type reach the focused control without clicking first
  and wherever the pointer is, even outside the desktop.
* The pointer starts in the middle of the Xvfb screen, which is outside the
  1280x800 desktop: the cursor handle is 0 until the pointer is moved inside.
* Cursor handles are per process in Wine: LoadCursor(IDC_WAIT) in the
  inspector is not the handle the program under test sees, and GetIconInfo
  on another process's cursor fails (ERROR_INVALID_CURSOR_HANDLE). So the
  inspector's "shape" is "other" for every cursor of another process. Use
  X.cursor() instead: Wine shows system cursors as cursors of the X cursor
  theme, by name (left_ptr, xterm, watch, ...); the animated wait cursor
  comes without a name, frame by frame, and is recognised by comparing its
  pixels with the theme's frames.
* MSAA: the standard proxies are thin. Wine's frame objects for child
  windows answer nothing (E_NOTIMPL), so the inspector goes from client
  object to client object; buttons and statics report role "client" (only
  Edit has a proxy of its own, role "text" with a value). A window that
  answers WM_GETOBJECT with its own IAccessible is marshalled across
  processes fine: names, roles, states and simple-element children arrive.
* The process started by wine-run is the Windows process itself (the loader
  execs, the pid stays), and its exit status is the program's exit code
  modulo 256. But the first GUI program to start on a desktop also starts
  the desktop's explorer.exe, which stays in that program's Unix process
  group: killing the group takes the desktop down with it. So App.kill()
  signals the program's own pid only.
* Timing: a `wininspect` round trip takes well under 10 ms; a Wine start is
  0.1-0.2 s with the wineserver running and about a second without; from
  App() to the first top-level window is about a second. The desktop's
  explorer.exe ends a little after the last program of the prefix, so the
  desktop X window comes and goes between tests.
* Activation: a newly started program becomes the foreground window; a
  click on another program's window activates it and keys follow. Alt+Tab
  does nothing (there is no task switcher): switch by clicking.
* Z order: an owned popup created while its owner is still hidden stays
  below the owner in EnumWindows order (and on screen), even after
  activation. Windows keeps owned windows above their owner.
* Every GUI process has a hidden "Default IME" top-level window (class IME),
  and explorer.exe has hidden helper windows (Shell_TrayWnd, DDE): filter
  by pid, class or visibility.
* DPI: Wine 8 does not scale programs that are not DPI aware. At 144 DPI an
  unaware program gets GetDpiForWindow() == 144, its fonts grow, and its
  windows keep the pixel sizes it asked for.
* Wine's plain EDIT control ignores Ctrl+A; select with shift+Home/End.
* Keys: a Wine program reads the keyboard map when it starts and does not
  reliably see later changes. xdotool types a character that is not on the
  map by binding it to a spare key for that one press, and Wine then loses
  it (Chinese text arrives with gaps). So X.type() takes only characters on
  the map: put the others there with X.bind_keys() before the program starts.
* Title bar buttons are drawn as the letters "0 1 r": the caption glyph
  font is missing from the prefix, so screenshots of title bars show them.
"""

from __future__ import annotations

import atexit
import ctypes
import ctypes.util
import hashlib
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path
from typing import Any, Callable, Iterator

ROOT = Path(__file__).resolve().parents[2]
WINE_RUN = ROOT / "scripts" / "wine-run"
LIB_SH = ROOT / "scripts" / "lib" / "common.sh"

Window = dict[str, Any]

# The desktop sizes scripts/lib/prefixes.sh gives each density's prefix.
DESKTOP_SIZES = {96: (1280, 800), 144: (1920, 1200), 192: (2560, 1600)}


# --- environment ----------------------------------------------------------------

def artifacts_dir() -> Path:
    """Where logs and screenshots go; created on first use."""
    d = Path(os.environ.get("TABDOCK_ARTIFACTS") or ROOT / "build" / "win64" / "artifacts")
    d.mkdir(parents=True, exist_ok=True)
    return d


def dpi() -> int:
    return int(os.environ.get("TABDOCK_DPI", "96"))


_display: str | None = None


def display() -> str:
    """The X display everything runs on, starting the shared Xvfb if needed.

    Also exported to os.environ, so that wine-run, xdotool and import started
    from this process all use the same server.
    """
    global _display
    if _display is None:
        d = os.environ.get("DISPLAY")
        if not d:
            d = subprocess.run(
                ["bash", "-c", f'source "{LIB_SH}"; ensure_display'],
                check=True, capture_output=True, text=True).stdout.strip()
        if not d:
            raise RuntimeError("no X display")
        os.environ["DISPLAY"] = d
        _display = d
    return _display


def wine_env(dpi_value: int | None = None, extra: dict[str, str] | None = None) -> dict[str, str]:
    env = dict(os.environ)
    env["DISPLAY"] = display()
    if dpi_value is not None:
        env["TABDOCK_DPI"] = str(dpi_value)
    env.update(extra or {})
    return env


def slowness() -> float:
    """How many times slower than this machine the programs under test run.

    Every time limit here is multiplied by it: under full-system emulation
    (the 32-bit guest of scripts/test-i686) Wine runs 12 to 16 times slower.
    """
    return float(os.environ.get("TABDOCK_TIMEOUT_SCALE", "1"))


def inspector_exe() -> Path:
    return Path(os.environ.get("TABDOCK_WININSPECT")
                or ROOT / "build" / "win64" / "tools" / "wininspect.exe")


# The command-line tools the driver runs: input, screenshots, pixels.
TOOLS = ("xdotool", "import", "convert")


class _NothingRanFails(unittest.TextTestResult):
    """A run that executes no test fails.

    `python3 -m unittest` of Python 3.11 (Debian 12's) ends with status 0
    when the names it is given select no test: a test class or module
    renamed under ctest, or `scripts/test-i686 --only` with a class that has
    no tests of its own, would pass without testing anything. Every test
    module here imports this one, so both callers get the rule without a
    runner of their own; Python 3.12 and later fail such a run by
    themselves.
    """

    def wasSuccessful(self) -> bool:
        return self.testsRun > 0 and super().wasSuccessful()

    def printErrors(self) -> None:
        super().printErrors()
        if self.testsRun == 0:
            self.stream.writeln("no test ran: the names given select none")


unittest.TextTestRunner.resultclass = _NothingRanFails


def requires(*files: Path) -> Callable[[type], type]:
    """A class decorator for tests that need built executables and the tools.

    Run by hand, without TABDOCK_EXE or TABDOCK_WININSPECT, a missing piece
    skips the class. Under ctest, which sets both, it fails every test of the
    class instead: a missing or misnamed executable must not pass as a skip.
    """
    def decorate(cls: type) -> type:
        missing = [str(f) for f in files if not Path(f).is_file()]
        missing += [tool for tool in TOOLS if shutil.which(tool) is None]
        if not os.environ.get("DISPLAY") and shutil.which("Xvfb") is None:
            missing.append("Xvfb")
        if not missing:
            return cls
        reason = "missing: " + ", ".join(missing)
        if not (os.environ.get("TABDOCK_EXE") or os.environ.get("TABDOCK_WININSPECT")):
            return unittest.skip(f"{reason} (build the win64 preset first)")(cls)

        def fail(_cls: type) -> None:
            raise AssertionError(reason)

        cls.setUpClass = classmethod(fail)  # type: ignore[attr-defined]
        return cls
    return decorate


def wait_until(predicate: Callable[[], Any], timeout: float = 15, interval: float = 0.2,
               what: str = "condition") -> Any:
    """Polls predicate until it returns something true, and returns that.

    Raises AssertionError naming `what` on timeout. Exceptions from the
    predicate are not swallowed. The timeout is scaled by slowness().
    """
    timeout *= slowness()
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}"
                                 f"{_screen_on_timeout()}")
        time.sleep(interval)


def _screen_on_timeout() -> str:
    """Keeps the screen of a failed wait, for runs nobody watches (the
    32-bit guest's): returns a note naming the file, or nothing."""
    try:
        shot = screenshot(f"timeout-{time.strftime('%H%M%S')}.png")
    except (OSError, subprocess.SubprocessError, RuntimeError):
        return ""
    return f" (the screen then: {shot})"


# --- window trees ------------------------------------------------------------------

TextMatch = str | re.Pattern[str] | Callable[[str], bool] | None


def _text_matches(actual: str | None, want: TextMatch) -> bool:
    if want is None:
        return True
    if actual is None:
        return False
    if isinstance(want, str):
        return actual == want
    if isinstance(want, re.Pattern):
        return want.search(actual) is not None
    return bool(want(actual))


def matches(win: Window, text: TextMatch = None, cls: str | None = None, id: int | None = None,
            pid: int | None = None, visible: bool | None = None) -> bool:
    """Whether a window fits every given criterion.

    text: exact string, compiled regex (searched) or predicate. cls: class
    name, compared case-insensitively as Windows does.
    """
    return (_text_matches(win.get("text"), text)
            and (cls is None or win["class"].lower() == cls.lower())
            and (id is None or win.get("id") == id)
            and (pid is None or win["pid"] == pid)
            and (visible is None or win["visible"] == visible))


def walk(win: Window) -> Iterator[Window]:
    """The window and all its descendants, parents before children."""
    yield win
    for child in win.get("children", ()):
        yield from walk(child)


def descendants(win: Window) -> Iterator[Window]:
    for child in win.get("children", ()):
        yield from walk(child)


def find_top(windows: list[Window], **criteria: Any) -> Window | None:
    """The first top-level window (in Z order, topmost first) that matches."""
    return next((w for w in windows if matches(w, **criteria)), None)


def find_child(win: Window, **criteria: Any) -> Window | None:
    """The first descendant (depth first, in Z order) that matches."""
    return next((w for w in descendants(win) if matches(w, **criteria)), None)


def find_children(win: Window, **criteria: Any) -> list[Window]:
    return [w for w in descendants(win) if matches(w, **criteria)]


def visible_descendants(win: Window) -> list[Window]:
    """Descendants that are really shown (IsWindowVisible: they and all
    their ancestors have WS_VISIBLE)."""
    return [w for w in descendants(win) if w["visible"]]


def find_hwnd(windows: list[Window], hwnd: int) -> Window | None:
    for top in windows:
        for w in walk(top):
            if w["hwnd"] == hwnd:
                return w
    return None


def center(win: Window) -> tuple[int, int]:
    l, t, r, b = win["rect"]
    return (l + r) // 2, (t + b) // 2


def describe(win: Window | None) -> str:
    """A short description for assertion messages."""
    if win is None:
        return "no window"
    return f'{win["class"]} {win.get("text")!r} hwnd={win["hwnd"]} rect={win["rect"]}'


def walk_acc(node: dict[str, Any]) -> Iterator[dict[str, Any]]:
    """An MSAA node (from Inspector.acc) and everything below it."""
    yield node
    for child in node.get("children", ()):
        yield from walk_acc(child)


# --- the inspector --------------------------------------------------------------------

class InspectorError(RuntimeError):
    pass


class Inspector:
    """One long-running wininspect process, asked one line at a time.

    If an answer does not come in time the process is killed and the next
    query starts a new one, so a hung target costs one query, not the test.
    """

    def __init__(self, exe: Path | str | None = None, dpi_value: int | None = None,
                 timeout: float = 30):
        self.exe = Path(exe) if exe else inspector_exe()
        if not self.exe.is_file():
            raise FileNotFoundError(f"{self.exe} (build the win64 preset with the tests)")
        self.dpi = dpi_value
        self.timeout = timeout
        self.log_path = artifacts_dir() / "wininspect.log"
        self._proc: subprocess.Popen[bytes] | None = None
        self._buf = b""
        self._start()

    def _start(self) -> None:
        with open(self.log_path, "ab") as log:
            self._proc = subprocess.Popen(
                [str(WINE_RUN), str(self.exe)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=log, env=wine_env(self.dpi), start_new_session=True)
        self._buf = b""

    def _kill(self) -> None:
        proc, self._proc = self._proc, None
        if proc is None:
            return
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        for pipe in (proc.stdin, proc.stdout):
            try:
                if pipe:
                    pipe.close()
            except OSError:
                pass

    def _readline(self, deadline: float) -> bytes:
        assert self._proc and self._proc.stdout
        fd = self._proc.stdout.fileno()
        while b"\n" not in self._buf:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
                raise TimeoutError
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                raise EOFError
            self._buf += chunk
        line, _, self._buf = self._buf.partition(b"\n")
        return line

    def query(self, command: str, timeout: float | None = None) -> Any:
        """Sends one command and returns its parsed answer, errors included
        ({"error": "..."})."""
        if "\n" in command or "\r" in command:
            raise ValueError("one command per line")
        if self._proc is None or self._proc.poll() is not None:
            self._start()
        assert self._proc and self._proc.stdin
        deadline = time.monotonic() + (timeout or self.timeout) * slowness()
        try:
            self._proc.stdin.write(command.encode() + b"\n")
            self._proc.stdin.flush()
            line = self._readline(deadline)
        except TimeoutError:
            self._kill()
            raise InspectorError(f"wininspect gave no answer to {command!r} in time") from None
        except (EOFError, BrokenPipeError):
            code = self._proc.poll()
            self._kill()
            raise InspectorError(f"wininspect ended (status {code}) on {command!r}; "
                                 f"see {self.log_path}") from None
        return json.loads(line.decode("utf-8"))

    def _checked(self, command: str) -> Any:
        answer = self.query(command)
        if isinstance(answer, dict) and "error" in answer:
            raise InspectorError(answer["error"])
        return answer

    def windows(self, pid: int | None = None) -> list[Window]:
        """Top-level windows, topmost first, with their child trees."""
        return self._checked("windows" if pid is None else f"windows {pid}")["windows"]

    def window(self, hwnd: int) -> Window | None:
        """The current state of one window (top-level or child), or None."""
        return find_hwnd(self.windows(), hwnd)

    def focus(self) -> dict[str, Any]:
        return self._checked("focus")

    def acc(self, hwnd: int) -> dict[str, Any]:
        """The MSAA tree of the window's client object."""
        return self._checked(f"acc {hwnd}")["acc"]

    def uia(self, hwnd: int) -> dict[str, Any]:
        """The UI Automation tree of the window's element, as a client in
        another process reads it. Raises InspectorError where the platform
        has no client (Wine 8)."""
        return self._checked(f"uia {hwnd}")["uia"]

    def uia_watch(self, hwnd: int) -> None:
        """From now on, hear the automation events of the window's elements.

        Once in several runs, Wine 10's client gave no answer while it
        registered the handlers (cause not found). The registration is tried
        once more, from a new inspector process, and the first failure is
        reported on stderr: a program that no longer answers fails both."""
        try:
            self._checked(f"uia-watch {hwnd}")
        except InspectorError as first:
            print(f"uia-watch: {first}; trying once more", file=sys.stderr)
            self._checked(f"uia-watch {hwnd}")

    def uia_events(self) -> list[dict[str, Any]]:
        """The automation events heard since the last call."""
        return self._checked("uia-events")["events"]

    def cursor(self) -> dict[str, Any]:
        """GetCursorInfo. See X.cursor() for the shape under Wine."""
        return self._checked("cursor")

    def send(self, hwnd: int, msg: int, wparam: int = 0, lparam: int = 0) -> int:
        """SendMessage to a window of another process; returns its result."""
        return self.send_and_look(hwnd, msg, wparam, lparam)["result"]

    def send_and_look(self, hwnd: int, msg: int, wparam: int = 0, lparam: int = 0) -> dict[str, Any]:
        """SendMessage, and the windows ("thread_windows": hwnd, class) that
        the window's thread had the moment it answered: what the message did
        before it returned, before the program could handle anything else."""
        return self._checked(f"send {hwnd} {msg} {wparam} {lparam}")

    def post(self, hwnd: int, msg: int, wparam: int = 0, lparam: int = 0) -> None:
        """PostMessage to a window of another process."""
        self._checked(f"post {hwnd} {msg} {wparam} {lparam}")

    def place(self, hwnd: int, x: int, y: int, width: int, height: int) -> None:
        """Moves and sizes a window of another process, as dragging its frame does."""
        self._checked(f"place {hwnd} {x} {y} {width} {height}")

    def set_sys_color(self, index: int, rgb: int) -> int:
        """Sets a system colour for every program (COLORREF, 0x00BBGGRR); returns the one it had."""
        return self._checked(f"syscolor {index} {rgb}")["previous"]

    def pids(self, name: str) -> list[int]:
        return self._checked(f"pid {name}")["pids"]

    def wait_window(self, timeout: float = 15, **criteria: Any) -> Window:
        """Waits for a top-level window matching the criteria (see matches)."""
        pid = criteria.get("pid")
        return wait_until(lambda: find_top(self.windows(pid), **criteria), timeout=timeout,
                          what=f"a top-level window with {criteria}")

    def close(self) -> None:
        proc = self._proc
        if proc is not None and proc.poll() is None and proc.stdin:
            try:
                proc.stdin.write(b"quit\n")
                proc.stdin.flush()
                proc.wait(timeout=5)
            except (OSError, subprocess.TimeoutExpired):
                pass
        self._kill()

    def __enter__(self) -> Inspector:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()


# --- the program under test --------------------------------------------------------

class App:
    """A Windows program started through scripts/wine-run, in the background.

    Its output (Wine's messages included) goes to artifacts/<name>.log.
    With an inspector, win_pid() finds its Windows process id and kill()
    makes sure that process is really gone.
    """

    def __init__(self, exe: Path | str, *args: str, inspector: Inspector | None = None,
                 dpi_value: int | None = None, env: dict[str, str] | None = None,
                 cwd: Path | str | None = None, log: Path | str | None = None):
        self.exe = Path(exe)
        self.name = self.exe.name
        self.inspector = inspector
        self.log_path = Path(log) if log else artifacts_dir() / f"{self.exe.stem}.log"
        self._win_pid: int | None = None
        # Processes of the same name already running are not ours.
        self._others = set(inspector.pids(self.name)) if inspector else set()
        with open(self.log_path, "ab") as out:
            self.proc = subprocess.Popen(
                [str(WINE_RUN), str(self.exe), *args], stdin=subprocess.DEVNULL, stdout=out,
                stderr=subprocess.STDOUT, env=wine_env(dpi_value, env), cwd=cwd,
                start_new_session=True)

    def _need_inspector(self) -> Inspector:
        if self.inspector is None:
            raise RuntimeError("App needs an inspector for this")
        return self.inspector

    def win_pid(self, timeout: float = 15) -> int:
        """The Windows process id, once the process shows up."""
        if self._win_pid is None:
            insp = self._need_inspector()

            def new_pid() -> int | None:
                fresh = [p for p in insp.pids(self.name) if p not in self._others]
                if len(fresh) > 1:
                    raise AssertionError(f"several new {self.name} processes: {fresh}")
                return fresh[0] if fresh else None

            self._win_pid = wait_until(new_pid, timeout=timeout,
                                       what=f"the {self.name} process to start")
        return self._win_pid

    def exited(self) -> bool:
        return self.proc.poll() is not None

    def loader_bits(self) -> int:
        """32 or 64: the ELF class of the Wine loader that runs the program.

        That is the one Unix process with the executable mapped, which need
        not be the process started here: a 64-bit loader hands a 32-bit
        program to a process of Wine's 32-bit loader. The mapping is found by
        the file's device and inode: a Wine in another root file system
        (scripts/test-wine10) maps the file under another path.
        """
        path = str(self.exe.resolve())
        st = os.stat(path)
        file_id = (os.major(st.st_dev), os.minor(st.st_dev), st.st_ino)

        def maps_file(line: str) -> bool:
            fields = line.split(maxsplit=5)
            if len(fields) < 6:
                return False
            major, _, minor = fields[3].partition(":")
            return (int(major, 16), int(minor, 16), int(fields[4])) == file_id

        hosts = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                with open(entry / "maps", encoding="utf-8", errors="replace") as f:
                    if not any(maps_file(line) for line in f):
                        continue
                with open(entry / "exe", "rb") as f:
                    header = f.read(5)
            except OSError:
                continue  # gone meanwhile, or not ours to read
            hosts.append((entry.name, header))
        if len(hosts) != 1:
            raise AssertionError(f"{len(hosts)} processes have {path} mapped, want one")
        pid, header = hosts[0]
        if header[:4] != b"\x7fELF" or header[4] not in (1, 2):
            raise AssertionError(f"process {pid} running {self.name} is no ELF loader")
        return 32 if header[4] == 1 else 64

    @property
    def returncode(self) -> int | None:
        return self.proc.poll()

    def wait_exit(self, timeout: float = 15) -> int:
        """Waits for the program to end and returns its exit code (mod 256)."""
        timeout *= slowness()
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} still running after {timeout:g} s") from None

    def kill(self, timeout: float = 10) -> None:
        """Ends the program now, and with an inspector checks it is gone.

        Only the program's own pid is signalled: its process group can hold
        the Wine desktop's explorer.exe, which must live on.
        """
        if self.proc.poll() is None:
            try:
                os.kill(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.proc.wait(timeout=timeout * slowness())
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} (pid {self.proc.pid}) survived SIGKILL") from None
        if self.inspector is None:
            return
        insp = self.inspector

        def ours() -> list[int]:
            pids = insp.pids(self.name)
            if self._win_pid is not None:
                return [self._win_pid] if self._win_pid in pids else []
            return [p for p in pids if p not in self._others]

        try:
            wait_until(lambda: not ours(), timeout=3, what=f"{self.name} to go")
        except AssertionError:
            # The Unix process is gone but Wine still lists the Windows one.
            for p in ours():
                subprocess.run([str(WINE_RUN), "taskkill", "/f", "/pid", str(p)],
                               env=wine_env(), capture_output=True, timeout=30 * slowness())
            wait_until(lambda: not ours(), timeout=timeout, what=f"{self.name} to go")

    def __enter__(self) -> App:
        return self

    def __exit__(self, *exc: object) -> None:
        if self.proc.poll() is None:
            self.kill()


# --- X input and screenshots ------------------------------------------------------

def _keysym(char: str) -> int:
    """A character's X keysym: Latin-1 keysyms are the code points, the rest are Unicode keysyms."""
    code = ord(char)
    return code if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF else 0x01000000 | code


def _unbind_key(x11: Any, dpy: int, code: int, per: int) -> None:
    x11.XChangeKeyboardMapping(dpy, code, per, (ctypes.c_ulong * per)(), 1)
    x11.XSync(dpy, 0)


class _XCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),  # ARGB, one per long
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class _XcursorImage(ctypes.Structure):
    _fields_ = [("version", ctypes.c_uint), ("size", ctypes.c_uint),
                ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                ("xhot", ctypes.c_uint), ("yhot", ctypes.c_uint),
                ("delay", ctypes.c_uint), ("pixels", ctypes.POINTER(ctypes.c_uint))]


class _XcursorImages(ctypes.Structure):
    _fields_ = [("nimage", ctypes.c_int),
                ("images", ctypes.POINTER(ctypes.POINTER(_XcursorImage))),
                ("name", ctypes.c_char_p)]


# Windows cursor shapes and the X cursor theme names they can appear under.
CURSOR_NAMES = {
    "arrow": ["left_ptr", "default", "arrow", "top_left_arrow"],
    "wait": ["watch", "wait"],
    "appstarting": ["left_ptr_watch", "progress", "half-busy"],
    "ibeam": ["xterm", "text", "ibeam"],
    "cross": ["cross", "crosshair", "tcross"],
    "hand": ["hand2", "hand1", "pointer", "pointing_hand"],
    "sizeall": ["fleur", "size_all", "move", "all-scroll"],
    "sizewe": ["sb_h_double_arrow", "h_double_arrow", "size_hor", "ew-resize", "col-resize"],
    "sizens": ["sb_v_double_arrow", "v_double_arrow", "size_ver", "ns-resize", "row-resize"],
    "sizenwse": ["size_fdiag", "bd_double_arrow", "nwse-resize", "top_left_corner"],
    "sizenesw": ["size_bdiag", "fd_double_arrow", "nesw-resize", "top_right_corner"],
    "no": ["not-allowed", "crossed_circle", "forbidden", "no-drop"],
}


def _image_key(w: int, h: int, xhot: int, yhot: int, pixels: Any) -> str:
    data = b"".join((pixels[i] & 0xFFFFFFFF).to_bytes(4, "little") for i in range(w * h))
    return f"{w}x{h}@{xhot},{yhot}:" + hashlib.sha1(data).hexdigest()


class X:
    """Real X input and screenshots, in Windows screen coordinates."""

    def __init__(self, dpi_value: int | None = None):
        self.display = display()
        self.dpi = dpi_value or dpi()
        self._origin: tuple[int, int] | None = None
        self._xlib: Any = None
        self._theme_keys: dict[int, dict[str, str]] = {}

    # -- coordinates

    def _run(self, *args: str) -> str:
        return subprocess.run(list(args), check=True, capture_output=True, text=True,
                              env=wine_env()).stdout

    def desktop_window(self) -> tuple[int, int, int, int, int]:
        """(X id, x, y, width, height) of the Wine desktop's X window.

        When several are mapped (one per prefix) the one with this density's
        size wins.
        """
        tree = self._run("xwininfo", "-root", "-children")
        found = []
        for m in re.finditer(r'^\s*(0x[0-9a-f]+) "(.*)":.*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+'
                             r'\+(-?\d+)\+(-?\d+)\s*$', tree, re.M):
            # "Default - Wine desktop" in Wine 8, "Wine Desktop" in Wine 10.
            if m.group(2).lower().endswith("wine desktop"):
                found.append((int(m.group(1), 16), int(m.group(7)), int(m.group(8)),
                              int(m.group(3)), int(m.group(4))))
        if not found:
            raise RuntimeError("no Wine desktop window on " + self.display)
        want = DESKTOP_SIZES.get(self.dpi)
        return next((f for f in found if (f[3], f[4]) == want), found[0])

    def origin(self, refresh: bool = False) -> tuple[int, int]:
        """X root position of Windows screen (0, 0)."""
        if self._origin is None or refresh:
            wait_until(lambda: self._try_desktop(), timeout=15, what="the Wine desktop window")
        assert self._origin is not None
        return self._origin

    def _try_desktop(self) -> bool:
        try:
            _, x, y, _, _ = self.desktop_window()
        except RuntimeError:
            return False
        self._origin = (x, y)
        return True

    def to_x(self, x: int, y: int) -> tuple[int, int]:
        ox, oy = self.origin()
        return x + ox, y + oy

    # -- mouse

    # No "mousemove --sync": it waits for a motion that never comes when the
    # pointer is already there. XTest events stay in order anyway.

    def move(self, x: int, y: int) -> None:
        rx, ry = self.to_x(x, y)
        self._run("xdotool", "mousemove", str(rx), str(ry))

    def click(self, x: int, y: int, button: int = 1, repeat: int = 1) -> None:
        """Moves there, lets Wine see the motion, then clicks."""
        rx, ry = self.to_x(x, y)
        self._run("xdotool", "mousemove", str(rx), str(ry), "sleep", "0.05",
                  "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def double_click(self, x: int, y: int) -> None:
        self.click(x, y, repeat=2)

    def mouse_down(self, button: int = 1) -> None:
        self._run("xdotool", "mousedown", str(button))

    def mouse_up(self, button: int = 1) -> None:
        self._run("xdotool", "mouseup", str(button))

    def drag(self, x1: int, y1: int, x2: int, y2: int, steps: int = 10, button: int = 1) -> None:
        """Press at one point, move there in steps, release."""
        self.move(x1, y1)
        self.mouse_down(button)
        for i in range(1, steps + 1):
            time.sleep(0.02)
            self.move(x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)
        time.sleep(0.05)
        self.mouse_up(button)

    def click_window_center(self, win: Window, button: int = 1) -> None:
        self.click(*center(win), button=button)

    # -- keyboard (goes to the focused Windows window; no need to click first)

    # Between two keys, in milliseconds: longer for a slower program.
    def _key_delay(self) -> str:
        return str(min(int(30 * slowness()), 1000))

    def key(self, *combos: str) -> None:
        """xdotool key names: "ctrl+Tab", "ctrl+F4", "Return", "alt+f"."""
        self._run("xdotool", "key", "--delay", self._key_delay(), *combos)

    def type(self, text: str) -> None:
        """Types text whose characters are all on the keyboard map (see bind_keys)."""
        missing = [c for c in dict.fromkeys(text) if c >= " " and _keysym(c) not in self._keymap()[1]]
        if missing:
            raise ValueError(f"{''.join(missing)!r} not on the keyboard map: "
                             "X.bind_keys() them before the program starts")
        self._run("xdotool", "type", "--delay", self._key_delay(), "--", text)

    def bind_keys(self, text: str) -> None:
        """Puts each character of text that the keyboard map lacks on a spare
        key, for the programs started from now on, until this process ends.
        The first spare key stays free for xdotool."""
        x11, _, _, dpy = self._libs()
        spare, on_map, per = self._keymap()
        wanted = [s for s in dict.fromkeys(_keysym(c) for c in text if c >= " ") if s not in on_map]
        if len(wanted) > len(spare) - 1:
            raise RuntimeError(f"{len(wanted)} characters to bind, {len(spare) - 1} spare keys")
        for sym, code in zip(wanted, spare[1:]):
            x11.XChangeKeyboardMapping(dpy, code, per, (ctypes.c_ulong * per)(*[sym] * per), 1)
            atexit.register(_unbind_key, x11, dpy, code, per)
        x11.XSync(dpy, 0)

    def _keymap(self) -> tuple[list[int], set[int], int]:
        """The spare keys (no keysym), the keysyms on the map, and keysyms per key."""
        x11, _, _, dpy = self._libs()
        low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
        table = x11.XGetKeyboardMapping(dpy, low.value, high.value - low.value + 1, ctypes.byref(per))
        keys = {code: table[(code - low.value) * per.value:(code - low.value + 1) * per.value]
                for code in range(low.value, high.value + 1)}
        x11.XFree(table)
        spare = [code for code, syms in keys.items() if not any(syms)]
        return spare, {sym for syms in keys.values() for sym in syms}, per.value

    # -- the cursor, read from the X server (see the module notes)

    def _libs(self) -> Any:
        if self._xlib is None:
            x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
            xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
            xcursor = ctypes.CDLL(ctypes.util.find_library("Xcursor") or "libXcursor.so.1")
            x11.XOpenDisplay.restype = ctypes.c_void_p
            x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
            x11.XFree.argtypes = [ctypes.c_void_p]
            x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
            x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
            x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                                ctypes.POINTER(ctypes.c_int)]
            x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
            x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XCursorImage)
            xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
            xcursor.XcursorLibraryLoadImages.restype = ctypes.POINTER(_XcursorImages)
            xcursor.XcursorLibraryLoadImages.argtypes = [ctypes.c_char_p, ctypes.c_char_p,
                                                         ctypes.c_int]
            xcursor.XcursorImagesDestroy.argtypes = [ctypes.POINTER(_XcursorImages)]
            xcursor.XcursorGetTheme.restype = ctypes.c_char_p
            xcursor.XcursorGetTheme.argtypes = [ctypes.c_void_p]
            dpy = x11.XOpenDisplay(self.display.encode())
            if not dpy:
                raise RuntimeError(f"cannot open X display {self.display}")
            self._xlib = (x11, xfixes, xcursor, dpy)
        return self._xlib

    def _theme_images(self, size: int) -> dict[str, str]:
        """Image key -> shape, for every frame of the theme's cursors."""
        if size not in self._theme_keys:
            _, _, xcursor, dpy = self._libs()
            theme = xcursor.XcursorGetTheme(dpy)
            keys: dict[str, str] = {}
            for shape, names in CURSOR_NAMES.items():
                for name in names:
                    imgs = xcursor.XcursorLibraryLoadImages(name.encode(), theme, size)
                    if not imgs:
                        continue
                    for i in range(imgs.contents.nimage):
                        im = imgs.contents.images[i].contents
                        keys.setdefault(_image_key(im.width, im.height, im.xhot, im.yhot,
                                                   im.pixels), shape)
                    xcursor.XcursorImagesDestroy(imgs)
            self._theme_keys[size] = keys
        return self._theme_keys[size]

    def cursor(self) -> dict[str, Any]:
        """What the X server shows as the pointer now: {"name", "shape", "by",
        "size", "hotspot", "pos"} with pos in Windows screen coordinates.
        shape is one of CURSOR_NAMES' keys, or "other"; by says whether it
        was recognised by the image or by the cursor's name."""
        x11, xfixes, _, dpy = self._libs()
        ptr = xfixes.XFixesGetCursorImage(dpy)
        if not ptr:
            raise RuntimeError("XFixesGetCursorImage failed")
        im = ptr.contents
        name = (im.name or b"").decode(errors="replace")
        key = _image_key(im.width, im.height, im.xhot, im.yhot, im.pixels)
        ox, oy = self.origin()
        info = {"name": name, "size": (im.width, im.height), "hotspot": (im.xhot, im.yhot),
                "pos": (im.x - ox, im.y - oy)}
        x11.XFree(ptr)
        # By the pixels first: animated cursors come frame by frame, without
        # a name. The name is the fallback for cursors from other themes.
        shape = self._theme_images(max(info["size"])).get(key)
        info["by"] = "image"
        if shape is None:
            shape = next((s for s, names in CURSOR_NAMES.items() if name in names), "other")
            info["by"] = "name" if shape != "other" else None
        info["shape"] = shape
        return info

    # -- screenshots

    def screenshot(self, path: Path | str | None = None,
                   rect: list[int] | tuple[int, int, int, int] | None = None) -> Path:
        """Saves the screen (or a Windows screen rect [l, t, r, b] of it) as
        PNG; a bare file name goes to the artifacts folder."""
        path = Path(path) if path else artifacts_dir() / f"screen-{time.strftime('%H%M%S')}.png"
        if not path.is_absolute() and path.parent == Path("."):
            path = artifacts_dir() / path
        path.parent.mkdir(parents=True, exist_ok=True)
        cmd = ["import", "-display", self.display, "-window", "root"]
        if rect is not None:
            l, t, r, b = rect
            if r <= l or b <= t:
                raise ValueError(f"empty rectangle {rect}")
            xl, xt = self.to_x(l, t)
            cmd += ["-crop", f"{r - l}x{b - t}+{xl}+{xt}", "+repage"]
        self._run(*cmd, str(path))
        return path


def screenshot(path: Path | str | None = None, rect: list[int] | None = None) -> Path:
    return X().screenshot(path, rect)
