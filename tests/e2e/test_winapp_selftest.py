"""Checks the end-to-end driver itself, against Wine's own notepad, and that a
run of the end-to-end tests (winapp.runner) that executes no test fails.

Run: python3 -m unittest tests/e2e/test_winapp_selftest.py (after building
the win64 preset, which builds wininspect). About ten seconds.
"""

import json
import struct
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from winapp.inspector import App, Inspector, find_child  # noqa: E402
from winapp.runner import requires  # noqa: E402
from winapp.wine import WINE_RUN, inspector_exe, slowness, wait_until, wine_env  # noqa: E402
from winapp.xinput import X  # noqa: E402


def png_size(path: Path) -> tuple[int, int]:
    data = path.read_bytes()[:24]
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", data[16:24])


@requires(inspector_exe())
class InspectorProtocol(unittest.TestCase):
    def run_inspector(self, args: list[str], stdin: bytes = b"") -> tuple[int, list]:
        done = subprocess.run([str(WINE_RUN), str(inspector_exe()), *args], input=stdin,
                              capture_output=True, env=wine_env(), timeout=60 * slowness())
        return done.returncode, [json.loads(line) for line in done.stdout.decode().splitlines()]

    def test_one_answer_per_line_until_quit_or_end_of_input(self):
        cases = [
            # stdin, the first key of each answer
            (b"pid wininspect\nquit\nwindows\n", ["pids", "ok"]),
            (b"pid wininspect", ["pids"]),           # last line without a newline
            (b"\r\nbogus\r\nwindows 999999\r\n", ["error", "error", "windows"]),
        ]
        for stdin, keys in cases:
            with self.subTest(stdin=stdin):
                rc, answers = self.run_inspector([], stdin)
                self.assertEqual(rc, 0)
                self.assertEqual([next(iter(a)) for a in answers], keys)

    def test_one_shot_exit_status(self):
        for args, rc, key in [(["windows"], 0, "windows"), (["acc", "0"], 1, "error")]:
            with self.subTest(args=args):
                code, answers = self.run_inspector(args)
                self.assertEqual((code, len(answers)), (rc, 1))
                self.assertIn(key, answers[0])

    def test_bad_arguments_are_errors_not_crashes(self):
        with Inspector() as insp:
            for command, message in [("acc 0", "no window"), ("acc zz", "expected a window handle"),
                                     ("windows x", "bad process id"), ("pid", "expected"),
                                     ("focus now", "unknown command"), ("cursor 1", "unknown command")]:
                with self.subTest(command=command):
                    self.assertIn(message, insp.query(command)["error"])
            self.assertEqual(len(insp.pids(insp.exe.name)), 1)


class TestRuns(unittest.TestCase):
    def test_a_run_that_executes_no_test_fails(self):
        # RunningTabdock is a base class without tests of its own.
        done = subprocess.run([sys.executable, "-m", "winapp.runner", "test_tabdock.RunningTabdock"],
                              cwd=Path(__file__).resolve().parent, capture_output=True, text=True, timeout=60)
        self.assertIn("Ran 0 tests", done.stderr)
        self.assertNotEqual(done.returncode, 0, done.stderr)


@requires(inspector_exe())
class DrivingNotepad(unittest.TestCase):
    def test_click_type_read_back_screenshot_and_kill(self):
        # Quotes, backslash, tab, CR LF and non-ASCII all survive the trip
        # through xdotool, Wine, WM_GETTEXT and the JSON line.
        text = 'He said "hi"\t\\ ok\nsecond 中文'
        x = X()
        x.bind_keys(text)
        with Inspector() as insp:
            app = App("notepad.exe", inspector=insp)
            with app:
                pid = app.win_pid()
                main = insp.wait_window(cls="Notepad", pid=pid)
                edit = find_child(main, cls="Edit")
                self.assertIsNotNone(edit)
                l, t, r, b = edit["rect"]
                x.click(l + 40, t + 12)
                wait_until(lambda: insp.focus()["focus"] == edit["hwnd"], what="focus in the edit")

                x.type(text)
                want = text.replace("\n", "\r\n")
                wait_until(lambda: insp.window(edit["hwnd"])["text"] == want, timeout=10,
                           what=f"{want!r} in the edit")

                cursor = x.cursor()
                self.assertEqual((cursor["shape"], cursor["by"]), ("ibeam", "image"))
                self.assertEqual(cursor["pos"], (l + 40, t + 12))

                shot = x.screenshot("selftest-notepad.png", edit["rect"])
                self.assertEqual(png_size(shot), (r - l, b - t))

                acc = insp.acc(edit["hwnd"])
                self.assertEqual((acc["role_text"], acc["value"]), ("text", want))
            self.assertNotIn(pid, insp.pids("notepad.exe"))
            self.assertIsNotNone(app.returncode)


if __name__ == "__main__":
    unittest.main()
