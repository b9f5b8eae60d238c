# Sourced by the benchmark scripts. stats reads numbers, one a line, and prints "median
# lower-quartile upper-quartile": the values at ranks ceil(n/2), ceil(n/4) and ceil(3n/4) once
# sorted.
stats() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%d %d %d\n", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}
