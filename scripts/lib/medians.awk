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
function med(label, key) { return medof(label, key, rounds) }
# The same over rounds 1 to N
function medof(label, key, n,   r, c, m, a) { m = 0
  for (r = 1; r <= n; r++) for (c = 1; c <= cnt[label, key, r]; c++) a[++m] = v[label, key, r, c] + 0
  return m ? median(a, m) : -1 }
# The median of KEY (or of the sum of KEY and KEY2) of LABEL in round R; -1 when there is none
function roundmed(label, key, key2, r,   c, n, a) { n = 0
  for (c = 1; c <= cnt[label, key, r]; c++) a[++n] = v[label, key, r, c] + (key2 == "" ? 0 : v[label, key2, r, c])
  return n ? median(a, n) : -1 }
# The median over the rounds of A's median (of KEY, or KEY + KEY2) over B's median of KEY in the round
function ratio(a, b, key, key2,   r, n, q, x, y) { n = 0
  for (r = 1; r <= rounds; r++) { x = roundmed(a, key, key2, r); y = roundmed(b, key, "", r); if (x > 0 && y > 0) q[++n] = x / y }
  return n ? median(q, n) : -1 }
# Rounds 1 to N's ratios of A's median of KEY over B's, sorted into Q; their count
function roundratios(a, b, key, n, q,   r, m, x, y) { m = 0
  for (r = 1; r <= n; r++) { x = roundmed(a, key, "", r); y = roundmed(b, key, "", r); if (x > 0 && y > 0) q[++m] = x / y }
  sortv(q, m)
  return m }
# The quantile P (0 to 1) of the N sorted values of A, between the two nearest
function quantile(a, n, p,   h, i) { h = (n - 1) * p + 1; i = int(h)
  return i >= n ? a[n] : a[i] + (h - i) * (a[i + 1] - a[i]) }
# The bounds of a 95 % interval of the median of the N sorted values of A: the
# values of rank j and n + 1 - j, for the largest j whose binomial tail (of n
# coin tosses, fewer than j heads) holds at most 2.5 %
function medianrank(n,   j, p, tail) { p = 0.5 ^ n; tail = p; j = 0
  while (tail <= 0.025) { j++; p = p * (n - j + 1) / j; tail += p }
  return j < 1 ? 1 : j }
function medianlow(a, n) { return a[medianrank(n)] }
function medianhigh(a, n) { return a[n + 1 - medianrank(n)] }
