# For the scripts that run tests/e2e outside ctest, under another Wine:
# scripts/test-i686 (in the 32-bit guest) and scripts/test-wine10. Sourced
# after common.sh, not run.

# The unittest names of a suite of tests/e2e/suites ($1), one a line; fails
# on a suite that is not there, or that names nothing.
suite_tests() {
  local names
  names=$(awk -v suite="$1" -F: '$1 == suite { print $2 }' "$TABDOCK_ROOT/tests/e2e/suites")
  [ -n "${names//[[:space:]]/}" ] || { log "tests/e2e/suites has no suite $1"; return 1; }
  printf '%s\n' $names
}

# The counts of a unittest log ($2) as one plain line, for whoever reads the
# end, named by $1 ("i686 end-to-end: 9 passed, 0 failed, 0 skipped"). A test
# counts once however many of its subtests failed: the failures are counted
# by the tests their reports name. A class's or module's set-up or clean-up
# that failed is no test ("Ran" does not count it): it is told apart.
summarise_tests() {
  local ran failed fixtures skipped
  ran=$(sed -n 's/^Ran \([0-9]*\) tests\{0,1\} in .*/\1/p' "$2" | tail -n 1)
  [ -n "$ran" ] || return 0
  failed=$(sed -n 's/^\(FAIL\|ERROR\): \(test[^ ]*\) (\([^)]*\)).*/\3/p' "$2" | sort -u | wc -l)
  fixtures=$(grep -cE '^(FAIL|ERROR): (setUpClass|tearDownClass|setUpModule|tearDownModule) ' "$2" || true)
  skipped=$(($(grep -E '^(OK|FAILED)' "$2" | tail -n 1 | sed -n 's/.*skipped=\([0-9]*\).*/\1/p') + 0))
  local line="$1: $((ran - failed - skipped)) passed, $failed failed, $skipped skipped"
  [ "$fixtures" -gt 0 ] && line+=", $fixtures set-up or clean-up failed"
  echo "$line"
}
