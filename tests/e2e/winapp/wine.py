"""Where the programs under test run: the Wine prefix of a density, the X
server, the folders the tests read and write, and how slow the machine is.

The environment, which tests/e2e/run sets or passes on: TABDOCK_DPI (96,
144, 192) chooses the Wine prefix and desktop, TABDOCK_WININSPECT the
inspector executable, TABDOCK_ARTIFACTS the folder for logs and screenshots
(build/win64/artifacts by default), DISPLAY the X server (the build tree's
shared Xvfb when unset), TABDOCK_TIMEOUT_SCALE a factor for every time
limit (see slowness()).
"""

from __future__ import annotations

import os
import subprocess
import time
from pathlib import Path
from typing import Any, Callable

ROOT = Path(__file__).resolve().parents[3]
WINE_RUN = ROOT / "scripts" / "wine-run"
COMMON_SH = ROOT / "scripts" / "lib" / "common.sh"


def shell_lib(command: str, *args: str, timeout: float = 60) -> str:
    """Runs a command of the scripts' library (scripts/lib/common.sh) with
    arguments ($1...) and returns what it printed: the scripts hold the
    facts about prefixes and the X server, and the tests ask them rather
    than repeat them."""
    return subprocess.run(["bash", "-c", f'source "{COMMON_SH}"; {command}', "_", *args], check=True,
                          capture_output=True, text=True, timeout=timeout * slowness()).stdout.strip()


def artifacts_dir() -> Path:
    """Where logs and screenshots go; created on first use."""
    d = Path(os.environ.get("TABDOCK_ARTIFACTS") or ROOT / "build" / "win64" / "artifacts")
    d.mkdir(parents=True, exist_ok=True)
    return d


def dpi() -> int:
    return int(os.environ.get("TABDOCK_DPI", "96"))


_desktop_sizes: dict[int, tuple[int, int]] = {}


def desktop_size(dpi_value: int) -> tuple[int, int]:
    """The size of the Wine desktop of a density's prefix (scripts/lib/prefixes.sh)."""
    if dpi_value not in _desktop_sizes:
        width, _, height = shell_lib('desktop_size "$1"', str(dpi_value)).partition("x")
        _desktop_sizes[dpi_value] = (int(width), int(height))
    return _desktop_sizes[dpi_value]


_display: str | None = None


def display() -> str:
    """The X display everything runs on, starting the shared Xvfb if needed.

    Also exported to os.environ, so that wine-run, xdotool and import started
    from this process all use the same server.
    """
    global _display
    if _display is None:
        d = os.environ.get("DISPLAY") or shell_lib("ensure_display")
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


def wait_until(predicate: Callable[[], Any], timeout: float = 15, interval: float = 0.2,
               what: str = "condition") -> Any:
    """Polls predicate until it returns something true, and returns that:
    everything a test waits for happens in another process, in its own time.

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
    # Imported here: the X input module waits with wait_until itself.
    from winapp.xinput import screenshot
    try:
        shot = screenshot(f"timeout-{time.strftime('%H%M%S')}.png")
    except (OSError, subprocess.SubprocessError, RuntimeError):
        return ""
    return f" (the screen then: {shot})"
