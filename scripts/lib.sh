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

# The tests' fake fiscal middleware and XML document service for the demo database $2, run from
# the program $1 in the background (fake_peers_pid) with credentials chosen here for this run; the
# demo company's middleware settings and a settings file naming the document service
# (NORVA_SETTINGS, a copy of the installation's in the state folder) point at them. Needs
# NORVA_PG_DIR and its env.
start_fake_peers() {
  local program=$1 database=$2 out=$NORVA_PG_DIR/fakepeers.out settings i port url senha
  senha=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  : >"$out"
  NORVA_FAKE_CNPJ=11222333000181 NORVA_FAKE_GRUPO=DEMO NORVA_FAKE_USUARIO=demo NORVA_FAKE_SENHA=$senha \
    "$program" >"$out" &
  fake_peers_pid=$!
  for i in $(seq 1 100); do
    port=$(sed -n 's/^middleware //p' "$out")
    url=$(sed -n 's/^ixrv //p' "$out")
    [ -n "$port" ] && [ -n "$url" ] && break
    kill -0 "$fake_peers_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ] || [ -z "$url" ]; then
    echo "run: the fake peers did not start (scripts/run --no-peers leaves them off)" >&2
    stop_fake_peers
    exit 1
  fi
  admin_psql -d "$database" -v port="$port" -v senha="$senha" >/dev/null <<'SQL'
UPDATE norva_nfe.parametros
   SET xml_host = '127.0.0.1', xml_porta = CAST(:'port' AS numeric), xml_grupo = 'DEMO',
       xml_usuario = 'demo', xml_senha = :'senha'
 WHERE codigo_empresa = 1;
SQL
  settings=$NORVA_PG_DIR/notaentrada-peers.ini
  (umask 077; { cat "${NORVA_SETTINGS:?}"; printf '\n[sefaz]\nixrv_host=%s\n' "$url"; } >"$settings")
  export NORVA_SETTINGS=$settings
  echo "run: fake middleware on 127.0.0.1:$port, XML document service on $url"
}

stop_fake_peers() {
  if [ -n "${fake_peers_pid:-}" ]; then
    kill "$fake_peers_pid" 2>/dev/null || true
    wait "$fake_peers_pid" 2>/dev/null || true
    fake_peers_pid=
  fi
}

# The demo company's middleware settings as the demo has them without peers: no address.
unconfigure_fake_peers() {
  admin_psql -d "$1" >/dev/null <<'SQL'
UPDATE norva_nfe.parametros
   SET xml_host = NULL, xml_porta = NULL, xml_grupo = NULL, xml_usuario = NULL, xml_senha = NULL
 WHERE codigo_empresa = 1;
SQL
}
