"""Driving Windows programs under Wine from Python, for the end-to-end tests.

* wine: where the programs run (the prefix of a density, the X server, the
  artifacts folder), how slow the machine is, and wait_until, which polls:
  everything here is asynchronous.
* inspector: Inspector runs tools/wininspect (a console program built with
  the tests) once and asks it questions over a pipe: window trees, focus,
  the MSAA and UI Automation trees of a window, the cursor, process ids, one
  line of JSON per answer; App starts a Windows program through
  scripts/wine-run and stops it; and helpers that search window trees.
* xinput: X sends real input with xdotool, reads the pointer from the X
  server and takes screenshots with ImageMagick.
* runner: the unittest runner of tests/e2e/run, and `requires`.

What Wine does that shaped them is in docs/wine-notes.md.
"""
