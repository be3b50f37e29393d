#!/usr/bin/env python3
"""Check a built tabdock.exe from the outside, by reading its PE image.

Usage:
    python3 tests/exe_check/check_exe.py --bits 32 build/win32/src/tabdock.exe
    python3 tests/exe_check/check_exe.py --bits 64 build/win64/src/tabdock.exe \\
        --expect-layouts TForm_main,TForm_one

Each check prints one line, "PASS  name: detail" or "FAIL  name: reason",
and a last line counts them.  The exit status is 1 if any check failed (2 if
the file cannot be read as a PE image at all).  The file is parsed here
directly, with nothing but the standard library.  What is checked:
  * PE signature, machine (i386 / AMD64) and optional header (PE32 / PE32+)
  * Windows GUI subsystem
  * no link time stamp in the file header, so a rebuild gives the same bytes
  * ASLR and DEP flags (plus high-entropy ASLR on 64-bit, large-address-aware
    on 32-bit) and base relocations kept so ASLR can take effect
  * imports (normal and delay-load) come only from Windows system DLLs,
    so no MinGW runtime DLL has to ship next to the exe
  * the DLLs only screen readers need are not loaded with the program: the
    program loads them when first asked (forms/SystemLibrary.h), and each
    one loaded at start-up costs Wine a dozen round trips to its server
  * manifest (RT_MANIFEST id 1): common controls 6, asInvoker, per-monitor
    v2 DPI awareness, supported OS entries for Windows 7 to 11
  * icon group with 256/48/32/24/16 at 32 bpp, the 256 one stored as PNG
  * version resource with ProductName "tabdock" and a FileVersion
  * with --expect-layouts, the named resources of type LAYOUT are present
"""

import argparse
import struct
import sys
import xml.etree.ElementTree as ET

MACHINES = {32: (0x14C, "i386", 0x10B, "PE32"),
            64: (0x8664, "AMD64", 0x20B, "PE32+")}

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

SYSTEM_DLLS = {
    "kernel32", "user32", "gdi32", "comctl32", "uxtheme", "ole32",
    "oleaut32", "oleacc", "msvcrt", "advapi32", "shell32", "shlwapi",
    "imm32", "dwmapi", "msimg32", "version", "comdlg32", "ucrtbase",
}

# Loaded on demand, never named in the import table.
ON_DEMAND_DLLS = {"oleaut32", "oleacc", "uiautomationcore"}

ICON_SIZES = (256, 48, 32, 24, 16)

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10/11",
}

COMCTL_TOKEN = "6595b64144ccf1df"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PeError(Exception):
    pass


class PeImage:
    """Just enough of a PE reader for the checks below."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature at offset 0x%x" % pe)
        (self.machine, nsections, self.timestamp, _, _, opt_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = self.u16(opt)
        self.subsystem = self.u16(opt + 68)
        self.dll_characteristics = self.u16(opt + 70)
        if self.magic == 0x10B:
            count_at, dirs_at = opt + 92, opt + 96
        elif self.magic == 0x20B:
            count_at, dirs_at = opt + 108, opt + 112
        else:
            raise PeError("unknown optional header magic 0x%x" % self.magic)
        self.dirs = [struct.unpack_from("<II", data, dirs_at + 8 * i)
                     for i in range(min(self.u32(count_at), 16))]
        self.sections = []
        for i in range(nsections):
            at = opt + opt_size + 40 * i
            vsize, vaddr, rawsize, rawptr = struct.unpack_from(
                "<IIII", data, at + 8)
            self.sections.append((vaddr, max(vsize, rawsize), rawptr,
                                  rawsize))

    def u16(self, off):
        return struct.unpack_from("<H", self.data, off)[0]

    def u32(self, off):
        return struct.unpack_from("<I", self.data, off)[0]

    def directory(self, index):
        return self.dirs[index] if index < len(self.dirs) else (0, 0)

    def offset(self, rva):
        for vaddr, span, rawptr, rawsize in self.sections:
            if vaddr <= rva < vaddr + span:
                if rva - vaddr >= rawsize:
                    raise PeError("RVA 0x%x has no file data" % rva)
                return rawptr + rva - vaddr
        raise PeError("RVA 0x%x is outside every section" % rva)

    def cstring(self, rva):
        off = self.offset(rva)
        end = self.data.index(b"\0", off)
        return self.data[off:end].decode("ascii", "replace")

    def bytes_at(self, rva, size):
        off = self.offset(rva)
        if off + size > len(self.data):
            raise PeError("data at RVA 0x%x runs past the end" % rva)
        return self.data[off:off + size]

    def imported_dlls(self, delayed=True):
        """The DLLs of the import table, and with `delayed` those of the
        delay-load table too."""
        names = []
        rva, size = self.directory(1)
        if rva and size:
            at = self.offset(rva)
            while True:
                fields = struct.unpack_from("<IIIII", self.data, at)
                if not any(fields):
                    break
                names.append(self.cstring(fields[3]))
                at += 20
        rva, size = self.directory(13)
        if delayed and rva and size:
            at = self.offset(rva)
            while True:
                fields = struct.unpack_from("<8I", self.data, at)
                if not any(fields):
                    break
                name_rva = fields[1]
                if not fields[0] & 1:
                    # Old-style delay descriptor holding addresses, not RVAs.
                    name_rva -= self.image_base()
                names.append(self.cstring(name_rva))
                at += 32
        return names

    def image_base(self):
        pe = self.u32(0x3C)
        if self.magic == 0x20B:
            return struct.unpack_from("<Q", self.data, pe + 24 + 24)[0]
        return self.u32(pe + 24 + 28)

    def resources(self):
        """{(type, name): {language: bytes}}; string ids are upper case."""
        rva, size = self.directory(2)
        out = {}
        if not rva or not size:
            return out
        base = self.offset(rva)

        def entries(dir_off):
            named, ids = struct.unpack_from("<HH", self.data, dir_off + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from(
                    "<II", self.data, dir_off + 16 + 8 * i)
                if name & 0x80000000:
                    at = base + (name & 0x7FFFFFFF)
                    length = self.u16(at)
                    key = self.data[at + 2:at + 2 + 2 * length].decode(
                        "utf-16-le").upper()
                else:
                    key = name
                yield key, target

        for rtype, t in entries(base):
            if not t & 0x80000000:
                continue
            for name, n in entries(base + (t & 0x7FFFFFFF)):
                if not n & 0x80000000:
                    continue
                for lang, leaf in entries(base + (n & 0x7FFFFFFF)):
                    if leaf & 0x80000000:
                        continue
                    data_rva, data_size = struct.unpack_from(
                        "<II", self.data, base + leaf)
                    out.setdefault((rtype, name), {})[lang] = self.bytes_at(
                        data_rva, data_size)
        return out


class Report:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, name, ok, detail):
        print("%s  %s: %s" % ("PASS" if ok else "FAIL", name, detail))
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok


def first_language(res, key):
    langs = res.get(key)
    return langs[min(langs)] if langs else None


# ---------------------------------------------------------------------------
# Header checks

def check_headers(pe, bits, report):
    machine, mname, magic, mgname = MACHINES[bits]
    report.check("machine", pe.machine == machine,
                 "%s (0x%x)" % (mname, machine) if pe.machine == machine
                 else "0x%x, want %s (0x%x)" % (pe.machine, mname, machine))
    report.check("optional header", pe.magic == magic,
                 mgname if pe.magic == magic
                 else "magic 0x%x, want %s (0x%x)" % (pe.magic, mgname, magic))
    report.check("subsystem", pe.subsystem == 2,
                 "Windows GUI" if pe.subsystem == 2
                 else "%d, want 2 (Windows GUI); link with -mwindows"
                 % pe.subsystem)

    wanted = [(0x40, "DYNAMIC_BASE"), (0x100, "NX_COMPAT")]
    if bits == 64:
        wanted.append((0x20, "HIGH_ENTROPY_VA"))
    missing = [n for bit, n in wanted if not pe.dll_characteristics & bit]
    report.check("dll characteristics", not missing,
                 "0x%04x has %s" % (pe.dll_characteristics,
                                    ", ".join(n for _, n in wanted))
                 if not missing else "0x%04x lacks %s"
                 % (pe.dll_characteristics, ", ".join(missing)))
    if bits == 32:
        ok = bool(pe.characteristics & 0x20)
        report.check("large address aware", ok,
                     "set" if ok else "file header characteristics 0x%04x "
                     "lack LARGE_ADDRESS_AWARE (0x20)" % pe.characteristics)

    # A time stamp would make every build a different file.
    report.check("no time stamp", pe.timestamp == 0,
                 "0: the same source gives the same bytes" if pe.timestamp == 0
                 else "0x%08x; link with --no-insert-timestamp" % pe.timestamp)

    # ASLR only moves an image that still has its base relocations.
    reloc_rva, reloc_size = pe.directory(5)
    stripped = pe.characteristics & 0x1
    ok = bool(reloc_rva and reloc_size) and not stripped
    report.check("relocations", ok,
                 "%d bytes of base relocations" % reloc_size if ok
                 else "relocations stripped, so DYNAMIC_BASE has no effect")


def check_imports(pe, report):
    try:
        dlls = pe.imported_dlls()
    except (PeError, struct.error, ValueError) as e:
        report.check("imports", False, "cannot read import table: %s" % e)
        return
    foreign = []
    for dll in dlls:
        stem = dll.lower()
        if stem.endswith(".dll"):
            stem = stem[:-4]
        if stem not in SYSTEM_DLLS and not stem.startswith("api-ms-win-"):
            foreign.append(dll)
    if not dlls:
        report.check("imports", False, "no imported DLLs found")
    elif foreign:
        report.check("imports", False, "not a Windows system DLL: %s"
                     % ", ".join(sorted(set(foreign), key=str.lower)))
    else:
        report.check("imports", True, ", ".join(
            sorted(set(d.lower() for d in dlls))))


def check_on_demand(pe, report):
    try:
        loaded = {d.lower().removesuffix(".dll") for d in pe.imported_dlls(delayed=False)}
    except (PeError, struct.error, ValueError) as e:
        report.check("loaded on demand", False, "cannot read import table: %s" % e)
        return
    early = sorted(loaded & ON_DEMAND_DLLS)
    report.check("loaded on demand", not early,
                 "imported, so loaded with the program: %s" % ", ".join(early) if early
                 else "none of %s is imported" % ", ".join(sorted(ON_DEMAND_DLLS)))


# ---------------------------------------------------------------------------
# Manifest

def _local(tag):
    return tag.rsplit("}", 1)[-1]


def _find_all(root, name):
    return [e for e in root.iter() if _local(e.tag) == name]


def _attr(elem, name):
    for key, value in elem.attrib.items():
        if _local(key) == name:
            return value
    return None


def manifest_problems(xml_bytes):
    """List what is wrong with an application manifest; empty if nothing."""
    if xml_bytes.startswith(b"\xef\xbb\xbf"):
        xml_bytes = xml_bytes[3:]
    try:
        root = ET.fromstring(xml_bytes)
    except ET.ParseError as e:
        return ["not well-formed XML: %s" % e]
    problems = []

    comctl = [a for dep in _find_all(root, "dependentAssembly")
              for a in _find_all(dep, "assemblyIdentity")
              if (_attr(a, "name") or "").lower()
              == "microsoft.windows.common-controls"]
    if not comctl:
        problems.append("no dependency on Microsoft.Windows.Common-Controls")
    else:
        a = comctl[0]
        if _attr(a, "version") != "6.0.0.0":
            problems.append("Common-Controls version %r, want 6.0.0.0"
                            % _attr(a, "version"))
        token = (_attr(a, "publicKeyToken") or "").lower()
        if token != COMCTL_TOKEN:
            problems.append("Common-Controls publicKeyToken %r, want %s"
                            % (token, COMCTL_TOKEN))

    levels = _find_all(root, "requestedExecutionLevel")
    if not levels:
        problems.append("no requestedExecutionLevel")
    else:
        level, ui = _attr(levels[0], "level"), _attr(levels[0], "uiAccess")
        if level != "asInvoker":
            problems.append("execution level %r, want asInvoker" % level)
        if (ui or "").lower() != "false":
            problems.append("uiAccess %r, want false" % ui)

    awareness = _find_all(root, "dpiAwareness")
    values = [v.strip().lower() for e in awareness
              for v in (e.text or "").split(",")]
    if "permonitorv2" not in values:
        problems.append("dpiAwareness does not list PerMonitorV2 (found %r)"
                        % ", ".join(v for v in values if v))
    aware = _find_all(root, "dpiAware")
    if not aware or not (aware[0].text or "").strip().lower().startswith(
            "true"):
        problems.append("no dpiAware fallback for Windows before 10 1607")

    declared = {(_attr(e, "Id") or "").lower()
                for e in _find_all(root, "supportedOS")}
    missing = [n for guid, n in SUPPORTED_OS.items() if guid not in declared]
    if missing:
        problems.append("supportedOS missing for %s" % ", ".join(missing))
    return problems


def check_manifest(res, report):
    data = res.get((RT_MANIFEST, 1))
    if not data:
        others = [name for t, name in res if t == RT_MANIFEST]
        report.check("manifest", False, "no RT_MANIFEST resource with id 1"
                     + (" (found ids %s)" % others if others else ""))
        return
    problems = manifest_problems(data[min(data)])
    report.check("manifest", not problems, "; ".join(problems) or
                 "common controls 6, asInvoker, PerMonitorV2, Windows 7-11")


# ---------------------------------------------------------------------------
# Icons

def icon_image_problem(image, size):
    """Why an RT_ICON blob is not a 32-bit image of `size` pixels, or None."""
    if size == 256:
        if not image.startswith(PNG_SIGNATURE):
            return "256 px image is not PNG"
        w, h = struct.unpack_from(">II", image, 16)
        depth, colour = image[24], image[25]
        if (w, h) != (256, 256) or (depth, colour) != (8, 6):
            return "256 px PNG is %dx%d, depth %d, colour type %d" % (
                w, h, depth, colour)
        return None
    if len(image) < 40:
        return "%d px image is truncated" % size
    hsize, w, h, _, bpp = struct.unpack_from("<IiiHH", image, 0)
    if hsize != 40 or (w, h, bpp) != (size, 2 * size, 32):
        return "%d px image header says %dx%d (height doubled), %d bpp" % (
            size, w, h, bpp)
    stride = ((size + 31) // 32) * 4
    if len(image) < 40 + 4 * size * size + stride * size:
        return "%d px image is shorter than its pixels and mask" % size
    return None


def check_icon(res, report):
    # The first group in directory order (named ones, then ids ascending)
    # is the one the shell shows for the file.
    groups = [(name, langs) for (t, name), langs in res.items()
              if t == RT_GROUP_ICON]
    if not groups:
        report.check("icon", False, "no RT_GROUP_ICON resource")
        return
    name, langs = groups[0]
    group = langs[min(langs)]
    problems, sizes = [], []
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    if kind != 1 or len(group) < 6 + 14 * count:
        report.check("icon", False, "group %r is malformed" % (name,))
        return
    for i in range(count):
        w, h, _, _, _, bpp, nbytes, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * i)
        size = w or 256
        sizes.append(size)
        if (h or 256) != size:
            problems.append("entry %d is %dx%d" % (i, size, h or 256))
        image = first_language(res, (RT_ICON, icon_id))
        if image is None:
            problems.append("%d px entry names missing RT_ICON %d"
                            % (size, icon_id))
        elif len(image) != nbytes:
            problems.append("%d px entry says %d bytes, RT_ICON %d has %d"
                            % (size, nbytes, icon_id, len(image)))
        elif bpp != 32:
            problems.append("%d px entry is %d bpp" % (size, bpp))
        else:
            why = icon_image_problem(image, size)
            if why:
                problems.append(why)
    if sorted(sizes, reverse=True) != sorted(ICON_SIZES, reverse=True):
        problems.append("sizes %s, want %s" % (
            sizes, list(ICON_SIZES)))
    report.check("icon", not problems, "; ".join(problems) or
                 "group %r: %s px at 32 bpp, 256 as PNG"
                 % (name, "/".join(map(str, sizes))))


# ---------------------------------------------------------------------------
# Version

def _version_node(data, at):
    """Parse one VS_VERSIONINFO-style node; returns (key, value, children)."""
    length, value_len, vtype = struct.unpack_from("<HHH", data, at)
    end = at + length
    pos = at + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    if vtype == 1:
        # Text: value_len counts UTF-16 units, usually with the terminator.
        raw = data[pos:pos + 2 * value_len]
        value = raw.decode("utf-16-le").split("\0", 1)[0]
        pos += 2 * value_len
    else:
        value = data[pos:pos + value_len]
        pos += value_len
    pos = (pos + 3) & ~3
    children = []
    while pos + 6 <= end:
        child_len = struct.unpack_from("<H", data, pos)[0]
        if child_len == 0:
            break
        children.append(_version_node(data, pos))
        pos = (pos + child_len + 3) & ~3
    return key, value, children


def version_strings(data):
    key, fixed, children = _version_node(data, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError("root key is %r" % key)
    strings = {}
    for ckey, _, tables in children:
        if ckey != "StringFileInfo":
            continue
        for _, _, entries in tables:
            for skey, svalue, _ in entries:
                strings.setdefault(skey, svalue)
    return fixed, strings


def check_version(res, report):
    data = first_language(res, (RT_VERSION, 1))
    if data is None:
        found = [k for k in res if k[0] == RT_VERSION]
        data = first_language(res, found[0]) if found else None
    if data is None:
        report.check("version", False, "no RT_VERSION resource")
        return
    try:
        fixed, strings = version_strings(data)
    except (ValueError, struct.error, UnicodeDecodeError) as e:
        report.check("version", False, "malformed version resource: %s" % e)
        return
    problems = []
    if len(fixed) < 4 or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        problems.append("no VS_FIXEDFILEINFO")
    if strings.get("ProductName") != "tabdock":
        problems.append("ProductName %r, want 'tabdock'"
                        % strings.get("ProductName"))
    if not strings.get("FileVersion"):
        problems.append("no FileVersion string")
    report.check("version", not problems, "; ".join(problems) or
                 "ProductName %s, FileVersion %s"
                 % (strings["ProductName"], strings["FileVersion"]))


def check_layouts(res, expected, report):
    present = {name for (t, name) in res if t == "LAYOUT"}
    missing = [n for n in expected if n.upper() not in present]
    report.check("layouts", not missing,
                 "missing %s (present: %s)" % (", ".join(missing), ", ".join(
                     sorted(map(str, present))) or "none") if missing
                 else ", ".join(n.upper() for n in expected))


def main(argv=None):
    ap = argparse.ArgumentParser(
        description="Check a built tabdock executable.",
        epilog="See the top of this file for what each check means.")
    ap.add_argument("--bits", type=int, choices=(32, 64), required=True)
    ap.add_argument("--expect-layouts", default="",
                    help="comma-separated LAYOUT resource names")
    ap.add_argument("exe")
    args = ap.parse_args(argv)

    try:
        with open(args.exe, "rb") as f:
            pe = PeImage(f.read())
    except (OSError, PeError, struct.error) as e:
        print("FAIL  PE image: %s" % e)
        return 2
    report = Report()
    report.check("PE image", True, "PE signature found")
    check_headers(pe, args.bits, report)
    check_imports(pe, report)
    check_on_demand(pe, report)
    try:
        res = pe.resources()
    except (PeError, struct.error, UnicodeDecodeError) as e:
        report.check("resources", False, "cannot read resource tree: %s" % e)
        res = {}
    check_manifest(res, report)
    check_icon(res, report)
    check_version(res, report)
    layouts = [n.strip() for n in args.expect_layouts.split(",") if n.strip()]
    if layouts:
        check_layouts(res, layouts, report)
    print("exe_check: %d passed, %d failed" % (report.passed, report.failed))
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
