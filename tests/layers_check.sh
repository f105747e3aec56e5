#!/usr/bin/env bash
# The layers of src/ stay layers: each folder includes only from itself and
# the folders below it (store < kit < windows < program), and SQL is written
# only in src/store.
#   layers_check.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"
order=(store kit windows program)
status=0
for i in "${!order[@]}"; do
  layer="${order[$i]}"
  above=("${order[@]:$((i + 1))}")
  for upper in "${above[@]}"; do
    if found="$(grep -rn --include='*.cpp' --include='*.h' "#include \"$upper/" "$layer")"; then
      echo "FAIL: $layer includes from $upper, a layer above it:" >&2
      echo "$found" >&2
      status=1
    fi
  done
done
# A statement's first words, as they would stand in a string.
sql='"[^"]*\b(SELECT [^"]*FROM|INSERT INTO|UPDATE [A-Za-z]+ SET|DELETE FROM|CREATE (TABLE|VIEW|INDEX|TRIGGER)|DROP (TABLE|VIEW|INDEX|TRIGGER)|PRAGMA [a-z_]+|BEGIN( IMMEDIATE)?|COMMIT|ROLLBACK)\b'
if found="$(grep -rnE --include='*.cpp' --include='*.h' "$sql" kit windows program)"; then
  echo "FAIL: SQL outside src/store (add a named function to store/Store.h instead):" >&2
  echo "$found" >&2
  status=1
fi
if found="$(grep -rn --include='*.cpp' --include='*.h' -e '#include "store/Sql.h"' -e '#include <sqlite3.h>' kit windows program)"; then
  echo "FAIL: a layer above the store runs statements itself:" >&2
  echo "$found" >&2
  status=1
fi
[ "$status" = 0 ] && echo "the layers include downward only; SQL is only in src/store"
exit "$status"
