#!/usr/bin/env bash
# Seeds the fuzz corpus from the fixtures and the shipped data: one file per
# reader, its first byte choosing the reader (0 simulation, 1 organism, 2 robot
# record, 3 settings, 4 DNA, 5 names file, 6 league table, 7 internet settings,
# 8 server listing, 9 server address; a listing's byte over 10 also sets the
# fewest cells).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/tests/data/storage
out=${1:?usage: make_corpus.sh DIR}
mkdir -p "$out"
for f in "$src"/*.sim; do { printf '\000'; cat "$f"; } > "$out/sim-$(basename "$f")"; done
for f in "$src"/*.zmf; do
  { printf '\001'; cat "$f"; } > "$out/org-$(basename "$f")"
  { printf '\002'; tail -c +3 "$f"; } > "$out/rec-$(basename "$f")"
done
for f in "$root"/tests/data/settings/*.set "$root"/data/settings/*.set; do
  { printf '\003'; cat "$f"; } > "$out/set-$(basename "$f")"
done
for f in "$root"/tests/data/dna/*.txt "$root"/data/robots/*.txt; do
  { printf '\004'; cat "$f"; } > "$out/dna-$(basename "$f")"
done
{ printf '\005'; cat "$root"/data/sysvars2.21.txt; } > "$out/names-sysvars.txt"

# League tables: as the program writes a new one, and one with a longer header.
printf '\006'"'"'New league created by program.\r\n#F1\r\n1 - Alpha '"'"'the champion\r\n2 - EMPTY\r\n3 - Beta\r\n10- Gamma '"'"'\r\n' \
  > "$out/league-new.txt"
printf '\006'"'"' a comment\r\n\r\n#other\r\n1 -Alpha\r\n2 - Beta '"'"'x'"'"'y\r\n3 - \r\n4 - EMPTY '"'"'kept\r\n' \
  > "$out/league-header.txt"
# Internet settings: a saved file and a short one.
printf '\007bob\r\nftp://127.0.0.1:2121/x\r\nPwdbox\r\nProxybox\r\nproxyn\r\n50000\r\n 1 \r\n4\r\n 1 \r\n 0 \r\n' \
  > "$out/intsett-saved.ini"
printf '\007a,b\nServer\n' > "$out/intsett-short.ini"
# Listings of the exchange folder, names of ours among others.
printf '\010dt240601cn3mf1.5fr0.1gr0bm0sf0ac0sc0ce0et0tt1rc12345.zmf\r\ndt231224cn12mf2fr0gr0bm0sf0ac0sc0ce0et0tt2rc9.zmf\r\nreadme.txt\r\n../dt240601cn3.zmf\r\n' \
  > "$out/list-names.txt"
printf '\046dt240101cn40mf1fr1gr1bm1sf1ac1sc1ce1et1tt1rc1.zmf\ndt240102cn5mf1fr1gr1bm1sf1ac1sc1ce1et1tt1rc2.zmf\n\ndt240103cn50.zmf\n' \
  > "$out/list-fewest.txt"
# Server addresses.
printf '\011ftp://127.0.0.1:2121/exchange' > "$out/server-url.txt"
printf '\011host.example' > "$out/server-host.txt"
printf '\011 FTPS://user@host.example:990// ' > "$out/server-ftps.txt"
