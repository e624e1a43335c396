# Sourced by the tests of tools/setup-postgresql.sh: a Debian cluster of their
# own (the script drives its cluster with pg_ctlcluster) on a free port, and a
# repository folder in which the script runs with this tree's tools and
# fixture command. Needs root and the postgresql package.
#   debian_cluster_start ROOT BUILD
#     ROOT the source tree, BUILD its build folder; sets version, name and
#     port (the cluster's), work (a folder that goes at exit, with the
#     cluster) and repo (the repository folder in it, whose build/bin is a
#     folder of its own holding a link to the fixture command)
#   cluster_psql ARGS...   psql as the cluster's superuser, unaligned, tuples only

debian_cluster_start() {
  local root=$1 build=$2
  source "$root/tools/pg-cluster.sh"
  version=$(basename "$(dirname "$(pg_cluster_bin)")")
  name=tarnelo-$(basename "$0" .sh)-$$
  # A free port picked at random, away from the suite's clusters: runs side
  # by side (other work trees) then rarely pick the same one.
  for _ in $(seq 40); do
    port=$((55600 + RANDOM % 400))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  work=$(mktemp -d /tmp/tarnelo-cluster.XXXXXX)
  chmod 755 "$work"   # the postgres user starts its commands in it
  trap 'pg_dropcluster --stop "$version" "$name" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  repo=$work/repo
  mkdir -p "$repo/build/bin"
  ln -s "$root/tools" "$repo/tools"
  ln -s "$build/bin/tarnelo-fixtures" "$repo/build/bin/tarnelo-fixtures"
  pg_createcluster -p "$port" --locale C.UTF-8 "$version" "$name" >/dev/null
}

cluster_psql() { PGCLUSTER="$version/$name" runuser -u postgres -- psql -X -At "$@"; }
