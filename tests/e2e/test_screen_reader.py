"""What a screen reader hears of the tab row, listening from another
process as screen readers listen: MSAA's WinEvents (an out-of-context hook,
under every Wine) and, where the platform has a client (Wine 10), UI
Automation's focus events. A screen reader announces every focus event it
hears: each change a user makes must be heard once, after it has settled,
and only the events the user needs."""

from __future__ import annotations

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from tabdock_ui import strip_of, tabdock_exe  # noqa: E402
from test_tabdock import RunningTabdock  # noqa: E402
from winapp.inspector import find_child  # noqa: E402
from winapp.runner import requires  # noqa: E402
from winapp.wine import inspector_exe, wait_until  # noqa: E402

ROW = "tabs.TabStrip"
OBJID_CLIENT = -4


class RowWithTwoPages(RunningTabdock):
    """The row with two pages open ("导航", "窗口一", "窗口二"), the focus in
    the last one's field, and a WinEvent listener on the page control: the
    row, the pages and the windows docked in them. No tests of its own."""

    def setUp(self) -> None:
        super().setUp()
        self.click_button("Button1")
        self.wait_tabs(["导航", "窗口一"], "窗口一")
        self.click_button("Button2")
        self.wait_tabs(["导航", "窗口一", "窗口二"], "窗口二")
        self.row = strip_of(self.main())
        control = next(w for w in self.main()["children"] if any(c["hwnd"] == self.row["hwnd"] for c in w["children"]))
        self.control = control["hwnd"]
        self.insp.winevents_watch(self.control)
        self.insp.winevents()

    def heard(self, *kinds: str) -> list[tuple[str, str, int]]:
        """The events of these kinds heard since last asked, (kind, window
        class, child): the focus wherever it goes, and what the row tells of
        itself. (Windows and Wine 10 also tell of windows made, destroyed or
        enabled, which are not the row's to tell.)"""
        return [(e["event"], e["class"], e["child"]) for e in self.insp.winevents()
                if e["event"] in kinds and (e["event"] == "focus" or (e["class"] == ROW and e["object"] == OBJID_CLIENT))]

    def focus_on_the_row(self) -> None:
        # Shift+Tab from the page's first field: the row comes before the page.
        self.x.key("shift+Tab")
        wait_until(lambda: self.insp.focus()["focus"] == self.row["hwnd"], what="the focus on the row")
        self.insp.winevents()


@requires(tabdock_exe(), inspector_exe())
class WinEvents(RowWithTwoPages):
    """Through MSAA: a WinEvent hook out of the program's context."""

    def test_an_arrow_key_is_one_focus_event_on_the_tab_it_went_to(self):
        self.focus_on_the_row()
        for key, active, child in [("Left", "窗口一", 2), ("Left", "导航", 1), ("Right", "窗口一", 2)]:
            with self.subTest(key=key, to=active):
                self.x.key(key)
                self.wait_tabs(["导航", "窗口一", "窗口二"], active)
                self.assertEqual(self.heard("focus", "selection"),
                                 [("selection", ROW, child), ("focus", ROW, child)],
                                 "the selection, then one focus event on the new tab; the page under the row "
                                 "never takes the focus on the way")

    def test_f6_is_one_focus_change_in_the_region_it_went_to(self):
        # From the page's field round the regions: the buttons, the row, the
        # field again. On the row, as when Shift+Tab takes the focus there,
        # Windows tells of the row's window and the row of its active tab
        # (窗口二, the third).
        field = find_child(self.window("窗口二"), cls="Edit")["hwnd"]
        # The buttons too, which the focus leaves the page control for.
        button = find_child(self.main(), text="Button2", cls="Button")["hwnd"]
        self.insp.winevents_watch(self.control, button)
        on_the_row = [("focus", ROW, 0), ("focus", ROW, 3)]
        for key, to, heard in [("F6", button, [("focus", "Button", 0)]), ("F6", self.row["hwnd"], on_the_row),
                               ("F6", field, [("focus", "Edit", 0)]), ("shift+F6", self.row["hwnd"], on_the_row)]:
            with self.subTest(key=key, to=to):
                self.x.key(key)
                wait_until(lambda: self.insp.focus()["focus"] == to, what=f"{key} to {to:#x}")
                self.assertEqual(self.heard("focus"), heard)

    def test_a_click_a_close_and_a_dialog_each_tell_what_changed_once(self):
        with self.subTest("a click on a tab whose page has a field: the field takes the focus"):
            self.click_tab("窗口一")
            self.wait_tabs(["导航", "窗口一", "窗口二"], "窗口一")
            # Windows tells of the field's focus as it comes; the row tells
            # of the new tab once the change has settled.
            self.assertEqual(self.heard("focus", "selection"), [("focus", "Edit", 0), ("selection", ROW, 2)])
        with self.subTest("Ctrl+W in the field: the tab goes, the page before comes, its field has the focus"):
            self.click_tab("窗口二")
            self.wait_tabs(["导航", "窗口一", "窗口二"], "窗口二")
            self.insp.winevents()
            self.x.key("ctrl+w")
            self.wait_tabs(["导航", "窗口一"], "窗口一")
            self.assertEqual(self.heard("focus", "selection", "destroy"),
                             [("focus", "Edit", 0), ("destroy", ROW, 3), ("selection", ROW, 2)])
        with self.subTest("a close from the tab's menu: the row takes the focus, on the tab that came"):
            self.click_tab("窗口一", button=3)
            self.x.key("c")
            self.wait_tabs(["导航"], "导航")
            self.assertEqual(self.heard("focus", "selection", "destroy"),
                             [("focus", ROW, 0), ("destroy", ROW, 2), ("selection", ROW, 1), ("focus", ROW, 1)])
        with self.subTest("the input dialog comes and goes: the row says it is disabled, then enabled"):
            self.click_button("Button1")
            self.wait_tabs(["导航", "窗口一"], "窗口一")
            self.insp.winevents()
            self.x.click_window_center(find_child(self.window("窗口一"), text="Button1", cls="Button"))
            dialog = wait_until(lambda: next((w for w in self.insp.windows(self.pid)
                                              if w["text"] == "录入窗口" and w["visible"]), None),
                                what="the input dialog")
            self.assertEqual(self.heard("state"), [("state", ROW, 0)])
            self.x.click_window_center(find_child(dialog, text="取消", cls="Button"))
            wait_until(lambda: self.insp.focus()["focus"] != 0 and not any(
                w["text"] == "录入窗口" and w["visible"] for w in self.insp.windows(self.pid)), what="the dialog gone")
            self.assertEqual(self.heard("state"), [("state", ROW, 0)])


@requires(tabdock_exe(), inspector_exe())
class UiAutomationFocus(RowWithTwoPages):
    """Through a UI Automation client's focus events, where the platform has
    a client. Wine 10's client takes focus handlers (it refuses
    those of properties and structure, which the in-process tests check);
    its events arrive a few hundred milliseconds late."""

    def setUp(self) -> None:
        super().setUp()
        if not self.insp.has_uia_client():
            self.skipTest(f"Wine {self.insp.wine()} has no UI Automation client")
        watching = self.insp.uia_watch(self.row["hwnd"], "automation", "focus")
        if "focus" not in watching["handlers"]:
            self.skipTest(f"the client refuses focus handlers: {watching['refused']}")

    def focus_events(self) -> list[str]:
        return [e.get("name", "") for e in self.insp.uia_events(600) if e["event"] == "focus"]

    def test_an_arrow_key_is_one_focus_event_on_the_tab_it_went_to(self):
        self.focus_on_the_row()
        self.insp.uia_events(600)
        for key, active in [("Left", "窗口一"), ("Left", "导航"), ("Right", "窗口一")]:
            with self.subTest(key=key, to=active):
                self.x.key(key)
                self.wait_tabs(["导航", "窗口一", "窗口二"], active)
                self.assertEqual(self.focus_events(), [active])


if __name__ == "__main__":
    unittest.main()
