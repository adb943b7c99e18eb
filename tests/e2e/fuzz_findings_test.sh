#!/usr/bin/env bash
# fuzz_findings_test.sh: what the fuzzers find stays out of the sources: the sanitizer pass sends every
# finding below the build, git ignores a finding left at the top by a fuzzer run by hand, and none is kept.
set -uo pipefail
src=${DRENNIK_SOURCE_DIR:?}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every fuzzer test.sh starts is told where its findings go, and that place is below build-fuzz/.
runs=$(grep -c '"$fuzzer" "$corpus"' "$src/test.sh")
[ "$runs" -ge 1 ] || fail "test.sh starts no fuzzer"
[ "$(grep -A2 '"$fuzzer" "$corpus"' "$src/test.sh" | grep -c -- '-artifact_prefix="$findings/"')" -eq "$runs" ] ||
  fail "a fuzzer in test.sh runs without -artifact_prefix"
grep -q '^ *findings=build-fuzz/findings/' "$src/test.sh" || fail "the findings do not go below build-fuzz/"

if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIPPED: the ignore rules and the kept files: $src is not a git checkout"
else
  # libFuzzer's names for what it finds, as a run from the top would leave them.
  for name in crash-6e0df0c0 leak-1a2b timeout-3c4d oom-5e6f slow-unit-7a8b fuzz-0.log; do
    git -C "$src" check-ignore -q "$name" || fail "git does not ignore $name at the top"
  done
  kept=$(git -C "$src" ls-files | grep -E '(^|/)(crash|leak|timeout|oom|slow-unit)-[0-9a-f]+$')
  [ -z "$kept" ] || fail "fuzzer findings are kept in the sources: $kept"
fi

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
