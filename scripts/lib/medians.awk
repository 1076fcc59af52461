# Medians over the benchmarks' tagged lines ("round=R label=L key=value ..."), as
# launch_measured in common.sh prints them. Read with the benchmark's own table:
#   awk -v rounds=N -f scripts/lib/medians.awk -f /dev/stdin RESULTS <<'AWK' ... AWK
# Every value is kept by label, key and round; f holds the current line's values.
{ r = ""; label = ""; delete f
  for (i = 1; i <= NF; i++) {
    split($i, kv, "=")
    if (kv[1] == "round") r = kv[2]
    else if (kv[1] == "label") label = kv[2]
    else { f[kv[1]] = kv[2]; keep(label, kv[1], r, kv[2]) } } }
function keep(label, key, r, value) { v[label, key, r, ++cnt[label, key, r]] = value }
function sortv(a, n,   i, j, x) { for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x } }
function median(a, n) { sortv(a, n); return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
# Every value of LABEL/KEY over all rounds; -1 when there is none
function med(label, key,   r, c, n, a) { n = 0
  for (r = 1; r <= rounds; r++) for (c = 1; c <= cnt[label, key, r]; c++) a[++n] = v[label, key, r, c] + 0
  return n ? median(a, n) : -1 }
# The median of KEY (or of the sum of KEY and KEY2) of LABEL in round R; -1 when there is none
function roundmed(label, key, key2, r,   c, n, a) { n = 0
  for (c = 1; c <= cnt[label, key, r]; c++) a[++n] = v[label, key, r, c] + (key2 == "" ? 0 : v[label, key2, r, c])
  return n ? median(a, n) : -1 }
# The median over the rounds of A's median (of KEY, or KEY + KEY2) over B's median of KEY in the round
function ratio(a, b, key, key2,   r, n, q, x, y) { n = 0
  for (r = 1; r <= rounds; r++) { x = roundmed(a, key, key2, r); y = roundmed(b, key, "", r); if (x > 0 && y > 0) q[++n] = x / y }
  return n ? median(q, n) : -1 }
