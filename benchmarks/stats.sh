# Sourced by the benchmark scripts. stats reads numbers, one a line, and prints "median
# lower-quartile upper-quartile": the values at ranks ceil(n/2), ceil(n/4) and ceil(3n/4) once
# sorted.
stats() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%d %d %d\n", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}
# ratios <a values> <b values>: a[i] / b[i] for each pair of values taken in the same round, in
# thousandths (stats reads whole numbers), one a line; values are whitespace-separated.
ratios() {
    # shellcheck disable=SC2086 # the lists are split on purpose
    paste -d' ' <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ printf "%d\n", 1000 * $1 / $2 }'
}
