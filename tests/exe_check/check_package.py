#!/usr/bin/env python3
"""Check the shipped installer and archive from the outside.

Usage:
    python3 tests/exe_check/check_package.py --version 1.0.0 --upgrade-code GUID \\
        --exe build/win32/src/tabdock.exe --icon resources/icon/tabdock.ico \\
        --msi build/win32/package/tabdock-1.0.0.msi --zip build/win32/package/tabdock-1.0.0-win32.zip

The installer is read with msitools (msiinfo, msidump, msiextract), as
Windows Installer reads it: its summary, its tables and the files in its
cabinet. Each check prints "PASS  name: detail" or "FAIL  name: reason"; a
last line counts them, and the exit status is 1 if any failed. What is checked:
  * per user, without elevation: ALLUSERS is not set, and the summary's word
    count says the package needs no elevated rights (bit 8), the bit Windows
    reads before it would ask for an administrator
  * the version is the one the project gives, and the executable's version
    resource says the same; the product code is the one derived from the
    upgrade code and the version, the upgrade code the fixed one
  * the executable in the cabinet is the built file, installed into
    %LOCALAPPDATA%\\Programs\\tabdock
  * the Start menu shortcut "tabdock" starts it, with the program's icon,
    which is also the installed-programs list's icon
  * upgrades: older versions are found and removed before the files go in,
    and a newer version already installed stops the installation
  * the archive holds one folder with the same executable, README.txt (the
    README's part for users, with Windows line ends) and, when the
    repository has one, the licence
"""

import argparse
import struct
import subprocess
import sys
import tempfile
import uuid
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from check_exe import RT_VERSION, PeError, PeImage, Report, first_language, version_strings  # noqa: E402

# The summary's word count: 2 = compressed files, 8 = no elevation needed.
WORD_COUNT_COMPRESSED = 0x2
WORD_COUNT_NO_ELEVATION = 0x8
# Upgrade table attributes.
UPGRADE_MIGRATE_FEATURES = 0x1
UPGRADE_ONLY_DETECT = 0x2
UPGRADE_MIN_INCLUSIVE = 0x100
UPGRADE_MAX_INCLUSIVE = 0x200


def read_tables(msi, folder):
    """Every table of the package as a list of rows (dicts by column name)."""
    subprocess.run(["msidump", "--directory", folder, msi], check=True, capture_output=True)
    tables = {}
    for idt in Path(folder).glob("*.idt"):
        with open(idt, encoding="utf-8", errors="replace", newline="") as f:
            lines = f.read().split("\r\n")
        columns = lines[0].split("\t")
        tables[idt.stem] = [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]
    return tables


def summary(msi):
    out = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True, text=True).stdout
    fields = {}
    for line in out.splitlines():
        key, _, value = line.partition(": ")
        fields[key.strip()] = value.strip()
    return fields


def exe_version(exe):
    with open(exe, "rb") as f:
        res = PeImage(f.read()).resources()
    fixed, _ = version_strings(first_language(res, (RT_VERSION, 1)))
    ms, ls = struct.unpack_from("<II", fixed, 8)
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def directory_path(tables, directory):
    """The folder a Directory row ends in, as names from the root folder."""
    rows = {r["Directory"]: r for r in tables["Directory"]}
    parts = []
    while directory in rows and rows[directory]["Directory_Parent"]:
        row = rows[directory]
        name = row["DefaultDir"].split(":")[-1].split("|")[-1]
        parts.append(directory if name == "." else name)
        directory = row["Directory_Parent"]
    return "\\".join(reversed(parts))


def check_scope(tables, info, report):
    props = {r["Property"]: r["Value"] for r in tables["Property"]}
    words = int(info.get("Source", "0").split()[0])
    report.check("per user", "ProductCode" in props and "ALLUSERS" not in props,
                 "ALLUSERS %r" % props.get("ALLUSERS"))
    report.check("no elevation", words & WORD_COUNT_NO_ELEVATION and words & WORD_COUNT_COMPRESSED,
                 "word count %d (8: no elevation, 2: compressed)" % words)


def check_identity(tables, args, report):
    props = {r["Property"]: r["Value"] for r in tables["Property"]}
    have = exe_version(args.exe)
    report.check("version", props.get("ProductVersion") == args.version and have == args.version + ".0",
                 "package %s, executable %s, project %s" % (props.get("ProductVersion"), have, args.version))
    code = "{%s}" % args.upgrade_code.upper()
    product = "{%s}" % str(uuid.uuid5(uuid.UUID(args.upgrade_code), "tabdock " + args.version)).upper()
    report.check("codes", props.get("UpgradeCode") == code and props.get("ProductCode") == product,
                 "upgrade code %s, product code %s" % (props.get("UpgradeCode"), props.get("ProductCode")))
    report.check("names", (props.get("ProductName"), props.get("Manufacturer")) == ("tabdock", "tabdock"),
                 "name %r, publisher %r" % (props.get("ProductName"), props.get("Manufacturer")))


def check_program(tables, msi, args, report, work):
    files = tables["File"]
    components = {r["Component"]: r for r in tables["Component"]}
    exe = next((f for f in files if f["FileName"].split("|")[-1] == "tabdock.exe"), None)
    if not report.check("one file", len(files) == 1 and exe is not None,
                        ", ".join(f["FileName"] for f in files)):
        return
    folder = directory_path(tables, components[exe["Component_"]]["Directory_"])
    report.check("install folder", folder == "LocalAppDataFolder\\Programs\\tabdock", folder)
    out = Path(work) / "extracted"
    subprocess.run(["msiextract", "--directory", str(out), msi], check=True, capture_output=True)
    extracted = [p for p in out.rglob("tabdock.exe")]
    same = len(extracted) == 1 and extracted[0].read_bytes() == Path(args.exe).read_bytes()
    report.check("executable", same, "the cabinet's tabdock.exe is %sthe built file"
                 % ("" if same else "NOT "))


def check_shortcut_and_icon(tables, args, report):
    props = {r["Property"]: r["Value"] for r in tables["Property"]}
    icon = props.get("ARPPRODUCTICON")
    # The Icon table keeps each icon's bytes in a stream named after its row.
    data = subprocess.run(["msiinfo", "extract", args.msi, "Icon.%s" % icon],
                          capture_output=True).stdout if icon else b""
    same = data == Path(args.icon).read_bytes()
    report.check("list icon", same, "ARPPRODUCTICON %r is %sthe program's icon" % (icon, "" if same else "NOT "))
    shortcuts = tables.get("Shortcut", [])
    want = [("ProgramMenuFolder", "tabdock", "[INSTALLDIR]tabdock.exe", icon)]
    have = [(s["Directory_"], s["Name"], s["Target"], s["Icon_"]) for s in shortcuts]
    report.check("start menu", have == want, "shortcuts %s" % have)


def check_upgrades(tables, args, report):
    code = "{%s}" % args.upgrade_code.upper()
    rows = [(r["UpgradeCode"], r["VersionMin"], r["VersionMax"], int(r["Attributes"]), r["ActionProperty"])
            for r in tables.get("Upgrade", [])]
    older = [r for r in rows if r[0] == code and not r[1] and r[2] == args.version
             and not r[3] & (UPGRADE_ONLY_DETECT | UPGRADE_MAX_INCLUSIVE)]
    newer = [r for r in rows if r[0] == code and r[1] == args.version and not r[2]
             and r[3] & UPGRADE_ONLY_DETECT and not r[3] & UPGRADE_MIN_INCLUSIVE]
    conditions = [r["Condition"] for r in tables.get("LaunchCondition", [])]
    blocks = bool(newer) and ("NOT " + newer[0][4]) in conditions
    sequence = {r["Action"]: int(r["Sequence"]) for r in tables["InstallExecuteSequence"]}
    removes_first = sequence.get("RemoveExistingProducts", 10**6) < sequence.get("InstallFiles", 0)
    report.check("upgrade", len(older) == 1 and blocks and removes_first,
                 "older versions removed first: %s; a newer one stops it: %s (rows %s)"
                 % (bool(older) and removes_first, blocks, rows))


def check_zip(args, report):
    folder = "tabdock-%s/" % args.version
    with zipfile.ZipFile(args.zip) as z:
        names = sorted(z.namelist())
        want = sorted(folder + n for n in ["README.txt", "tabdock.exe"]
                      + (["LICENSE.txt"] if (Path(args.source) / "LICENSE").is_file() else []))
        if not report.check("archive", names == want, ", ".join(names)):
            return
        same = z.read(folder + "tabdock.exe") == Path(args.exe).read_bytes()
        report.check("archive executable", same, "is %sthe built file" % ("" if same else "NOT "))
        readme = z.read(folder + "README.txt").decode("utf-8")
    lines = readme.split("\r\n")
    report.check("archive README", lines[0] == "# tabdock" and "\n" not in readme.replace("\r\n", "")
                 and not any(line.startswith(("## ", "![")) for line in lines),
                 "%d lines, from %r, the users' part with CR LF line ends" % (len(lines), lines[0][:40]))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Check the shipped installer and archive.")
    for name in ("version", "upgrade-code", "exe", "icon", "msi", "zip"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--source", default=str(Path(__file__).resolve().parents[2]))
    args = ap.parse_args(argv)
    report = Report()
    with tempfile.TemporaryDirectory() as work:
        try:
            tables = read_tables(args.msi, work)
            info = summary(args.msi)
        except (OSError, subprocess.CalledProcessError) as e:
            print("FAIL  package: cannot read %s: %s" % (args.msi, e))
            return 2
        try:
            check_scope(tables, info, report)
            check_identity(tables, args, report)
            check_program(tables, args.msi, args, report, work)
            check_shortcut_and_icon(tables, args, report)
            check_upgrades(tables, args, report)
        except (KeyError, ValueError, PeError, struct.error) as e:
            report.check("package tables", False, "%s: %s" % (type(e).__name__, e))
    check_zip(args, report)
    print("package_check: %d passed, %d failed" % (report.passed, report.failed))
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
