# Sourced by the test scripts: a throw-away PostgreSQL cluster on loopback.
#   pg_cluster_start   creates and starts it, exports TARNELO_TEST_PG_* for the tests
#   pg_cluster_stop    stops it and removes its folder
# initdb refuses to run as root, so the cluster belongs to the postgres user.

pg_cluster_bin() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [[ -n "$bin" ]] || { echo "PostgreSQL não está instalado" >&2; return 1; }
  echo "$bin"
}

pg_cluster_free_port() {
  local port
  for port in $(seq 55432 55532); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}

pg_cluster_start() {
  local bin dir port pw
  bin=$(pg_cluster_bin)
  dir=$(mktemp -d /tmp/tarnelo-pg.XXXXXX)
  port=$(pg_cluster_free_port)
  pw=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  chown postgres: "$dir"
  printf '%s\n' "$pw" > "$dir/pw"
  chown postgres: "$dir/pw"
  runuser -u postgres -- "$bin/initdb" -D "$dir/data" -U tarnelo --pwfile="$dir/pw" \
      -E UTF8 --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >/dev/null
  runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200 -c fsync=off" start >/dev/null
  export TARNELO_TEST_PG_HOST=127.0.0.1
  export TARNELO_TEST_PG_PORT=$port
  export TARNELO_TEST_PG_USER=tarnelo
  export TARNELO_TEST_PG_PASSWORD=$pw
  export TARNELO_TEST_PG_DIR=$dir
  export TARNELO_TEST_PG_BIN=$bin
  echo "PostgreSQL de teste em 127.0.0.1:$port ($dir)"
}

pg_cluster_stop() {
  [[ -n "${TARNELO_TEST_PG_DIR:-}" ]] || return 0
  runuser -u postgres -- "$TARNELO_TEST_PG_BIN/pg_ctl" -D "$TARNELO_TEST_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$TARNELO_TEST_PG_DIR"
}
