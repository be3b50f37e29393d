"""Installing tabdock's MSI under Wine and reading what it left, for the
installer's end-to-end tests.

Everything here works in a prefix of its own (the variant "install" of the
96 DPI prefix, made anew by InstallPrefix), so that what the tests install
and remove never reaches the prefixes the other tests share.

What Wine's msiexec does that is worth knowing (Wine 8):

* Its exit status is the Windows Installer's answer modulo 256 (1603
  arrives as 67, 3010 as 194): msiexec() compares the low bytes.
* A per-user product's entry in the installed-programs list is written
  under HKLM (Wow6432Node for a 32-bit package), not HKCU as Windows writes
  it; the list (`uninstaller --list`) shows entries of both.
* It looks for no program holding the files it replaces or removes: there is
  no files-in-use dialog and no Restart Manager. A file it cannot replace
  (a running executable) is staged beside it and swapped at the next start
  of Wine (PendingFileRenameOperations), and it answers 3010, "restart
  required", as Windows does without the Restart Manager. A file it cannot
  remove on uninstall is left where it is, with no answer but success.
* It does not tell a rebuilt package of an installed version (another
  package code) from the installed one: where Windows answers 1638, Wine
  repairs nothing and answers 0.
"""

from __future__ import annotations

import os
import pwd
import re
import struct
import subprocess
import tempfile
from pathlib import Path
from typing import Any

from winapp.wine import WINE_RUN, display, shell_lib, slowness

VARIANT = "install"

# Windows Installer's answers.
ERROR_SUCCESS = 0
ERROR_INSTALL_FAILURE = 1603
ERROR_SUCCESS_REBOOT_REQUIRED = 3010

UNINSTALL_KEYS = [
    r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall",
    r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
    r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall",
]


def _lib(command: str, *args: str, timeout: float = 300) -> str:
    """Runs a command of the scripts' library on this run's X server: making
    a prefix starts Wine."""
    display()
    return shell_lib(command, *args, timeout=timeout)


class InstallPrefix:
    """The installer tests' own Wine prefix, made anew: nothing installed yet.

    While one is open, os.environ names its variant, so that every Windows
    program this process starts (the inspector and the program included)
    runs in it; close() ends its Wine server and gives the variant back.
    """

    def __init__(self) -> None:
        self.path = Path(_lib('remake_prefix 96 "$1"', VARIANT))
        self._previous = os.environ.get("TABDOCK_PREFIX_VARIANT")
        os.environ["TABDOCK_PREFIX_VARIANT"] = VARIANT
        user = pwd.getpwuid(os.getuid()).pw_name
        self.user_dir = self.path / "drive_c" / "users" / user
        self.start_menu = self.user_dir / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        self._start_server()

    def close(self) -> None:
        self.stop()
        if self._previous is None:
            os.environ.pop("TABDOCK_PREFIX_VARIANT", None)
        else:
            os.environ["TABDOCK_PREFIX_VARIANT"] = self._previous

    def _server(self, option: str) -> None:
        _lib('wine_env "$(prefix_dir 96 "$1")"; "${WINE_ENTER[@]}" "$WINESERVER" "$2" </dev/null >/dev/null 2>&1 || true',
             VARIANT, option, timeout=60)

    def _start_server(self) -> None:
        # A Wine server that stays when its last program ends: each command
        # then starts in a fraction of a second instead of starting Wine's
        # services anew, three seconds and more.
        self._server("-p")

    def stop(self) -> None:
        """Ends every Wine process of the prefix; the server writes the
        registry to disk as it goes."""
        self._server("-k")

    def flush(self) -> None:
        """Puts the registry on disk, ending every Wine process of the prefix."""
        self.stop()
        self._start_server()

    def wine(self, *args: str, timeout: float = 120) -> tuple[int, str]:
        """Runs a Windows program and returns its exit status and output.

        The output goes through a file, not a pipe: the services Wine starts
        with a program inherit its output and outlive it, under the server
        that stays, and a pipe would not end before they do.
        """
        with tempfile.TemporaryFile() as out:
            done = subprocess.run([str(WINE_RUN), *args], env=dict(os.environ, DISPLAY=display()),
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                                  timeout=timeout * slowness())
            out.seek(0)
            return done.returncode, out.read().decode("utf-8", errors="replace")

    def restart_wine(self) -> None:
        """What a restart of Windows is to a prefix: Wine ends, and its next
        start carries out the file moves that waited for it."""
        self.stop()
        self.wine("wineboot", "-r")
        self.flush()

    def unix_path(self, windows_path: str) -> Path:
        drive, _, rest = windows_path.partition(":\\")
        assert drive.upper() == "C", windows_path
        return self.path / "drive_c" / rest.replace("\\", "/")

    def msiexec(self, *args: str) -> int:
        """Runs msiexec quietly and returns its answer's low byte (see above)."""
        return self.wine("msiexec", *args, "/qn")[0]

    def install(self, msi: Path) -> int:
        return self.msiexec("/i", windows_path(msi))

    def uninstall(self, msi: Path) -> int:
        return self.msiexec("/x", windows_path(msi))

    def registry(self, *keys: str) -> dict[str, dict[str, str]]:
        """The keys and every key below them, with their values, read by
        one Wine process. The keys go unquoted (Wine would escape the
        quotes), so they hold no spaces."""
        assert not any(" " in key for key in keys), keys
        _, out = self.wine("cmd", "/c", " & ".join(f"reg query {key} /s" for key in keys))
        return parse_reg_query(out)

    def installed_entries(self) -> list[dict[str, str]]:
        """The installed-programs list's entries named tabdock, each with
        its values, from every place Windows and Wine keep them."""
        return [dict(values, key=key) for key, values in self.registry(*UNINSTALL_KEYS).items()
                if values.get("DisplayName") == "tabdock"]

    def product_icon(self, product_code: str) -> Path | None:
        """Where Windows Installer keeps the icon it shows for a product."""
        packed = pack_guid(product_code)
        key = rf"Software\Microsoft\Installer\Products\{packed}"
        icon = self.registry(rf"HKCU\{key}").get(rf"HKEY_CURRENT_USER\{key}", {})
        return self.unix_path(icon["ProductIcon"]) if "ProductIcon" in icon else None

    def snapshot(self) -> Snapshot:
        self.flush()
        return Snapshot(self.path)


def windows_path(path: Path) -> str:
    """Wine maps the Unix root to drive Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def expected(code: int) -> int:
    """A Windows Installer answer as a Unix exit status shows it."""
    return code & 0xFF


def pack_guid(guid: str) -> str:
    """A GUID as Windows Installer names registry keys after it: each of its
    first three groups reversed, then each byte of the rest with its two
    digits swapped."""
    g = guid.strip("{}").replace("-", "").upper()
    return (g[7::-1] + g[11:7:-1] + g[15:11:-1]
            + "".join(g[i + 1] + g[i] for i in range(16, 32, 2)))


def parse_reg_query(text: str) -> dict[str, dict[str, str]]:
    """reg query /s output as {key: {value name: data}}."""
    keys: dict[str, dict[str, str]] = {}
    current: dict[str, str] | None = None
    for line in text.splitlines():
        if line.startswith("HKEY_"):
            current = keys.setdefault(line.strip(), {})
        elif current is not None and line.startswith("    "):
            fields = re.split(r" {4}", line.strip(), maxsplit=2)
            if len(fields) >= 2:
                current[fields[0]] = fields[2] if len(fields) == 3 else ""
    return keys


def read_shortcut(path: Path) -> dict[str, Any]:
    """What a shell link (.lnk) points at: target, working folder, icon."""
    data = path.read_bytes()
    if data[:4] != b"\x4c\0\0\0":
        raise ValueError(f"{path} is no shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    pos = 0x4C
    if flags & 0x1:  # an item ID list: skipped, the link info says the same
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x2:
        size, header, info_flags, _, base_at = struct.unpack_from("<IIIII", data, pos)
        suffix_at, = struct.unpack_from("<I", data, pos + 24)
        if info_flags & 0x1:
            target = (_cstring(data, pos + base_at) + _cstring(data, pos + suffix_at))
        pos += size
    strings = {}
    unicode = bool(flags & 0x80)
    for bit, name in ((0x4, "description"), (0x8, "relative_path"), (0x10, "working_dir"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, pos)
            pos += 2
            width = 2 if unicode else 1
            raw = data[pos:pos + count * width]
            # Wine counts the terminating null among the characters.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            pos += count * width
    return {"target": target, "icon_index": icon_index, **strings}


def _cstring(data: bytes, at: int) -> str:
    return data[at:data.index(b"\0", at)].decode("latin-1")


class Snapshot:
    """Every file and folder of a prefix's drive C:, and every registry key
    and value, as they are on disk (take it after flush())."""

    def __init__(self, prefix: Path) -> None:
        drive = prefix / "drive_c"
        self.files: set[str] = set()
        for folder, dirs, files in os.walk(drive):
            rel = os.path.relpath(folder, drive)
            self.files.add(rel + "/")
            self.files.update(os.path.join(rel, f) for f in files)
        self.registry: dict[tuple[str, str | None], str] = {}
        for hive in ("user.reg", "system.reg"):
            self.registry.update(_read_registry(prefix / hive, hive))

    def changes_since(self, before: Snapshot) -> list[str]:
        """What is here that was not before, or differs, as readable lines."""
        lines = [f"new file {f}" for f in sorted(self.files - before.files)]
        lines += [f"new registry {k} {n or ''}".rstrip() for k, n in sorted(self.registry.keys() - before.registry.keys(),
                                                                          key=str)]
        lines += [f"changed registry {k} {n}" for (k, n), v in sorted(self.registry.items(), key=str)
                  if (k, n) in before.registry and before.registry[(k, n)] != v]
        return lines


def _read_registry(path: Path, hive: str) -> dict[tuple[str, str | None], str]:
    """A Wine registry file as {(key, value name or None for the key): data}."""
    out: dict[tuple[str, str | None], str] = {}
    key = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            head = re.match(r"^\[(.*)\] \d+", line)
            if head:
                # Wine doubles the backslashes of key names in its files.
                key = f"{hive}:{head.group(1).replace(chr(92) * 2, chr(92))}"
                out[(key, None)] = ""
            elif key and line.startswith(('"', "@")):
                name, _, value = line.partition("=")
                out[(key, name)] = value
    return out
