"""Reading tabdock's own windows from outside: the tab row (through what it
tells screen readers), docked windows, and pixels of screenshots."""

from __future__ import annotations

import os
import subprocess
from contextlib import ExitStack
from pathlib import Path
from typing import Any

from winapp.inspector import App, Inspector, Window, descendants, walk_acc
from winapp.wine import ROOT, wait_until

WS_CHILD = 0x40000000
WS_CAPTION = 0x00C00000
STATE_UNAVAILABLE = 0x1
STATE_SELECTED = 0x2
STATE_OFFSCREEN = 0x10000
ROLE_PAGETAB = 37
# What the tab row says in English, the language the end-to-end tests run
# in: its own name, an arrow's, the name screen readers hear for the close
# button, which names the page it closes, and the close buttons' tip.
ROW_NAME = "Pages"
SCROLL_RIGHT = "Scroll tabs right"


def close_button(page: str) -> str:
    return "Close " + page


def close_tip(page: str) -> str:
    return close_button(page) + " (Ctrl+F4)"
# At the right of every tab, room for the active tab's close glyph and the
# space around it, in pixels at 96 DPI.
CLOSE_GLYPH_ROOM = 8 + 6 + 14


def tabdock_exe() -> Path:
    return Path(os.environ.get("TABDOCK_EXE") or ROOT / "build" / "win64" / "src" / "tabdock.exe")


def tabdock_bits() -> int:
    """The bitness of the executable under test: 64 here, 32 in the guest."""
    return int(os.environ.get("TABDOCK_EXE_BITS") or 64)


class Tabdock:
    """A test's fixture: tabdock.exe running under Wine, its main window on
    the screen, read by an inspector; ended on leaving the with block.

        with Tabdock() as program:
            program.main()

    Without an inspector of its own it starts one, at the program's density.
    """

    def __init__(self, exe: Path | None = None, inspector: Inspector | None = None,
                 dpi_value: int | None = None):
        self.exe = exe or tabdock_exe()
        self._inspector = inspector
        self.dpi = dpi_value

    def __enter__(self) -> Tabdock:
        with ExitStack() as stack:
            self.insp = self._inspector or stack.enter_context(Inspector(dpi_value=self.dpi))
            self.app = stack.enter_context(App(self.exe, inspector=self.insp, dpi_value=self.dpi))
            self.pid = self.app.win_pid()
            wait_until(self.main, what="the main window")
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc: object) -> None:
        # Killed, not closed: whatever the test left open, the program and
        # its Windows process are gone before the next test starts.
        self.app.kill()
        self._stack.close()

    def main(self) -> Window | None:
        return next((w for w in self.insp.windows(self.pid) if w["text"] == "Form_main" and w["visible"]), None)


def strip_of(main: Window) -> Window:
    strip = next((w for w in descendants(main) if w["class"] == "tabs.TabStrip"), None)
    assert strip is not None, "the main window has no tab row"
    return strip


def tabs(insp: Inspector, main: Window) -> list[dict[str, Any]]:
    """The tabs in order: name, selected, on screen (not scrolled off the
    row), location [x, y, w, h] on screen."""
    root = insp.acc(strip_of(main)["hwnd"])
    return [{"name": node["name"], "selected": bool(node["state"] & STATE_SELECTED),
             "shown": not node["state"] & STATE_OFFSCREEN, "location": node["location"]}
            for node in walk_acc(root) if node.get("role") == ROLE_PAGETAB]


def row_unavailable(insp: Inspector, main: Window) -> list[bool]:
    """For the row and each of its children, whether it says it cannot be used."""
    root = insp.acc(strip_of(main)["hwnd"])
    return [bool(node["state"] & STATE_UNAVAILABLE) for node in walk_acc(root)]


def tab_names(insp: Inspector, main: Window) -> list[str]:
    return [t["name"] for t in tabs(insp, main)]


def active_tab(insp: Inspector, main: Window) -> str | None:
    return next((t["name"] for t in tabs(insp, main) if t["selected"]), None)


def strip_button(insp: Inspector, main: Window, name: str) -> list[int]:
    root = insp.acc(strip_of(main)["hwnd"])
    node = next((n for n in walk_acc(root) if n.get("name") == name), None)
    assert node is not None, f"the tab row has no {name!r}"
    return node["location"]


def docked_windows(main: Window) -> list[Window]:
    """The child windows docked in pages (the forms inside the main window)."""
    return [w for w in descendants(main) if w["class"] == "forms.Form"]


def rgb_pixels(png: Path, rect: tuple[int, int, int, int]) -> bytes:
    """Raw RGB bytes of a rectangle (left, top, width, height) of a screenshot."""
    x, y, w, h = rect
    return subprocess.run(["convert", str(png), "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def count_red(pixels: bytes) -> int:
    return sum(1 for i in range(0, len(pixels) - 2, 3)
               if pixels[i] > 180 and pixels[i + 1] < 80 and pixels[i + 2] < 80)


def ink_width(pixels: bytes, width: int) -> int:
    """How many columns, from the first to the last, hold ink: pixels far from
    the commonest colour, which is the background."""
    colours = [tuple(pixels[i:i + 3]) for i in range(0, len(pixels) - 2, 3)]
    background = max(set(colours), key=colours.count)
    columns = [i % width for i, c in enumerate(colours) if sum(abs(a - b) for a, b in zip(c, background)) > 150]
    return max(columns) - min(columns) + 1 if columns else 0
