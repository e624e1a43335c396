#!/usr/bin/env bash
# Runs the README's PostgreSQL steps, the block between the postgresql-setup
# markers, as written, against a cluster of this script's own on a free port,
# then checks that the fixture command filled the database the login owns and
# that the settings file names it. Needs root and the postgresql package.
#   tools/readme-postgresql.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
source "$root/tools/pg-cluster.sh"

version=$(basename "$(dirname "$(pg_cluster_bin)")")
name=tarnelo-readme-$$
port=$(pg_cluster_free_port)
work=$(mktemp -d /tmp/tarnelo-readme.XXXXXX)
chmod 755 "$work"   # the postgres user starts its commands in it
cleanup() {
  pg_dropcluster --stop "$version" "$name" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The README's block, fences dropped.
block=$(awk '/<!-- postgresql-setup -->/ {on=1; next} /<!-- \/postgresql-setup -->/ {on=0} on && !/^```/' \
  "$root/README.md")
[[ -n "$block" ]] || { echo "README.md has no postgresql-setup block" >&2; exit 1; }

# The block runs from a repository folder: this tree's tools and build.
mkdir -p "$work/repo/build"
ln -s "$root/tools" "$work/repo/tools"
ln -s "$build/bin" "$work/repo/build/bin"
pg_createcluster -p "$port" --locale C.UTF-8 "$version" "$name" >/dev/null
(cd "$work/repo" && PGCLUSTER="$version/$name" TARNELO_INI="$work/tarnelo.ini" bash -euo pipefail -c "$block")

query() { PGCLUSTER="$version/$name" runuser -u postgres -- psql -X -At -d TarneloV5 -c "$1"; }
fail() { echo "readme-postgresql: $1" >&2; exit 1; }
[[ $(query 'select count(distinct aptpeq) from equip') == 10 ]] || fail "not every equipment type"
for table in equipprocval vistform roteiro equiprot obras historial fotosvst historialobr fotosobr utilizadores; do
  (( $(query "select count(*) from $table") > 0 )) || fail "$table is empty"
done
[[ $(query "select count(*) from pg_tables where schemaname = 'public' and tableowner <> 'tarnelo'") == 0 ]] ||
  fail "tables not owned by tarnelo"
grep -qx "Port=$port" "$work/tarnelo.ini" || fail "the settings file does not name the port"
[[ $(stat -c %a "$work/tarnelo.ini") == 600 ]] || fail "the settings file is readable by others"
echo "readme-postgresql: the README's steps built the sample database on port $port"
