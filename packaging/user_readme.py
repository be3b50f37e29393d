#!/usr/bin/env python3
"""Writes the README's part for users, what comes before its first section,
as a plain text file for Windows: no picture (the archive holds none), and
lines ended by CR LF, which every Windows editor shows as lines.

    python3 packaging/user_readme.py README.md README.txt
"""

import re
import sys


def user_part(markdown: str) -> str:
    lines = []
    for line in markdown.splitlines():
        if line.startswith("## "):
            break
        if re.match(r"!\[[^]]*\]\([^)]*\)\s*$", line):
            continue
        lines.append(line)
    text = "\n".join(lines).strip()
    # A dropped picture leaves two blank lines in a row.
    return re.sub(r"\n{3,}", "\n\n", text) + "\n"


def main() -> int:
    source, target = sys.argv[1:3]
    with open(source, encoding="utf-8") as f:
        text = user_part(f.read())
    with open(target, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
