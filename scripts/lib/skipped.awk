# The tests that a ctest run skipped, each with why: "NAME: REASON" a line, from
# what ctest printed (its list of the tests that did not run) and the JUnit
# file of the same run (ctest --output-junit FILE, which holds each test's
# output; ctest's own LastTest.log is rewritten by any ctest that a test runs
# in the build), in that order:
#   awk -f scripts/lib/skipped.awk CTEST_OUTPUT JUNIT_FILE
# The reason is what the test said: GoogleTest's message after "FILE:LINE:
# Skipped" (its lines up to GoogleTest's next "[ ... ]"), or the "skipped: ..."
# lines of a browser test file (tests/web/lib/ctest-run.js)
FNR == 1 { file++ }
file == 1 && /^[ \t]+[0-9]+ - .* \(Skipped\)$/ {
  sub(/^[ \t]+[0-9]+ - /, ""); sub(/ \(Skipped\)$/, "")
  order[++count] = $0; skipped[$0] = 1; next }
file == 2 && /^[ \t]*<testcase name="/ {
  name = $0; sub(/^[ \t]*<testcase name="/, "", name); sub(/".*/, "", name)
  name = unescaped(name); output = message = 0; next }
file == 2 && /^[ \t]*<system-out>/ { output = 1; sub(/^[ \t]*<system-out>/, "") }
file == 2 && /<\/system-out>$/ { output = 0; next }
file == 2 && output && name in skipped {
  $0 = unescaped($0)
  if (message && /^\[/) message = 0
  if (message) said(name, $0, " ")
  else if (/^skipped: /) said(name, substr($0, 10), "; ")
  else message = /: Skipped$/ }
function said(name, text, joint,   before) {
  before = name in reason ? reason[name] joint : ""
  reason[name] = before text }
function unescaped(text) {
  gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
  gsub(/&apos;/, "'", text); gsub(/&amp;/, "\\&", text)
  return text }
END { for (i = 1; i <= count; i++) print order[i] ": " (order[i] in reason ? reason[order[i]] : "no reason given") }
