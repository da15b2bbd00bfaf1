#!/usr/bin/env bash
# Runs CMD with a throwaway PostgreSQL server: a fresh cluster in a temporary folder, listening only
# on a unix socket in that folder and a free loopback port, stopped and removed when CMD ends (also
# on failure or interruption). CMD sees VELMORA_TEST_STORE_URL, the URL of the "postgres" database
# of a trusted superuser "velmora". Exits 77 (what the tests report as skipped) when the PostgreSQL
# server binaries are not installed. As root, the cluster runs as VELMORA_PG_USER (default nobody):
# PostgreSQL refuses to run as root.
#   scripts/with-postgres.sh CMD [ARGS...]
set -euo pipefail

if (($# == 0)); then
  echo "usage: with-postgres.sh CMD [ARGS...]" >&2
  exit 2
fi

# VELMORA_POSTGRES_BINDIR picks the server binaries; else Debian's newest, else the PATH's.
bindir=""
if [[ -n "${VELMORA_POSTGRES_BINDIR:-}" ]]; then
  candidates=("$VELMORA_POSTGRES_BINDIR")
else
  mapfile -t candidates < <(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V)
  if command -v initdb >/dev/null; then candidates=("$(dirname "$(command -v initdb)")" "${candidates[@]}"); fi
fi
for candidate in "${candidates[@]}"; do
  if [[ -x "$candidate/initdb" && -x "$candidate/postgres" ]]; then bindir="$candidate"; fi
done
if [[ -z "$bindir" ]]; then
  echo "with-postgres: SKIPPED, no initdb/postgres found (apt-get install -y postgresql)" >&2
  exit 77
fi

folder="$(mktemp -d "${TMPDIR:-/tmp}/velmora-pg-XXXXXX")"
server_pid=""
# PostgreSQL refuses to run as root: the cluster then belongs to an unprivileged user.
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  owner="${VELMORA_PG_USER:-nobody}"
  chown "$owner" "$folder"
  as_owner=(runuser -u "$owner" --)
fi

stop() {
  if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
    # Fast shutdown ends the sessions still open; a throwaway cluster needs nothing kinder.
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" stop -m fast -w -t 10 >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 130' INT TERM

"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U velmora -A trust -E UTF8 --locale=C \
  >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# Durability is worthless here: fsync off keeps the suite fast.
"${as_owner[@]}" "$bindir/postgres" -D "$folder/data" -k "$folder" -p "$port" -h 127.0.0.1 \
  -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400 \
  >"$folder/server.log" 2>&1 &
server_pid=$!

ready=0
for _ in $(seq 1 200); do
  if [[ -S "$folder/.s.PGSQL.$port" ]] &&
    "$bindir/pg_isready" -q -h "$folder" -p "$port" -U velmora -d postgres 2>/dev/null; then
    ready=1
    break
  fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
if ((ready == 0)); then
  echo "with-postgres: the server did not start" >&2
  cat "$folder/server.log" >&2
  exit 1
fi

export VELMORA_TEST_STORE_URL="postgresql://velmora@/postgres?host=$folder&port=$port"
status=0
"$@" || status=$?
exit "$status"
