"""The real tabdock.exe under Wine, driven with real X mouse and keyboard
input and read from outside: the typical event from opening a page to
closing it, the keys, the middle button, the close rule, and screenshots at
several densities (saved to the artifacts folder)."""

from __future__ import annotations

import shutil
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from tabdock_ui import (CLOSE_GLYPH_ROOM, ROW_NAME, SCROLL_RIGHT, WS_CAPTION, WS_CHILD, Tabdock,  # noqa: E402
                        active_tab, close_button, close_tip, count_red, docked_windows, ink_width, rgb_pixels,
                        row_unavailable, strip_button, strip_of, tab_names, tabdock_bits, tabdock_exe, tabs)
from winapp.inspector import Inspector, center, descendants, find_child, find_top  # noqa: E402
from winapp.runner import requires  # noqa: E402
from winapp.wine import artifacts_dir, dpi, inspector_exe, wait_until  # noqa: E402
from winapp.xinput import X  # noqa: E402


class RunningTabdock(unittest.TestCase):
    """Starts tabdock.exe for each test and reads its main window. No tests of its own."""

    # Characters a test types that the keyboard map may lack.
    typed_characters = ""

    def setUp(self) -> None:
        self.x = X()
        self.x.bind_keys(self.typed_characters)
        self.insp = self.enterContext(Inspector())
        self.start_program()

    def program_exe(self) -> Path:
        return tabdock_exe()

    def start_program(self) -> None:
        self.program = self.enterContext(Tabdock(self.program_exe(), inspector=self.insp))
        self.app, self.pid = self.program.app, self.program.pid

    def main(self):
        return self.program.main()

    def click_button(self, caption: str) -> None:
        self.x.click_window_center(find_child(self.main(), text=caption, cls="Button"))

    def wait_tabs(self, expected: list[str], active: str) -> None:
        wait_until(lambda: tab_names(self.insp, self.main()) == expected and active_tab(self.insp, self.main()) == active,
                   what=f"tabs {expected} with {active} active")

    def window(self, caption: str):
        return next((w for w in docked_windows(self.main()) if w["text"] == caption), None)

    @staticmethod
    def middle_of(location: list[int]) -> tuple[int, int]:
        x, y, w, h = location
        return x + w // 2, y + h // 2

    def click_at(self, location: list[int], button: int = 1) -> None:
        self.x.click(*self.middle_of(location), button=button)

    def click_tab(self, name: str, button: int = 1) -> None:
        self.click_at(next(t for t in tabs(self.insp, self.main()) if t["name"] == name)["location"], button=button)


@requires(tabdock_exe(), inspector_exe())
class TypicalEvent(RunningTabdock):
    def caption_ink_width(self, shot: Path, name: str) -> int:
        """How wide the ink of a tab's caption is in a screenshot of the main window,
        left of where the active tab's close glyph goes."""
        main = self.main()
        tab = next(t for t in tabs(self.insp, main) if t["name"] == name)
        x, y, w, h = tab["location"]
        crop = (x - main["rect"][0] + 2, y - main["rect"][1] + 3, w - 2 - CLOSE_GLYPH_ROOM, h - 5)
        return ink_width(rgb_pixels(shot, crop), crop[2])

    def test_pages_open_switch_and_close_with_real_input(self):
        # The executable under test really runs, in the Wine loader of its bitness.
        self.assertEqual(self.app.loader_bits(), tabdock_bits())

        # Step 1 and 2: Button2 opens window two as a page after the navigation page.
        self.wait_tabs(["导航"], "导航")
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        two = self.window("窗口二")
        self.assertIsNotNone(two)
        self.assertTrue(two["style"] & WS_CHILD)
        self.assertFalse(two["style"] & WS_CAPTION, "a docked window has no title bar")
        edit = find_child(two, cls="Edit")
        wait_until(lambda: self.insp.focus()["focus"] == edit["hwnd"], what="the focus in window two's field")
        self.x.key("End")
        self.x.type(" typed")
        wait_until(lambda: self.insp.window(edit["hwnd"])["text"] == "窗口二 typed", what="the typed text")

        self.click_button("Button1")
        self.click_button("Button3")
        self.wait_tabs(["导航", "窗口二", "窗口一", "窗口三"], "窗口三")
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口二", "窗口一", "窗口三"], "窗口二")
        self.click_button("Button3")
        self.wait_tabs(["导航", "窗口二", "窗口一", "窗口三"], "窗口三")

        # The active tab is drawn red and bold.
        main = self.main()
        shot = self.x.screenshot("main-three-pages.png", main["rect"])
        active = next(t for t in tabs(self.insp, main) if t["selected"])
        x, y, w, h = active["location"]
        left, top = main["rect"][0], main["rect"][1]
        self.assertGreater(count_red(rgb_pixels(shot, (x - left, y - top, w, h))), 20)
        inactive = next(t for t in tabs(self.insp, main) if t["name"] == "窗口一")
        x, y, w, h = inactive["location"]
        self.assertEqual(count_red(rgb_pixels(shot, (x - left, y - top, w, h))), 0)
        bold = self.caption_ink_width(shot, "窗口三")

        # Keys move between pages and wrap.
        for keys, active_name in [("ctrl+Tab", "导航"), ("ctrl+shift+Tab", "窗口三"), ("ctrl+Prior", "窗口一"),
                                  ("ctrl+Next", "窗口三")]:
            self.x.key(keys)
            self.wait_tabs(["导航", "窗口二", "窗口一", "窗口三"], active_name)
            if active_name == "导航":
                shot = self.x.screenshot("main-three-pages-inactive.png", self.main()["rect"])
                regular = self.caption_ink_width(shot, "窗口三")
                self.assertGreater(bold, regular, "the active caption is drawn bold, wider than when inactive")

        # The middle button on a tab in the background closes that tab, and
        # the page on screen stays, with the focus where it was.
        focus = self.insp.focus()["focus"]
        self.click_tab("窗口一", button=2)
        self.wait_tabs(["导航", "窗口二", "窗口三"], "窗口三")
        self.assertEqual(self.insp.focus()["focus"], focus, "the focus stayed")
        # Ctrl+F4 closes the active page; the one before becomes active.
        self.x.key("ctrl+F4")
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        # The middle button on the active tab closes it the same way.
        self.click_button("Button1")
        self.wait_tabs(["导航", "窗口二", "窗口一"], "窗口一")
        self.click_tab("窗口一", button=2)
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        self.assertEqual(self.insp.window(edit["hwnd"])["text"], "窗口二 typed", "the text stayed")

        # The pointer resting on the close button brings up the button's tip.
        self.x.move(*self.middle_of(strip_button(self.insp, self.main(), close_button("窗口二"))))

        def tip() -> str | None:
            shown = find_top(self.insp.windows(self.pid), cls="tooltips_class32", visible=True)
            return shown["text"] if shown else None

        self.assertEqual(wait_until(tip, what="the close button's tip"), close_tip("窗口二"))

        # Step 4: the close button closes window two and the navigation page comes back.
        self.click_at(strip_button(self.insp, self.main(), close_button("窗口二")))
        self.wait_tabs(["导航"], "导航")
        self.assertIsNone(self.window("窗口二"))
        # The navigation page refuses to close. Refused, the click and the
        # keys change nothing there is to wait for; but the program handles
        # input in the order it comes, so once the click on Button2 that
        # follows has opened window two, they have been handled too.
        self.click_at(strip_button(self.insp, self.main(), close_button("导航")))
        self.x.key("ctrl+F4")
        self.click_button("Button2")
        wait_until(lambda: "窗口二" in tab_names(self.insp, self.main()), what="window two opened after the refusals")
        self.assertEqual(tab_names(self.insp, self.main()), ["导航", "窗口二"], "the navigation page stayed")

        # A window opened again starts from its layout.
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        wait_until(lambda: self.window("窗口二") and find_child(self.window("窗口二"), cls="Edit")["text"] == "窗口二",
                   what="window two's default text")

        # Closing the main window ends the program at once, without a question.
        self.x.key("alt+F4")
        self.assertEqual(self.app.wait_exit(timeout=15), 0)


@requires(tabdock_exe(), inspector_exe())
class InputDialog(RunningTabdock):
    typed_characters = "你好，世界"

    def dialog(self):
        return next((w for w in self.insp.windows(self.pid) if w["text"] == "录入窗口" and w["visible"]), None)

    def select_all(self, entry) -> None:
        """Selects the field's text as a user does, with End and Shift+Home.

        Under full emulation the X server now and then hands Wine the Home
        without the Shift held with it, and the caret moves without
        selecting: the keys are pressed again until the field says that all
        of it is selected (EM_GETSEL), as a user who saw nothing selected
        would."""
        em_getsel = 0x00B0

        def selected_all() -> bool:
            text = self.insp.window(entry["hwnd"])["text"]
            selection = self.insp.send(entry["hwnd"], em_getsel)
            return selection & 0xFFFF == 0 and selection >> 16 == len(text.encode("utf-16-le")) // 2

        for _ in range(3):
            self.x.key("End", "shift+Home")
            try:
                wait_until(selected_all, timeout=2, what="the field's text selected")
                return
            except AssertionError:
                continue
        self.fail("End and Shift+Home never selected the field's text")

    def test_editing_a_field_through_the_dialog(self):
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        two = self.window("窗口二")
        field = find_child(two, cls="Edit")
        edit_button = find_child(two, text="Button1", cls="Button")

        def ask(answer_with, typed: str | None = None, keys: tuple[str, ...] = ()) -> None:
            self.x.click_window_center(edit_button)
            dialog = wait_until(self.dialog, what="the input dialog")
            self.assertEqual(dialog["owner"], self.main()["hwnd"], "the dialog belongs to the main window")
            self.assertFalse(self.main()["enabled"], "the main window is disabled while the dialog runs")
            # Screen readers hear that the row behind the dialog cannot be used.
            self.assertTrue(all(row_unavailable(self.insp, self.main())), "the row reads as unavailable")
            entry = find_child(dialog, cls="Edit")
            wait_until(lambda: self.insp.focus()["focus"] == entry["hwnd"], what="the focus in the dialog's field")
            for key in keys:
                self.x.key(key)
            if typed is not None:
                self.select_all(entry)
                if typed:
                    self.x.type(typed)
                else:
                    self.x.key("BackSpace")
                wait_until(lambda: self.insp.window(entry["hwnd"])["text"] == typed, what=f"{typed!r} in the dialog")
                if typed == "hello":
                    self.x.screenshot("input-dialog.png", [0, 0, *self.main()["rect"][2:]])
            self.assertIsNotNone(self.dialog(), "Enter and Esc do not close the dialog")
            answer_with(dialog)
            wait_until(lambda: self.dialog() is None, what="the dialog to close")
            wait_until(lambda: self.main()["enabled"], what="the main window enabled again")

        def press(caption: str):
            return lambda dialog: self.x.click_window_center(find_child(dialog, text=caption, cls="Button"))

        def field_text() -> str:
            return self.insp.window(field["hwnd"])["text"]

        self.assertEqual(field_text(), "窗口二")
        ask(press("确定"), "hello", keys=("Return", "Escape"))
        wait_until(lambda: field_text() == "hello", what="the confirmed text in the field")
        ask(press("确定"), "你好，世界")
        wait_until(lambda: field_text() == "你好，世界", what="the Chinese text in the field")
        ask(press("取消"), "thrown away")
        self.assertEqual(field_text(), "你好，世界", "cancelling keeps the text")
        ask(lambda dialog: self.x.key("alt+F4"), "thrown away too")
        self.assertEqual(field_text(), "你好，世界", "the close box keeps the text")
        ask(press("确定"), "")
        wait_until(lambda: field_text() == "", what="the confirmed empty text")
        self.assertEqual(self.insp.focus()["focus"], edit_button["hwnd"], "the focus is back on the button")

    def test_what_another_program_posts_behind_the_dialog_acts_on_nothing(self):
        """Tools that drive a program from outside click a control by posting
        it mouse messages, or Space, Enter or BM_CLICK. Behind the input
        dialog none of it acts, and the text then confirmed lands in its field."""
        self.click_button("Button1")
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口一", "窗口二"], "窗口二")
        two = self.window("窗口二")
        field = find_child(two, cls="Edit")
        self.x.click_window_center(find_child(two, text="Button1", cls="Button"))
        dialog = wait_until(self.dialog, what="the input dialog")
        entry = find_child(dialog, cls="Edit")
        wait_until(lambda: self.insp.focus()["focus"] == entry["hwnd"], what="the focus in the dialog's field")

        wm_keydown, wm_keyup, wm_lbuttondown, wm_lbuttonup, bm_click = 0x100, 0x101, 0x201, 0x202, 0xF5
        vk_return, vk_space, mk_lbutton = 0x0D, 0x20, 0x1

        def post_click(window, x: int, y: int) -> None:
            self.insp.post(window["hwnd"], wm_lbuttondown, mk_lbutton, (y << 16) | x)
            self.insp.post(window["hwnd"], wm_lbuttonup, 0, (y << 16) | x)

        # The row's close button, where the row's client area has it.
        strip = strip_of(self.main())
        x, y, w, h = strip_button(self.insp, self.main(), close_button("窗口二"))
        origin_x, origin_y = strip["client_origin"]
        behind = [find_child(self.main(), text="Button3", cls="Button"), find_child(two, text="Button1", cls="Button")]
        for button in behind:
            width, height = button["client"]
            post_click(button, width // 2, height // 2)
            for key in (vk_space, vk_return):
                self.insp.post(button["hwnd"], wm_keydown, key, 1)
                self.insp.post(button["hwnd"], wm_keyup, key, 0xC0000001)
            self.insp.post(button["hwnd"], bm_click)
        post_click(strip, x + w // 2 - origin_x, y + h // 2 - origin_y)

        # A message sent after the posted ones is answered once they are handled.
        self.insp.send(entry["hwnd"], 0x000E)  # WM_GETTEXTLENGTH
        dialogs = [w for w in self.insp.windows(self.pid) if w["text"] == "录入窗口" and w["visible"]]
        self.assertEqual(len(dialogs), 1, "no other dialog opened")
        self.assertEqual(tab_names(self.insp, self.main()), ["导航", "窗口一", "窗口二"], "no page opened or closed")
        self.assertFalse(self.main()["enabled"])
        self.assertEqual(self.insp.focus()["focus"], entry["hwnd"], "the focus stays in the dialog's field")

        self.select_all(entry)
        self.x.type("posted nothing")
        wait_until(lambda: self.insp.window(entry["hwnd"])["text"] == "posted nothing", what="the text in the dialog")
        self.x.click_window_center(find_child(dialog, text="确定", cls="Button"))
        wait_until(lambda: self.dialog() is None, what="the dialog to close")
        wait_until(lambda: self.insp.window(field["hwnd"])["text"] == "posted nothing",
                   what="the confirmed text in 窗口二's field")
        self.assertEqual(tab_names(self.insp, self.main()), ["导航", "窗口一", "窗口二"])


@requires(tabdock_exe(), inspector_exe())
class Keyboard(RunningTabdock):
    """The keys of data entry, pressed for real: Ctrl+Backspace and Ctrl+Z in
    a child window's field and in the input dialog's, and F6 and Shift+F6
    round the main window's regions, which stay put behind the dialog."""

    def focus(self) -> int:
        return self.insp.focus()["focus"]

    def text(self, window) -> str:
        return self.insp.window(window["hwnd"])["text"]

    def delete_a_word_and_bring_it_back(self, field, text: str) -> None:
        """Ctrl+Backspace at the end of a field holding `text`, then Ctrl+Z."""
        self.x.key("End", "ctrl+BackSpace")
        word = text.rsplit(" ", 1)[0] + " "
        wait_until(lambda: self.text(field) == word, what=f"{word!r} after Ctrl+Backspace")
        self.x.key("ctrl+z")
        wait_until(lambda: self.text(field) == text, what=f"{text!r} back after Ctrl+Z")

    def test_ctrl_backspace_deletes_a_word_and_f6_goes_round_the_regions(self):
        self.click_button("Button1")
        self.wait_tabs(["导航", "窗口一"], "窗口一")
        one = self.window("窗口一")
        field = find_child(one, cls="Edit")
        wait_until(lambda: self.focus() == field["hwnd"], what="the focus in window one's field")
        self.x.key("End")
        self.x.type(" hello world")
        wait_until(lambda: self.text(field) == "窗口一 hello world", what="the typed text")
        self.delete_a_word_and_bring_it_back(field, "窗口一 hello world")

        # Round the regions both ways: the buttons (on Button1, clicked
        # last), the row, the page (on its field, focused last there).
        main = self.main()
        regions = [find_child(main, text="Button1", cls="Button")["hwnd"], strip_of(main)["hwnd"], field["hwnd"]]
        for key, order in (("F6", regions), ("shift+F6", regions[1::-1] + regions[2:])):
            for window in order:
                self.x.key(key)
                wait_until(lambda: self.focus() == window, what=f"{key} to window {window:#x}")

        # The dialog: Ctrl+Backspace in its field; F6 leaves the focus
        # there, where the text typed next lands. (Ctrl+Z leaves the word
        # it brought back selected.)
        self.x.click_window_center(find_child(one, text="Button1", cls="Button"))
        dialog = wait_until(lambda: next((w for w in self.insp.windows(self.pid)
                                          if w["text"] == "录入窗口" and w["visible"]), None), what="the input dialog")
        entry = find_child(dialog, cls="Edit")
        wait_until(lambda: self.focus() == entry["hwnd"], what="the focus in the dialog's field")
        self.delete_a_word_and_bring_it_back(entry, "窗口一 hello world")
        self.x.key("F6", "shift+F6", "End")
        self.x.type("!")
        wait_until(lambda: self.text(entry) == "窗口一 hello world!", what="the text typed after F6 in the field")
        self.x.click_window_center(find_child(dialog, text="取消", cls="Button"))
        wait_until(lambda: self.focus() == find_child(one, text="Button1", cls="Button")["hwnd"],
                   what="the focus back on the window's button")


# UI Automation's ids, as clients read them.
TAB, TAB_ITEM, BUTTON = 50018, 50019, 50000
ELEMENT_SELECTED, INVOKED = 20012, 20009


@requires(tabdock_exe(), inspector_exe())
class Automation(RunningTabdock):
    """What a UI Automation client in another process reads of the tab row
    and hears from it, the row reached by its own window. A platform
    without such a client (Wine 8) skips these; where there is one (Wine 10)
    a client that cannot be had fails them. Wine 10's client reads the tree,
    properties and events, but calls no pattern, so the program is driven
    with real input."""

    def setUp(self) -> None:
        super().setUp()
        if not self.insp.has_uia_client():
            self.skipTest(f"Wine {self.insp.wine()} has no UI Automation client")

    def row(self) -> dict:
        return self.insp.uia(strip_of(self.main())["hwnd"])

    @staticmethod
    def items(row: dict) -> list[tuple[int, str]]:
        return [(child["control_type"], child["name"]) for child in row["children"]]

    def events(self, expected: list[tuple[int, str]]) -> None:
        """Waits until the events heard so far are these (event, sender's automation id), in order."""
        heard: list[tuple[int, str]] = []

        def all_heard() -> bool:
            heard.extend((e["event"], e["automation_id"]) for e in self.insp.uia_events())
            return heard == expected

        wait_until(all_heard, what=f"the events {expected} (heard {heard})")

    def test_a_client_reads_the_row_and_hears_it_change(self):
        row = self.row()
        self.assertEqual((row["control_type"], row["name"], row["class"]), (TAB, ROW_NAME, "tabs.TabStrip"))
        self.assertEqual(self.items(row), [(TAB_ITEM, "导航"), (BUTTON, close_button("导航"))])
        self.insp.uia_watch(strip_of(self.main())["hwnd"])

        # A page opened and a tab clicked: each selection is heard.
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口二"], "窗口二")
        self.click_button("Button3")
        self.wait_tabs(["导航", "窗口二", "窗口三"], "窗口三")
        self.click_at(next(t for t in tabs(self.insp, self.main()) if t["name"] == "窗口二")["location"])
        self.wait_tabs(["导航", "窗口二", "窗口三"], "窗口二")
        self.events([(ELEMENT_SELECTED, "Form_two"), (ELEMENT_SELECTED, "Form_three"),
                     (ELEMENT_SELECTED, "Form_two")])

        # The client reads what MSAA reads: the same parts in the same places.
        row = self.row()
        self.assertEqual(self.items(row), [(TAB_ITEM, "导航"), (TAB_ITEM, "窗口二"), (TAB_ITEM, "窗口三"),
                                           (BUTTON, close_button("窗口二"))])
        for item, tab in zip(row["children"], tabs(self.insp, self.main())):
            self.assertEqual(item["rect"], tab["location"], f"{tab['name']} is where MSAA says it is")
            self.assertTrue(item["enabled"])
            self.assertFalse(item["offscreen"])
        active = row["children"][1]
        self.assertEqual([(c["control_type"], c["name"]) for c in active["children"]],
                         [(BUTTON, close_button("窗口二"))], "the active tab carries its close button")

        # The close button pressed: the press and the selection that follows.
        self.click_at(strip_button(self.insp, self.main(), close_button("窗口二")))
        self.wait_tabs(["导航", "窗口三"], "导航")
        self.events([(INVOKED, "CloseButton"), (ELEMENT_SELECTED, "TabSheet1")])
        self.assertEqual(self.items(self.row()), [(TAB_ITEM, "导航"), (TAB_ITEM, "窗口三"),
                                                  (BUTTON, close_button("导航"))])

    def test_the_row_reads_as_disabled_behind_the_input_dialog(self):
        self.row()
        self.click_button("Button1")
        self.wait_tabs(["导航", "窗口一"], "窗口一")
        self.x.click_window_center(find_child(self.window("窗口一"), text="Button1", cls="Button"))
        dialog = wait_until(lambda: next((w for w in self.insp.windows(self.pid)
                                          if w["text"] == "录入窗口" and w["visible"]), None),
                            what="the input dialog")
        row = self.row()
        elements = [row, *row["children"], *(c for child in row["children"] for c in child["children"])]
        self.assertEqual([e["enabled"] for e in elements], [False] * len(elements), "nothing in the row is enabled")
        self.x.click_window_center(find_child(dialog, text="取消", cls="Button"))
        wait_until(lambda: self.row()["enabled"], what="the row enabled again")


def scaled(value: int, dpi: int) -> int:
    """A 96-DPI figure at another density, rounded half up as Windows' MulDiv does."""
    return (value * dpi * 2 + 96) // 192


@requires(tabdock_exe(), inspector_exe())
class TabRow(RunningTabdock):
    """The tab row under other settings: a window narrowed by the user, the
    mouse wheel, and colours that another program changes."""

    def shown_tabs(self) -> list[str]:
        return [t["name"] for t in tabs(self.insp, self.main()) if t["shown"]]

    def test_a_narrow_window_keeps_the_active_tab_in_view_and_the_wheel_scrolls_the_row(self):
        for caption in ("Button1", "Button2", "Button3"):
            self.click_button(caption)
        self.wait_tabs(["导航", "窗口一", "窗口二", "窗口三"], "窗口三")
        main = self.main()
        left, top, right, bottom = main["rect"]
        self.insp.place(main["hwnd"], left, top, scaled(300, dpi()), bottom - top)
        wait_until(lambda: len(self.shown_tabs()) < 4, what="the row scrolling in the narrow window")
        # The active tab stays in view, where a screen reader finds it on the row.
        self.assertIn("窗口三", self.shown_tabs())
        row = strip_of(self.main())["rect"]
        x, y, w, h = next(t for t in tabs(self.insp, self.main()) if t["selected"])["location"]
        self.assertTrue(row[0] <= x and x + w <= row[2], f"the active tab {[x, y, w, h]} lies within the row {row}")

        # A notch of the wheel, or of its tilt, over the row scrolls it by a
        # tab; the page stays.
        self.x.move(*self.middle_of([x, y, w, h]))
        first = self.shown_tabs()[0]
        index = ["导航", "窗口一", "窗口二", "窗口三"].index(first)
        self.assertGreater(index, 0, "the row starts scrolled to the end")
        earlier = ["导航", "窗口一", "窗口二", "窗口三"][index - 1]
        for button, want in ((4, earlier), (5, first), (6, earlier), (7, first)):
            self.x.click(*self.middle_of([x, y, w, h]), button=button)
            wait_until(lambda: self.shown_tabs()[0] == want, what=f"{want} first on the row after button {button}")
            self.assertEqual(active_tab(self.insp, self.main()), "窗口三", "the wheel never changes the page")

    def menu_on_screen(self):
        return find_top(self.insp.windows(self.pid), cls="#32768", visible=True)

    def tip_on_screen(self) -> str | None:
        shown = find_top(self.insp.windows(self.pid), cls="tooltips_class32", visible=True)
        return shown["text"] if shown else None

    def test_a_tabs_menu_its_keys_a_held_arrow_and_a_cut_captions_tip(self):
        all_four = ["导航", "窗口一", "窗口二", "窗口三"]
        for caption in ("Button1", "Button2", "Button3"):
            self.click_button(caption)
        self.wait_tabs(all_four, "窗口三")

        # A right click on a tab opens its menu; "Close other pages" closes
        # every page that may close, the one on screen among them, and the
        # tab's own page comes forward.
        self.click_tab("窗口一", button=3)
        wait_until(self.menu_on_screen, what="the tab's menu")
        self.x.key("o")
        self.wait_tabs(["导航", "窗口一"], "窗口一")

        # From the keyboard: Tab to the row, Shift+F10 opens the active tab's
        # menu, and its "Close" closes the page.
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口一", "窗口二"], "窗口二")
        strip = strip_of(self.main())["hwnd"]
        for _ in range(12):
            if self.insp.focus()["focus"] == strip:
                break
            self.x.key("Tab")
        self.assertEqual(self.insp.focus()["focus"], strip, "the row takes the focus from the Tab key")
        self.x.key("shift+F10")
        wait_until(self.menu_on_screen, what="the active tab's menu from Shift+F10")
        self.x.key("c")
        self.wait_tabs(["导航", "窗口一"], "窗口一")

        # A window too narrow for more than a tab: the row scrolls, and an
        # arrow held down scrolls again and again, as a scroll bar's arrow
        # does, to the end of the row.
        self.click_button("Button2")
        self.click_button("Button3")
        self.wait_tabs(all_four, "窗口三")
        main = self.main()
        left, top, right, bottom = main["rect"]
        self.insp.place(main["hwnd"], left, top, scaled(150, dpi()), bottom - top)
        wait_until(lambda: len(self.shown_tabs()) < 3, what="the row scrolling in the narrow window")
        self.x.key("ctrl+1")
        wait_until(lambda: self.shown_tabs()[0] == "导航", what="the row back at its start")
        self.x.move(*self.middle_of(strip_button(self.insp, self.main(), SCROLL_RIGHT)))
        self.x.mouse_down()
        try:
            wait_until(lambda: self.shown_tabs()[0] == "窗口三", what="the held arrow scrolling to the last tab")
        finally:
            self.x.mouse_up()
        self.assertEqual(active_tab(self.insp, self.main()), "导航", "scrolling never changes the page")

        # There, a tab's caption is cut; the pointer on it shows the whole
        # caption in a tip.
        self.x.key("ctrl+9")

        def active_tab_in_row() -> list[int] | None:
            row = strip_of(self.main())["rect"]
            x, y, w, h = next(t for t in tabs(self.insp, self.main()) if t["selected"])["location"]
            return [x, y, w, h] if row[0] <= x and x + w <= row[2] else None

        x, y = self.middle_of(wait_until(active_tab_in_row, what="the active tab in the narrower row"))
        self.x.move(x - 1, y)
        self.x.move(x, y)
        self.assertEqual(wait_until(self.tip_on_screen, what="the cut caption's tip"), "窗口三")

    def test_colours_another_program_sets_reach_the_program(self):
        # Wine tells no running process of colours that another process sets
        # (probed on Wine 8 and 10: no WM_SYSCOLORCHANGE arrives, and
        # GetSysColor goes on answering the old colour), so a program started
        # afterwards is where they show here; the in-process tests change the
        # colours under the running program.
        color_btnface = 15
        face = (20, 180, 40)
        previous = self.insp.set_sys_color(color_btnface, face[0] | face[1] << 8 | face[2] << 16)
        self.addCleanup(self.insp.set_sys_color, color_btnface, previous)
        self.app.kill()
        self.start_program()
        page = next(w for w in descendants(self.main()) if w["class"] == "tabs.TabSheet" and w["visible"])
        px, py = center(page)

        def face_on_screen() -> bool:
            shot = self.x.screenshot("main-new-face.png", self.main()["rect"])
            left, top = self.main()["rect"][:2]
            return tuple(rgb_pixels(shot, (px - left, py - top, 1, 1))) == face

        wait_until(face_on_screen, what="the navigation page in the new face colour")


@requires(tabdock_exe(), inspector_exe())
class Densities(unittest.TestCase):
    def test_the_main_window_scales_with_the_screen(self):
        for density in (96, 144, 192):
            with self.subTest(dpi=density), Tabdock(dpi_value=density) as program:
                insp, main = program.insp, program.main()
                x = X(dpi_value=density)
                for caption in ("Button1", "Button2", "Button3"):
                    x.click_window_center(find_child(main, text=caption, cls="Button"))
                wait_until(lambda: len(tab_names(insp, main)) == 4, what="three pages")
                main = insp.window(main["hwnd"])
                self.assertEqual(main["client"], [scaled(959, density), scaled(602, density)])
                button = find_child(main, text="Button1", cls="Button")
                self.assertEqual(button["rect"][2] - button["rect"][0], scaled(75, density))
                strip = next(w for w in descendants(main) if w["class"] == "tabs.TabStrip")
                self.assertEqual(strip["rect"][3] - strip["rect"][1], scaled(26, density))
                shot = x.screenshot(f"main-{density}dpi.png", main["rect"])
                if density == 96:
                    docs = Path(artifacts_dir()) / "docs-tabdock.png"
                    shutil.copyfile(shot, docs)
                x.key("alt+F4")
                self.assertEqual(program.app.wait_exit(timeout=15), 0)


if __name__ == "__main__":
    unittest.main()
