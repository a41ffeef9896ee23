# Sourced by scripts/with-desktop, with-sway and with-kwin: what keeps a test desktop independent of what else
# the machine has installed, and sure to end.
#  - session_subreaper: the script becomes a child subreaper, so that what its children leave behind (a daemon
#    that forks away, a service the bus started, an Orvalin a command started in the background) is reparented
#    to it, not to init, and session_teardown finds it.
#  - session_bus: a private session bus that can start only the services named (none by default), with its
#    own output in a log file, and a private XDG_DATA_DIRS: /usr/share without its D-Bus services and desktop
#    portal backends, so that neither the bus nor xdg-desktop-portal finds what the test did not ask for.
#    Orvalin's activity log is also written to a file of the desktop's (ORVALIN_ACTIVITY_LOG).
#  - session_run: runs the test with its deadline (ORVALIN_TEST_DEADLINE, in seconds, when set); past it the
#    test fails, and the desktop's logs are kept in the artifacts folder.
#  - session_teardown: ends every process the script started, and what those left behind.
# A script sets session_name (for its messages) and session_logs (the logs to keep) before session_run.

session_name=${session_name:-$(basename "$0")}
session_logs=()

# Re-runs the calling script (session_subreaper "$0" "$@") as a child subreaper; returns at once when it
# already is one, or without python3 (the teardown then finds only what has not left the process tree).
session_subreaper() {
    [[ "${ORVALIN_SESSION_REAPER:-}" != "$$" ]] || return 0
    command -v python3 >/dev/null || return 0
    export ORVALIN_SESSION_REAPER=$$
    # PR_SET_CHILD_SUBREAPER (36) holds across exec, so the script keeps it: the process ID stays the same.
    exec python3 -c 'import ctypes, os, sys
if ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0) != 0:
    sys.exit("cannot become a child subreaper: " + os.strerror(ctypes.get_errno()))
os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}

# session_bus WORK [SERVICE...]: the private data folders under WORK/share and a bus daemon on them, whose
# address is exported. Each SERVICE is a D-Bus name whose installed service file the bus may start.
session_bus() {
    local work=$1
    shift
    local share="$work/share"
    mkdir -p "$share/dbus-1/services" "$share/xdg-desktop-portal/portals"
    local entry
    for entry in /usr/share/*; do
        case "${entry##*/}" in
        dbus-1 | xdg-desktop-portal) ;;
        *) ln -s "$entry" "$share/" ;;
        esac
    done
    for entry in /usr/share/dbus-1/*; do
        [[ "${entry##*/}" == services ]] || ln -s "$entry" "$share/dbus-1/"
    done
    # xdg-desktop-portal 1.16 looks for its backends in XDG_DESKTOP_PORTAL_DIR, later ones in XDG_DATA_DIRS.
    export XDG_DATA_DIRS="$share" XDG_DESKTOP_PORTAL_DIR="$share/xdg-desktop-portal/portals"
    local service
    for service in "$@"; do session_allow_service "$service"; done

    cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    local addressfd address=""
    exec {addressfd}<> <(:)
    # The services it starts inherit its output: the log, never the test's.
    dbus-daemon --config-file="$work/bus.conf" --nofork --print-address="$addressfd" \
        </dev/null >"$work/bus.log" 2>&1 &
    session_bus_pid=$!
    read -r -t 10 -u "$addressfd" address || true
    exec {addressfd}<&-
    if [[ -z "$address" ]]; then
        echo "$session_name: the private session bus did not start: $(tr '\n' ' ' <"$work/bus.log")" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS="$address"
    unset DBUS_SESSION_BUS_PID DBUS_SESSION_BUS_WINDOWID DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
    # Every Orvalin started on this desktop also writes its activity log here (one file for all of them).
    export ORVALIN_ACTIVITY_LOG="$work/orvalin-activity.log"
    session_logs+=("$work/bus.log" "$ORVALIN_ACTIVITY_LOG")
}

# session_allow_service NAME [FILE]: lets the private bus start NAME, from FILE or its installed service file.
session_allow_service() {
    local file=${2:-/usr/share/dbus-1/services/$1.service}
    [[ -r "$file" ]] || { echo "$session_name: no D-Bus service file for $1" >&2; return 1; }
    ln -sf "$file" "$XDG_DATA_DIRS/dbus-1/services/$1.service"
}

# session_allow_portal FILE: a desktop portal backend (its .portal file) that xdg-desktop-portal may use.
session_allow_portal() {
    ln -sf "$1" "$XDG_DESKTOP_PORTAL_DIR/"
}

# session_run COMMAND [ARGS...]: runs the command, with the deadline when ORVALIN_TEST_DEADLINE is set (which
# the command does not inherit). Past the deadline the command and its processes are stopped, and the logs in
# session_logs (Orvalin's activity log among them) are copied to the artifacts folder; the status is then 124.
session_run() {
    local deadline=${ORVALIN_TEST_DEADLINE:-}
    unset ORVALIN_TEST_DEADLINE
    if [[ -z "$deadline" ]]; then
        "$@"
        return
    fi
    local started=$SECONDS status=0
    timeout --kill-after=10 "$deadline" "$@" || status=$?
    if [[ ($status -eq 124 || $status -eq 137) && $((SECONDS - started)) -ge $deadline ]]; then
        local keep="${ORVALIN_ARTIFACTS:-${TMPDIR:-/tmp}}/deadline-$(basename "$1")-$(date +%Y%m%d-%H%M%S)-$$"
        mkdir -p "$keep" 2>/dev/null || keep=$(mktemp -d "${TMPDIR:-/tmp}/orvalin-deadline.XXXXXX")
        local file
        for file in "${session_logs[@]}"; do
            [[ -e "$file" ]] && cp "$file" "$keep/" 2>/dev/null
        done
        echo "$session_name: FAILED: $(basename "$1") passed its deadline of $deadline s; its desktop's logs are in $keep" >&2
        return 124
    fi
    return "$status"
}

# The processes below this script, the ended ones (not yet collected) left out.
session_descendants() {
    local parent=$1 child state
    while read -r child state; do
        [[ -n "$child" && "$child" != "$BASHPID" && "$state" != Z* ]] || continue
        echo "$child"
        session_descendants "$child"
    done < <(ps -o pid=,stat= --ppid "$parent" 2>/dev/null)
}

# Ends everything still running below this script: asked first (SIGTERM), killed after five seconds.
session_teardown() {
    local left=()
    mapfile -t left < <(session_descendants $$)
    [[ ${#left[@]} -gt 0 ]] || return 0
    kill -TERM "${left[@]}" 2>/dev/null || true
    for _ in $(seq 50); do
        mapfile -t left < <(session_descendants $$)
        [[ ${#left[@]} -gt 0 ]] || return 0
        sleep 0.1
    done
    echo "$session_name: killed what did not end when asked: $(ps -o comm= -p "$(IFS=,; echo "${left[*]}")" | tr '\n' ' ')" >&2
    kill -KILL "${left[@]}" 2>/dev/null || true
}
