#!/usr/bin/env bash
# Sets up the program's PostgreSQL database, as root, on a machine where the
# program is built: starts the cluster, creates the login tarnelo and the
# database TarneloV5 that it owns, fills it with the schema, the reference
# data and the sample site of tools/sample-data.ini (with --sem-exemplo: the
# group, installation and users of the site's own build/bin/site-data.ini),
# and adds the [Database] section to the settings file.
#   tools/setup-postgresql.sh [--sem-exemplo]
#   PGCLUSTER            the cluster, version/name (15/main)
#   TARNELO_DB_PASSWORD  the login's password (the one the settings file
#                        holds, else a random one for a new login)
#   TARNELO_INI          the settings file (build/bin/tarnelo.ini)
# Safe to run again: what exists is checked and kept. Every check is made
# before anything is changed, and a failed one stops the run saying why.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "setup-postgresql: $*"; }
stop() { echo "setup-postgresql: $*; nada foi mudado." >&2; exit 1; }

case "${1:-}" in
  "") content=--sample-site; data=tools/sample-data.ini ;;
  --sem-exemplo) content=--reference-only; data=build/bin/site-data.ini ;;
  *) echo "uso: $0 [--sem-exemplo]" >&2; exit 2 ;;
esac
[[ -f $data ]] || stop "falta $data, com o grupo, a instalação e os utilizadores do site"
# The description is read as the fixture command will read it, before the
# server is touched: a refused file leaves it as it was.
build/bin/tarnelo-fixtures --check --sample-data "$data" "$content" >/dev/null ||
  stop "$data foi recusado (veja acima)"
export PGCLUSTER=${PGCLUSTER:-15/main}
version=${PGCLUSTER%/*} cluster=${PGCLUSTER#*/}
ini=${TARNELO_INI:-build/bin/tarnelo.ini}

pg_ctlcluster "$version" "$cluster" status >/dev/null 2>&1 || pg_ctlcluster "$version" "$cluster" start
port=$(pg_conftool -s "$version" "$cluster" show port)
sql() { runuser -u postgres -- psql -X -A -t -q -v ON_ERROR_STOP=1 "$@"; }

# What exists already.
role=$(sql -d postgres -c "SELECT 1 FROM pg_roles WHERE rolname = 'tarnelo'")
owner=$(sql -d postgres -c "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'TarneloV5'")
written=""   # the settings file's [Database] section, one sorted key=value line a key
# Read as the program reads it (IniFile): CR of CRLF ends, blanks around the
# key, the '=' and the value, and comments left out.
[[ -e $ini ]] && written=$(awk '
  { sub(/\r$/, ""); sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") }
  /^\[/ { on = ($0 == "[Database]"); next }
  on && /=/ && !/^[;#]/ { key = substr($0, 1, index($0, "=") - 1); value = substr($0, index($0, "=") + 1)
    sub(/[ \t]+$/, "", key); sub(/^[ \t]+/, "", value); print key "=" value }' "$ini" | sort)

password=${TARNELO_DB_PASSWORD:-$(sed -n 's/^Password=//p' <<<"$written")}
if [[ -z $password ]]; then
  [[ -z $role ]] || stop "o login tarnelo já existe e a sua password não é conhecida: dê-a em TARNELO_DB_PASSWORD"
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
fi
# Written in the settings file as it is: nothing that its reader would take
# for quotes or blanks to drop.
[[ $password =~ ^[[:alnum:]._~-]+$ ]] || stop "a password só pode ter letras, algarismos e . _ ~ -"
section="[Database]
Driver=PostgreSQL
Server=localhost
Port=$port
Name=TarneloV5
User=tarnelo
Password=$password"
[[ -z $written || $written == "$(tail -n +2 <<<"$section" | sort)" ]] ||
  stop "$ini já indica outra base de dados ou outra password na secção [Database]: apague-a, ou indique outro ficheiro em TARNELO_INI"
if [[ -n $role ]]; then
  PGPASSWORD=$password psql -X -q -h localhost -p "$port" -U tarnelo -d postgres -c 'SELECT 1' >/dev/null 2>&1 ||
    stop "o servidor recusa essa password para o login tarnelo"
fi
[[ -z $owner || $owner == tarnelo ]] || stop "a base de dados TarneloV5 já existe e pertence a $owner, não a tarnelo"

# The changes, each only where it is missing.
if [[ -z $role ]]; then
  sql -d postgres -v password="$password" <<<"CREATE ROLE tarnelo LOGIN PASSWORD :'password'"
  say "login tarnelo criado"
else
  say "o login tarnelo já existe e aceita a password: fica como está"
fi
if [[ -z $owner ]]; then
  runuser -u postgres -- createdb -E UTF8 -T template0 --locale=C.UTF-8 -O tarnelo TarneloV5
fi
if [[ $(sql -d TarneloV5 -c "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'") == 0 ]]; then
  TARNELO_DB_PASSWORD=$password build/bin/tarnelo-fixtures --driver postgresql --server localhost --port "$port" \
      --user tarnelo --database TarneloV5 --sample-data "$data" "$content"
  say "base de dados TarneloV5 preenchida a partir de $data"
else
  say "a base de dados TarneloV5 já tem tabelas: fica como está"
fi
if [[ -z $written ]]; then
  umask 077
  { [[ -s $ini ]] && echo; echo "$section"; } >>"$ini"
  chmod 600 "$ini"
  say "secção [Database] escrita em $ini"
else
  say "$ini já indica esta base de dados: fica como está"
fi
