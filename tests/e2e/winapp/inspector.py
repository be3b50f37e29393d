"""Reading and driving Windows programs from outside, in another process:
the inspector (tools/wininspect), the program under test, and the window
trees the inspector reports.

    with Inspector() as insp, App(exe, inspector=insp) as app:
        main = insp.wait_window(text="Form_main", pid=app.win_pid())
        ok = find_child(main, text="OK", cls="Button")

Window trees are the JSON of `wininspect windows`: dicts with hwnd, pid,
class, text, rect [l, t, r, b] in screen pixels, client [w, h],
client_origin [x, y], visible, enabled, style, exstyle, owner, children (and
id, parent on child windows; minimized, maximized, dpi on top-level ones).
text is None when the window did not answer WM_GETTEXT within a second.
"""

from __future__ import annotations

import json
import os
import re
import select
import signal
import subprocess
import sys
import time
from pathlib import Path
from typing import Any, Callable, Iterator

from winapp.wine import WINE_RUN, artifacts_dir, inspector_exe, slowness, wait_until, wine_env

Window = dict[str, Any]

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

    def uia_watch(self, hwnd: int, *kinds: str) -> dict[str, Any]:
        """From now on, hear the events of the window's elements: automation
        events (ElementSelected, Invoked) alone, or the kinds named
        ("automation", "focus", "property", "structure"). The answer says
        which kinds the client took and which it refused.

        Once in several runs, Wine 10's client gave no answer while it
        registered the handlers (cause not found). The registration is tried
        once more, from a new inspector process, and the first failure is
        reported on stderr: a program that no longer answers fails both."""
        command = " ".join(["uia-watch", str(hwnd), *kinds])
        try:
            return self._checked(command)
        except InspectorError as first:
            print(f"uia-watch: {first}; trying once more", file=sys.stderr)
            return self._checked(command)

    def uia_events(self, quiet_ms: int | None = None) -> list[dict[str, Any]]:
        """The UI Automation events heard since the last call, once none has
        come for `quiet_ms` (Wine 10's client hands them over a few hundred
        milliseconds late)."""
        return self._checked("uia-events" + (f" {quiet_ms}" if quiet_ms else ""))["events"]

    def winevents_watch(self, *hwnds: int) -> None:
        """From now on, hear the MSAA events (WinEvents) of these windows and
        of the windows inside them, from outside their process, as screen
        readers hear them."""
        self._checked(" ".join(["winevents-watch", *map(str, hwnds)]))

    def winevents(self, quiet_ms: int | None = None) -> list[dict[str, Any]]:
        """The WinEvents heard since the last call, in order, once none has
        come for `quiet_ms`."""
        return self._checked("winevents" + (f" {quiet_ms}" if quiet_ms else ""))["events"]

    def wine(self) -> str | None:
        """The version of Wine the inspector runs on; None on Windows."""
        return self._checked("wine")["wine"]

    def has_uia_client(self) -> bool:
        """Whether the platform has a UI Automation client: Windows and Wine
        from 9 on have one, Wine 8 none."""
        version = self.wine()
        return version is None or int(version.split(".")[0]) >= 9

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

