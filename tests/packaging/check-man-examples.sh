#!/usr/bin/env bash
# The man pages' examples as a reader sees them: every "$ " line of a rendered page is the
# line written in its source, with scdoc's escapes taken off (a swallowed backslash turns
# printf 'a\nb' into printf 'anb'); and the examples that need no network run and succeed.
#   usage: check-man-examples.sh SOURCE-DIR QIRVO-QUERY
set -euo pipefail
src=$1
query=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in "$src"/packaging/man/*.scd; do
  written=$(grep '^\$ ' "$page" | sed 's/\\\\/\\/g' || true)
  shown=$(scdoc < "$page" | MANWIDTH=200 man -l - 2>/dev/null | sed -n 's/^ *\(\$ .*\)$/\1/p' || true)
  [ "$written" = "$shown" ] || fail "$(basename "$page"): examples differ as shown:
$(diff <(echo "$written") <(echo "$shown") || true)"
done

# The offline examples, run as printed.
for example in "locate 8.8.8.8" "locate --info" "db list"; do
  "$query" $example >/dev/null || fail "qirvo-query $example"
done
# Against no services: each line answered with the network message, one a line.
answers=$(printf 'www.qq.com\nexample.com\n' | "$query" --services http://127.0.0.1:1 domain - 2>/dev/null || true)
[ "$(grep -c . <<<"$answers")" = 2 ] || fail "the batch example does not give one answer a line"
echo "man page examples: as written"
