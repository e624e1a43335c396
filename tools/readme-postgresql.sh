#!/usr/bin/env bash
# Runs the README's PostgreSQL steps, the block between the postgresql-setup
# markers, as written, against a cluster of this script's own on a free port,
# on a settings file that already holds a service password; checks that the
# fixture command filled the database the login owns and that the settings
# file names it and kept the hash. Then runs the block again: nothing changes
# and the settings still connect; and where it cannot know or accept the
# password, it stops saying why. Needs root and the postgresql package.
#   tools/readme-postgresql.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
source "$root/tools/pg-debian-cluster.sh"
debian_cluster_start "$root" "$build"

# The README's block, fences dropped.
block=$(awk '/<!-- postgresql-setup -->/ {on=1; next} /<!-- \/postgresql-setup -->/ {on=0} on && !/^```/' \
  "$root/README.md")
[[ -n "$block" ]] || { echo "README.md has no postgresql-setup block" >&2; exit 1; }

# The block with these settings (NAME=VALUE ...), from the repository folder.
# shellcheck disable=SC2163 # the words are the NAME=VALUE pairs to export
steps() { (export "$@" PGCLUSTER="$version/$name" && cd "$repo" && bash -euo pipefail -c "$block"); }

query() { cluster_psql -d TarneloV5 -c "$1"; }
fail() { echo "readme-postgresql: $1" >&2; exit 1; }

# The workstation had its service password set before the database moved.
ini=$work/tarnelo.ini
printf 'Chave_De_Teste\nChave_De_Teste\n' | "$build/bin/tarnelo" --config "$ini" --definir-senha-servico 2>/dev/null
hash=$(grep '^PasswordHash=' "$ini") || fail "the program wrote no service password"
steps TARNELO_INI="$ini"
[[ $(query 'select count(distinct aptpeq) from equip') == 10 ]] || fail "not every equipment type"
for table in equipprocval vistform roteiro equiprot obras historial fotosvst historialobr fotosobr utilizadores; do
  (( $(query "select count(*) from $table") > 0 )) || fail "$table is empty"
done
[[ $(query "select count(*) from pg_tables where schemaname = 'public' and tableowner <> 'tarnelo'") == 0 ]] ||
  fail "tables not owned by tarnelo"
grep -qx "Port=$port" "$ini" || fail "the settings file does not name the port"
grep -qxF "$hash" "$ini" || fail "the service password's hash was lost"
[[ $(stat -c %a "$ini") == 600 ]] || fail "the settings file is readable by others"

# Again: everything is kept, and what the settings say still connects.
cp -p "$ini" "$work/before.ini"
steps TARNELO_INI="$ini" >"$work/again.out" 2>&1 || fail "a second run failed: $(cat "$work/again.out")"
cmp -s "$ini" "$work/before.ini" || fail "a second run changed the settings file"
password=$(sed -n 's/^Password=//p' "$ini")
[[ $(PGPASSWORD=$password psql -X -At -h localhost -p "$port" -U tarnelo -d TarneloV5 \
      -c 'select count(*) from utilizadores') == 4 ]] || fail "the settings file no longer connects"

# Runs that cannot know, or are given, a password the login does not have
# stop before changing anything, saying why.
other=$work/other.ini
cases=(
  "TARNELO_INI=$other|a sua password não é conhecida"
  "TARNELO_INI=$other TARNELO_DB_PASSWORD=outra|o servidor recusa essa password"
  "TARNELO_INI=$ini TARNELO_DB_PASSWORD=outra|já indica outra base de dados ou outra password"
)
for case in "${cases[@]}"; do
  settings=${case%%|*} said=${case#*|}
  # shellcheck disable=SC2086 # the NAME=VALUE words of the case
  if steps $settings >/dev/null 2>"$work/stop.err"; then
    fail "$settings: the run did not stop"
  fi
  grep -qF "$said" "$work/stop.err" || fail "$settings: $(cat "$work/stop.err")"
  [[ ! -e $other ]] || fail "$settings: a settings file was written"
  cmp -s "$ini" "$work/before.ini" || fail "$settings: the settings file changed"
done
echo "readme-postgresql: the README's steps built the sample database on port $port, and ran again safely"
