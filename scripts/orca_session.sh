# Sourced, in a process that runs under dbus-run-session with ASCII_ORCA_SESSION set to a mark of
# its own (which every process of the session then carries): an X session (xsession.sh) with an
# AT-SPI bus and Orca of its own, speaking into its debug log, $artifacts/orca.log, through
# speech-dispatcher's silent module. Orca is a session of its own: it runs beside the user's Orca
# and leaves it alone. Everything the session started is stopped when the caller exits.
# Needs `fail` and `artifacts` defined by the caller. Gives: said (what Orca said), mark_said,
# waits_for <text> <why> (up to 60 s since the mark), heard_within <s> <text> <why>.
[ -n "${ASCII_ORCA_SESSION:-}" ] || fail "orca_session.sh needs dbus-run-session and ASCII_ORCA_SESSION"
home=$(mktemp -d)

# What the session started, wherever it went (speech-dispatcher and the buses detach, and would
# hold ctest's output open): stopped, TERM then KILL, and checked gone.
session_pids() {
    local self=$BASHPID p
    for p in /proc/[0-9]*; do
        p=${p#/proc/}
        case $p in $$ | "$PPID" | "$self") continue ;; esac
        grep -qzx "ASCII_ORCA_SESSION=$ASCII_ORCA_SESSION" "/proc/$p/environ" 2>/dev/null && echo "$p"
    done
    return 0
}
session_stop() {
    local pids signal
    for signal in TERM KILL; do
        pids=$(session_pids)
        [ -z "$pids" ] && return 0
        # shellcheck disable=SC2086
        kill -s "$signal" $pids 2>/dev/null || true
        for _ in $(seq 50); do
            [ -z "$(session_pids)" ] && return 0
            sleep 0.1
        done
    done
    echo "FAIL: still running after KILL: $(session_pids)" >&2
    exit 1
}
# The caller's own EXIT trap, set before sourcing this, runs after.
session_caller_exit=$(trap -p EXIT)
session_caller_exit=${session_caller_exit#trap -- }
eval "session_caller_exit=${session_caller_exit% EXIT}"
trap 'session_stop; rm -rf "$home"; eval "$session_caller_exit"' EXIT
# Orca's and speech-dispatcher's settings in a home of the test's own: silent speech.
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'DefaultModule dummy\nAddModule "dummy" "sd_dummy" "dummy.conf"\n' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
# Tooltips under the pointer are spoken where the user asks for them (Orca's "present tooltips"),
# and a progress bar each second it moves (Orca's default is every 10 s, longer than the load).
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
{"general": {"presentToolTips": true, "progressBarUpdateInterval": 1}, "pronunciations": {},
 "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "presentToolTips": true,
                          "progressBarUpdateInterval": 1}}}
SETTINGS
log=$artifacts/orca.log
rm -f "$log"

source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
xsession_pids+=($!)
# Orca writes its log through a buffered file; opened line-buffered, each utterance is there as
# soon as Orca speaks it, and the test waits for what it expects instead of guessing how long
# Orca takes (seconds per tip on a loaded machine, more under the sanitizers).
orca_python=$(head -n1 "$(command -v orca)" | sed 's/^#! *//')
# The user's own Orca, if one runs, belongs to another session: the test's neither refuses to
# start beside it nor takes its process name (which `orca --replace` looks for).
$orca_python -c '
import builtins, runpy, sys
orca, log = sys.argv[1], sys.argv[2].split("=", 1)[1]
plain_open = builtins.open
def line_buffered(file, mode="r", *rest, **named):
    if file == log and "w" in mode:
        named.setdefault("buffering", 1)
    return plain_open(file, mode, *rest, **named)
builtins.open = line_buffered
sys.argv[0:2] = ["orca"]
launcher = runpy.run_path(orca, run_name="orca_launcher")
launcher["main"].__globals__.update(otherOrcas=lambda: [], setProcessName=lambda name: None)
sys.exit(launcher["main"]())
' "$(command -v orca)" --debug-file="$log" >/dev/null 2>&1 &
orca=$!
xsession_pids+=("$orca")
said() { grep -a 'SPEECH OUTPUT' "$log" 2>/dev/null | sed 's/^[0-9:.]* - SPEECH OUTPUT: //' || true; }
# What Orca said before the mark is not looked at again (mark_said).
said_mark=0
mark_said() { said_mark=$(said | wc -l); }
# waits_for <what Orca must say> <why>: up to 60 s, since the mark.
waits_for() {
    for _ in $(seq 600); do said | tail -n +$((said_mark + 1)) | grep -qF -- "$1" && return; sleep 0.1; done
    said >"$artifacts/orca-said.txt"
    fail "Orca never said '$1' ($2); it said: $(cat "$artifacts/orca-said.txt")"
}
# heard_within <seconds> <what Orca must say> <why>: since the mark, within that time.
heard_within() {
    local began now
    began=$(date +%s%N)
    while :; do
        said | tail -n +$((said_mark + 1)) | grep -qF -- "$2" && return
        now=$(date +%s%N)
        [ $(((now - began) / 1000000)) -lt $(($1 * 1000)) ] || break
        sleep 0.05
    done
    said >"$artifacts/orca-said.txt"
    fail "Orca did not say '$2' within $1 s ($3); it said: $(said | tail -n +$((said_mark + 1)))"
}
waits_for "Screen reader on" "Orca starting"
