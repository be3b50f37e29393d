#!/usr/bin/env python3
"""Checks that the pages for readers of the project name only what is there.

Every span in backticks in README.md, scripts/README.md and docs/*.md is
read as one of:

  * a path in the tree (it has a slash, or is a file name with an extension
    the tree uses): that file or folder must exist, a bare file name
    anywhere in the tree;
  * a name of the code (a function, type, constant, variable, class of the
    tests, ctest test): it must occur as a whole word in a source file of
    the tree (a ctest test e2e_NAME as the suite host.NAME of
    tests/e2e/suites);
  * anything else (keys, commands with their options, captions, numbers,
    what the build makes): left alone.

A page that names a function that was renamed, or a file that moved, fails
here, with the page, the line and the name.

    check_names.py [ROOT]
"""

from __future__ import annotations

import re
import subprocess
import sys
from pathlib import Path

PAGES = ["README.md", "scripts/README.md", "docs/*.md"]
# Extensions of the tree's own files; a span ending in one is a file.
SOURCE_EXTENSIONS = {".cpp", ".h", ".py", ".sh", ".md", ".layout", ".rc", ".wxs", ".cmake", ".json", ".txt", ".png",
                     ".manifest", ".ico"}
# What the build makes, named in the pages but never in the tree.
BUILT = {".exe", ".msi", ".zip", ".log", ".dll"}
# Words of the code are looked for in these files.
CODE_EXTENSIONS = {".cpp", ".h", ".py", ".sh", ".cmake", ".rc", ".layout", ".wxs", ".json", ".txt", ""}
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(?:(?:::|\.)[A-Za-z_][A-Za-z0-9_]*)*(?:\(\))?$")


def tracked_files(root: Path) -> list[str]:
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True, text=True, check=True).stdout
        return [line for line in out.splitlines() if (root / line).exists()]
    except (OSError, subprocess.CalledProcessError):
        return [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() and ".git" not in p.parts
                and "build" not in p.parts]


def code_words(root: Path, files: list[str]) -> set[str]:
    words: set[str] = set()
    for name in files:
        path = root / name
        if path.suffix not in CODE_EXTENSIONS or name.endswith(".md"):
            continue
        try:
            words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", path.read_text(encoding="utf-8", errors="replace")))
        except OSError:
            continue
    return words


def spans(text: str) -> list[tuple[int, str]]:
    """Each span in backticks, with its line, outside fenced code blocks."""
    found = []
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        found += [(number, span) for span in re.findall(r"`([^`]+)`", line)]
    return found


def is_identifier(span: str) -> bool:
    # A name of the code has a capital, an underscore or a scope in it: a
    # plain lower-case word in backticks is a command or a package.
    return bool(IDENTIFIER.match(span)) and bool(re.search(r"[A-Z_]|::", span))


def check(root: Path) -> list[str]:
    files = tracked_files(root)
    paths = set(files)
    folders = {str(Path(f).parent) for f in files} | {str(p) for f in files for p in Path(f).parents}
    basenames = {Path(f).name for f in files}
    words = code_words(root, files)
    suites_file = root / "tests" / "e2e" / "suites"
    suites = set(re.findall(r"^host\.([A-Za-z0-9_]+):", suites_file.read_text(), re.M)) if suites_file.exists() else set()
    problems = []
    pages = sorted({p for pattern in PAGES for p in root.glob(pattern)})
    for page in pages:
        for number, span in spans(page.read_text(encoding="utf-8")):
            where = f"{page.relative_to(root)}:{number}: `{span}`"
            for word in span.split():
                word = word.rstrip(".,:;")
                problem = check_span(word, paths, folders, basenames, words, suites)
                if problem:
                    problems.append(f"{where}: {problem}")
    return problems


def check_span(span: str, paths: set[str], folders: set[str], basenames: set[str], words: set[str],
               suites: set[str]) -> str | None:
    if span.startswith(("/", "$", "%", "-", "http")) or "\\" in span or "*" in span or "=" in span or "<" in span:
        return None
    suffix = Path(span).suffix
    if "/" in span:
        first = span.split("/")[0]
        if first in ("build", "") or suffix in BUILT:
            return None
        if first not in {p.split("/")[0] for p in paths}:
            return None  # not a path of the tree (a fraction, a pair of words)
        path = span.rstrip("/")
        return None if path in paths or path in folders else "no such file or folder in the tree"
    if suffix in BUILT or span in ("README.txt",):
        return None
    if suffix in SOURCE_EXTENSIONS and re.match(r"^[A-Za-z0-9_.-]+$", span):
        return None if span in basenames else "no file of that name in the tree"
    if is_identifier(span):
        name = span.removesuffix("()")
        if re.match(r"^e2e_[a-z0-9]+$", name):
            return None if name[4:] in suites else "no such end-to-end suite (tests/e2e/suites)"
        missing = [part for part in re.split(r"::|\.", name) if part not in words]
        return f"{', '.join(missing)} is nowhere in the code" if missing else None
    return None


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    problems = check(root)
    for problem in problems:
        print(problem)
    print(f"check_names: {len(problems)} name(s) the pages give that the tree does not have")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
