"""The end-to-end tests' glue to unittest: the runner that tests/e2e/run
starts, which fails a run that ran nothing, and `requires`, which says what
a test class needs.

    python3 -m winapp.runner test_tabdock.InputDialog ...
"""

from __future__ import annotations

import os
import shutil
import sys
import unittest
from pathlib import Path
from typing import Callable

# The command-line tools the driver runs: input, screenshots, pixels.
TOOLS = ("xdotool", "import", "convert")


class NothingRanFails(unittest.TextTestResult):
    """A run that executes no test fails.

    `python3 -m unittest` of Python 3.11 (Debian 12's) ends with status 0
    when the names it is given select no test: a test class or module
    renamed in tests/e2e/suites, or `scripts/test-i686 --only` with a class
    that has no tests of its own, would pass without testing anything.
    Python 3.12 and later fail such a run by themselves.
    """

    def wasSuccessful(self) -> bool:
        return self.testsRun > 0 and super().wasSuccessful()

    def printErrors(self) -> None:
        super().printErrors()
        if self.testsRun == 0:
            self.stream.writeln("no test ran: the names given select none")


class Runner(unittest.TextTestRunner):
    resultclass = NothingRanFails


def main(names: list[str]) -> None:
    """Runs the tests of these unittest names, each one's name and result on
    a line of its own, and exits with the run's status."""
    unittest.main(module=None, argv=[sys.argv[0], "-v", *names], testRunner=Runner)


def requires(*files: Path) -> Callable[[type], type]:
    """A class decorator for tests that need built executables and the tools.

    Run by hand, without TABDOCK_EXE or TABDOCK_WININSPECT, a missing piece
    skips the class. Under tests/e2e/run, which sets both, it fails every
    test of the class instead: a missing or misnamed executable must not
    pass as a skip.
    """
    def decorate(cls: type) -> type:
        missing = [str(f) for f in files if not Path(f).is_file()]
        missing += [tool for tool in TOOLS if shutil.which(tool) is None]
        if not os.environ.get("DISPLAY") and shutil.which("Xvfb") is None:
            missing.append("Xvfb")
        if not missing:
            return cls
        reason = "missing: " + ", ".join(missing)
        if not (os.environ.get("TABDOCK_EXE") or os.environ.get("TABDOCK_WININSPECT")):
            return unittest.skip(f"{reason} (build the win64 preset first)")(cls)

        def fail(_cls: type) -> None:
            raise AssertionError(reason)

        cls.setUpClass = classmethod(fail)  # type: ignore[attr-defined]
        return cls
    return decorate


if __name__ == "__main__":
    main(sys.argv[1:])
