"""tabdock installed as a Windows user installs it: the MSI run silently by
Wine's msiexec, in a prefix of its own (installer.py).

InstalledTypicalEvent installs the package, starts the program through where
its Start menu shortcut points, and runs the typical event against it; the
32-bit guest runs it against the shipped package. Installer goes through the
package's life (install, the same version again, a newer one over it, an
older one refused, uninstall) and through the installer meeting a running
copy, and checks what is on disk and in the registry after each step.

Environment: TABDOCK_MSI, the package under test (it installs
TABDOCK_EXE); for Installer also TABDOCK_MSI_NEXT, a package of the next
version (TABDOCK_VERSION_NEXT) that installs TABDOCK_EXE_NEXT, another
file, and TABDOCK_VERSION.
"""

from __future__ import annotations

import hashlib
import os
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import test_tabdock  # noqa: E402
from installer import (ERROR_INSTALL_FAILURE, ERROR_SUCCESS, ERROR_SUCCESS_REBOOT_REQUIRED,  # noqa: E402
                       InstallPrefix, Snapshot, expected, read_shortcut)
from tabdock_ui import Tabdock, tabdock_exe  # noqa: E402
from winapp.inspector import App, Inspector  # noqa: E402
from winapp.runner import requires  # noqa: E402
from winapp.wine import ROOT, inspector_exe  # noqa: E402

WM_CLOSE = 0x0010
SHORTCUT = "tabdock.lnk"


def env_path(name: str, default: Path) -> Path:
    return Path(os.environ.get(name) or default)


def package() -> Path:
    return env_path("TABDOCK_MSI", ROOT / "build" / "win64" / "tests" / "e2e" / "tabdock-current.msi")


def next_package() -> Path:
    return env_path("TABDOCK_MSI_NEXT", ROOT / "build" / "win64" / "tests" / "e2e" / "tabdock-next.msi")


def next_exe() -> Path:
    return env_path("TABDOCK_EXE_NEXT", ROOT / "build" / "win64" / "tests" / "e2e" / "tabdock-next.exe")


# What Windows Installer keeps of its own after the last product is gone
# (empty folders and keys), its record of where a package came from, and what
# Wine writes of the display at every start: the rest of what changes is ours.
INSTALLERS_OWN = [
    r"new file windows/Installer/",
    r"new file users/[^/]+/AppData/Roaming/Microsoft/Installer/",
    r"new registry \w+\.reg:Software\\Microsoft\\Installer\\(Features|Products|UpgradeCodes)",
    r"(new|changed) registry \w+\.reg:Software\\Microsoft\\Installer\\Products\\\w+\\SourceList\b.*",
    r"new registry \w+\.reg:Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\"
    r"(UpgradeCodes|UserData\\[^\\]+\\(Components|Products))",
    r"new registry \w+\.reg:Software\\(Wow6432Node\\)?Microsoft\\Windows\\CurrentVersion\\Uninstall",
    r"(new|changed) registry system\.reg:System\\CurrentControlSet\\"
    r"(Control\\Class\\\{4D36E968-E325-11CE-BFC1-08002BE10318\}|Enum\\DISPLAY)\\.*",
]


def digest(path: Path) -> str:
    """A file's SHA-256, which a failed comparison prints instead of megabytes."""
    return hashlib.sha256(path.read_bytes()).hexdigest()


def left_behind(after: Snapshot, before: Snapshot) -> list[str]:
    return [line for line in after.changes_since(before)
            if not any(re.fullmatch(pattern, line) for pattern in INSTALLERS_OWN)]


@requires(package(), tabdock_exe(), inspector_exe())
class InstalledTypicalEvent(test_tabdock.TypicalEvent):
    """The typical event, against the program where the installer put it."""

    @classmethod
    def setUpClass(cls) -> None:
        super().setUpClass()
        cls.prefix = InstallPrefix()
        cls.addClassCleanup(cls.prefix.close)
        code = cls.prefix.install(package())
        if code != expected(ERROR_SUCCESS):
            raise AssertionError(f"msiexec /i answered {code}")
        cls.addClassCleanup(cls.uninstall)
        link = read_shortcut(cls.prefix.start_menu / SHORTCUT)
        cls.installed = cls.prefix.unix_path(link["target"])

    @classmethod
    def uninstall(cls) -> None:
        code = cls.prefix.uninstall(package())
        if code != expected(ERROR_SUCCESS) or cls.installed.exists():
            raise AssertionError(f"msiexec /x answered {code}; {cls.installed} exists: {cls.installed.exists()}")

    def program_exe(self) -> Path:
        self.assertEqual(digest(self.installed), digest(tabdock_exe()), "the installed file is the program")
        return self.installed


@requires(package(), next_package(), next_exe(), tabdock_exe(), inspector_exe())
class Installer(unittest.TestCase):
    def setUp(self) -> None:
        self.prefix = InstallPrefix()
        self.addCleanup(self.prefix.close)
        self.version = os.environ.get("TABDOCK_VERSION", "")
        self.next_version = os.environ.get("TABDOCK_VERSION_NEXT", "")

    def installed_exe(self) -> Path:
        return self.prefix.user_dir / "AppData/Local/Programs/tabdock/tabdock.exe"

    def check_installed(self, version: str, exe: Path) -> None:
        """One entry in the installed-programs list, for this version, and
        the program and its shortcut in place."""
        entries = self.prefix.installed_entries()
        self.assertEqual([(e["DisplayVersion"], e["Publisher"]) for e in entries], [(version, "tabdock")],
                         "one entry, with the version and the publisher")
        self.assertEqual(digest(self.installed_exe()), digest(exe), "the installed program")
        link = read_shortcut(self.prefix.start_menu / SHORTCUT)
        self.assertEqual(self.prefix.unix_path(link["target"]), self.installed_exe())
        self.assertEqual(self.prefix.unix_path(link["working_dir"]), self.installed_exe().parent)
        # The shortcut and the list show the program's icon.
        icon = digest(ROOT / "resources" / "icon" / "tabdock.ico")
        self.assertEqual(digest(self.prefix.unix_path(link["icon"])), icon)
        product_code = entries[0]["key"].rsplit("\\", 1)[-1]
        list_icon = self.prefix.product_icon(product_code)
        self.assertIsNotNone(list_icon, "the entry has an icon")
        self.assertEqual(digest(list_icon), icon)

    def test_install_upgrade_and_uninstall(self):
        before = self.prefix.snapshot()
        self.assertEqual(self.prefix.install(package()), expected(ERROR_SUCCESS))
        self.check_installed(self.version, tabdock_exe())
        # Per user: everything went into the user's own folders, nothing into
        # Program Files or the system's.
        installed = self.prefix.snapshot()
        new_files = [f for f in installed.changes_since(before) if f.startswith("new file ")]
        self.assertEqual([f for f in new_files if not re.match(r"new file (users/|windows/Installer/)", f)], [])

        with self.subTest("the same version again changes nothing"):
            self.assertEqual(self.prefix.install(package()), expected(ERROR_SUCCESS))
            self.assertEqual(left_behind(self.prefix.snapshot(), installed), [])
            self.check_installed(self.version, tabdock_exe())

        with self.subTest("a newer version replaces it in place"):
            self.assertEqual(self.prefix.install(next_package()), expected(ERROR_SUCCESS))
            self.check_installed(self.next_version, next_exe())

        with self.subTest("an older version is refused and changes nothing"):
            newer = self.prefix.snapshot()
            self.assertEqual(self.prefix.install(package()), expected(ERROR_INSTALL_FAILURE))
            self.assertEqual(left_behind(self.prefix.snapshot(), newer), [])
            self.check_installed(self.next_version, next_exe())

        with self.subTest("uninstalling leaves nothing behind"):
            self.assertEqual(self.prefix.uninstall(next_package()), expected(ERROR_SUCCESS))
            self.assertEqual(self.prefix.installed_entries(), [])
            self.assertEqual(left_behind(self.prefix.snapshot(), before), [])

    def test_a_running_copy(self):
        self.assertEqual(self.prefix.install(package()), expected(ERROR_SUCCESS))
        exe = self.installed_exe()
        insp = self.enterContext(Inspector())

        def start() -> tuple[App, int]:
            program = self.enterContext(Tabdock(exe, inspector=insp))
            return program.app, program.pid

        def still_running(app: App, pid: int) -> None:
            self.assertFalse(app.exited(), "the program runs on")
            self.assertIsNotNone(insp.wait_window(text="Form_main", pid=pid, visible=True))

        def close(app: App, pid: int) -> None:
            insp.post(insp.wait_window(text="Form_main", pid=pid)["hwnd"], WM_CLOSE)
            self.assertEqual(app.wait_exit(), 0)

        app, pid = start()
        with self.subTest("the same version again, over the running copy"):
            self.assertEqual(self.prefix.install(package()), expected(ERROR_SUCCESS))
            still_running(app, pid)
            self.check_installed(self.version, tabdock_exe())

        with self.subTest("a newer version over the running copy"):
            # The file in use cannot be replaced: the new one waits beside
            # it for the next start of Windows, and the installer says a
            # restart is needed. The list names the new version at once.
            self.assertEqual(self.prefix.install(next_package()), expected(ERROR_SUCCESS_REBOOT_REQUIRED))
            still_running(app, pid)
            self.assertEqual(digest(exe), digest(tabdock_exe()), "the running file stays")
            self.assertEqual([e["DisplayVersion"] for e in self.prefix.installed_entries()], [self.next_version])
            close(app, pid)
            insp.close()
            self.prefix.restart_wine()
            self.check_installed(self.next_version, next_exe())
            self.assertEqual(sorted(p.name for p in exe.parent.iterdir()), ["tabdock.exe"],
                             "nothing staged is left")

        with self.subTest("uninstalling with the program open"):
            app, pid = start()
            self.assertEqual(self.prefix.uninstall(next_package()), expected(ERROR_SUCCESS))
            still_running(app, pid)
            self.assertEqual(self.prefix.installed_entries(), [])
            self.assertFalse((self.prefix.start_menu / SHORTCUT).exists(), "the shortcut is gone")
            # Wine cannot delete the running file and, unlike Windows,
            # neither asks to close the program nor schedules the file's
            # removal: the file stays, unchanged, after the program ends.
            close(app, pid)
            insp.close()
            self.assertEqual(digest(exe), digest(next_exe()))
            # Installing and removing once more takes it away.
            before = self.prefix.snapshot()
            self.assertEqual(self.prefix.install(next_package()), expected(ERROR_SUCCESS))
            self.assertEqual(self.prefix.uninstall(next_package()), expected(ERROR_SUCCESS))
            self.assertFalse(exe.parent.exists(), "the program's folder is gone")
            self.assertEqual(left_behind(self.prefix.snapshot(), before), [])


if __name__ == "__main__":
    unittest.main()
