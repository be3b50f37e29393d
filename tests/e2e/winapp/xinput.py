"""Real X input and screenshots, in Windows screen coordinates: the mouse
and keys through xdotool, the pointer's shape read from the X server, and
the screen through ImageMagick.

    x = X()
    x.click_window_center(ok)
    x.screenshot("dialog.png", main["rect"])
"""

from __future__ import annotations

import atexit
import ctypes
import ctypes.util
import hashlib
import re
import subprocess
import time
from pathlib import Path
from typing import Any

from winapp.inspector import Window, center
from winapp.wine import artifacts_dir, desktop_size, display, dpi, slowness, wait_until, wine_env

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
        want = desktop_size(self.dpi)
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
        """xdotool key names: "ctrl+Tab", "ctrl+F4", "Return", "alt+f".

        Each combination goes down and comes up at once, and the delay comes
        after it. Within one combination xdotool waits the delay after each
        key goes down, and lets the keys go in the order they went down: the
        last key was held for the whole delay after its modifiers came up,
        and where the delay nears the X server's repeat delay (in the slow
        guest) the key repeated, sometimes without its modifiers."""
        seconds = f"{int(self._key_delay()) / 1000:g}"
        commands: list[str] = []
        for combo in combos:
            commands += ["key", "--delay", "0", combo, "sleep", seconds]
        self._run("xdotool", *commands)

    def type(self, text: str) -> None:
        """Types text whose characters are all on the keyboard map (see bind_keys).

        xdotool types a character that is not on the map by binding it to a
        spare key for that one press; a Wine program reads the map when it
        starts, and loses such a character."""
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

    # -- the cursor, read from the X server: Wine's cursor handles are per
    # process, so the inspector cannot name the shape of the program's cursor
    # (docs/wine-notes.md)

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
