# Shared helpers of the scripts (sourced).
norva_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The OS user that owns and runs the private server, and the administrative role (peer login).
if [ "$(id -u)" -eq 0 ]; then
  pg_os_user=postgres
else
  pg_os_user=$(id -un)
fi
pg_admin_role=$pg_os_user

pg_bindir() {
  local d
  for d in /usr/lib/postgresql/15/bin; do
    [ -x "$d/pg_ctl" ] && { echo "$d"; return; }
  done
  echo "PostgreSQL 15 server binaries not found (run scripts/bootstrap)" >&2
  return 1
}

# Default state folder of the running instance: outside the clone when root.
default_state_dir() {
  if [ "$(id -u)" -eq 0 ]; then
    local tag
    tag=$(printf '%s' "$norva_root" | sha1sum | cut -c1-12)
    echo "/var/lib/norva-notaentrada/pg-$tag"
  else
    echo "$norva_root/var/pg"
  fi
}

as_pg_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$pg_os_user" -- "$@"
  else
    "$@"
  fi
}

# psql as the administrative role over the private socket. Needs NORVA_PG_DIR.
admin_psql() {
  psql -X -q -v ON_ERROR_STOP=1 -h "$NORVA_PG_DIR/socket" -p 5432 -U "$pg_admin_role" "$@"
}

# Qt wants a runtime folder of the user's own (mode 0700); a session without one (su, ssh, a
# container) gets a private one: the same folder each run while it is a real folder of ours, else a
# fresh one (another user may have taken the name).
ensure_runtime_dir() {
  [ -n "${XDG_RUNTIME_DIR:-}" ] && return 0
  local d="${TMPDIR:-/tmp}/norva-runtime-$(id -u)"
  mkdir -m 700 "$d" 2>/dev/null || true
  if [ -d "$d" ] && [ ! -L "$d" ] && [ -O "$d" ]; then
    chmod 700 "$d"
  else
    d=$(mktemp -d "${TMPDIR:-/tmp}/norva-runtime-XXXXXX")
  fi
  export XDG_RUNTIME_DIR=$d
}
