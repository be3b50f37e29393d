"""Ending tabdock.exe: closing the main window and ending the session, with
pages open and with the input dialog open. Each ends the process with exit
code 0, with no message box and no crash; the end of the session runs the
program's whole end inside the message that tells of it."""

from __future__ import annotations

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from tabdock_ui import Tabdock, docked_windows, tab_names, tabdock_exe  # noqa: E402
from winapp.inspector import find_child  # noqa: E402
from winapp.runner import requires  # noqa: E402
from winapp.wine import inspector_exe, wait_until  # noqa: E402
from winapp.xinput import X  # noqa: E402

WM_CLOSE = 0x0010
WM_QUERYENDSESSION = 0x0011
WM_ENDSESSION = 0x0016

# The windows the system gives every program's thread, which it takes down itself.
SYSTEM_CLASSES = {"IME"}


@requires(tabdock_exe(), inspector_exe())
class Shutdown(unittest.TestCase):
    def run_case(self, program: Tabdock, with_dialog: bool, how: str) -> None:
        insp, app, pid, main = program.insp, program.app, program.pid, program.main
        x = X()
        for caption in ("Button1", "Button2", "Button3"):
            x.click_window_center(find_child(main(), text=caption, cls="Button"))
        wait_until(lambda: len(tab_names(insp, main())) == 4, what="three pages")
        if with_dialog:
            three = next(w for w in docked_windows(main()) if w["text"] == "窗口三")
            x.click_window_center(find_child(three, text="Button1", cls="Button"))
            wait_until(lambda: any(w["text"] == "录入窗口" and w["visible"] for w in insp.windows(pid)),
                       what="the input dialog")

        hwnd = main()["hwnd"]
        if how == "close":
            insp.post(hwnd, WM_CLOSE)
        else:
            self.assertEqual(insp.send(hwnd, WM_QUERYENDSESSION, 0, 0), 1, "the session may end")
            # Windows may end the process as soon as the message returns
            # (Wine never does): the program's own end has run by then.
            answer = insp.send_and_look(hwnd, WM_ENDSESSION, 1, 0)
            left = [w["class"] for w in answer["thread_windows"] if w["class"] not in SYSTEM_CLASSES]
            self.assertEqual(left, [], "every window is destroyed before the message returns")
        code = app.wait_exit(timeout=15)
        self.assertEqual(code, 0)
        self.assertEqual(insp.pids(tabdock_exe().name), [], "the process is gone")

    def test_every_way_of_ending(self):
        for with_dialog in (False, True):
            for how in ("close", "session end"):
                with self.subTest(dialog=with_dialog, how=how), Tabdock() as program:
                    self.run_case(program, with_dialog, how)


if __name__ == "__main__":
    unittest.main()
