#!/usr/bin/env bash
# tools/setup-postgresql.sh for a real site (--sem-exemplo), on a cluster of
# its own: a site-data.ini that the program refuses stops the run before the
# server is touched (no login, no database, no settings file), and the
# corrected file then sets everything up; a settings file with CRLF line ends
# that names the database is found as it is, not given a second [Database].
# Needs root and the postgresql package.
#   tests/tools/setup-postgresql-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source "$root/tools/pg-debian-cluster.sh"
debian_cluster_start "$root" "$build"
pg_ctlcluster "$version" "$name" start

fail() { echo "setup-postgresql-test: $1" >&2; exit 1; }
ini=$work/tarnelo.ini
site=$repo/build/bin/site-data.ini
setup() { (cd "$repo" && PGCLUSTER="$version/$name" TARNELO_INI="$ini" bash tools/setup-postgresql.sh --sem-exemplo); }
# How many logins tarnelo and databases TarneloV5 the server has.
server() {
  cluster_psql -d postgres -c "select (select count(*) from pg_roles where rolname = 'tarnelo') || ' ' ||
    (select count(*) from pg_database where datname = 'TarneloV5')"
}
# The site's file, with the administrator's state and the other user's password.
users='[Grupo]\nNome=Grupo Brasa\n[Utilizadores]\nsize=2\n1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=%s\n'
users+='2\\Nome=Ana\n2\\Password=%s\n2\\Estado=1\n'

for refused in "administrador Cinza-3|site-data.ini, linha 7: o estado" "2 ana1|passwords do exemplo publicado"; do
  read -r state password <<<"${refused%%|*}"
  # shellcheck disable=SC2059 # the format is the file's text
  printf "$users" "$state" "$password" >"$site"
  if setup >/dev/null 2>"$work/err"; then
    fail "$state $password: the run did not stop"
  fi
  grep -qF "${refused#*|}" "$work/err" || fail "$state $password: $(cat "$work/err")"
  grep -qF "nada foi mudado" "$work/err" || fail "$state $password: $(cat "$work/err")"
  [[ $(server) == "0 0" ]] || fail "$state $password: the server was changed"
  [[ ! -e $ini ]] || fail "$state $password: a settings file was written"
done

# shellcheck disable=SC2059
printf "$users" 2 Cinza-3 >"$site"
setup >/dev/null 2>"$work/err" || fail "the corrected file: $(cat "$work/err")"
[[ $(server) == "1 1" ]] || fail "the corrected file made no login or database"
[[ $(cluster_psql -d TarneloV5 -c 'select count(*) from utilizadores') == 2 ]] || fail "not the site's two users"

sed -i 's/$/\r/' "$ini"
cp -p "$ini" "$work/crlf.ini"
setup >"$work/out" 2>&1 || fail "the CRLF settings file: $(cat "$work/out")"
cmp -s "$ini" "$work/crlf.ini" || fail "the CRLF settings file was changed: $(cat -A "$ini")"
echo "setup-postgresql-test: a refused site-data.ini changed nothing; the corrected one and a CRLF settings file ran"
