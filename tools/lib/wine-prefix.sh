# A private Wine prefix (Wine's own Windows installation) for the scripts
# and tests that run the Windows build. Source it, or run it as
#   bash tools/lib/wine-prefix.sh make PREFIX
#   bash tools/lib/wine-prefix.sh warm PREFIX PROGRAM.exe TITLE
#   bash tools/lib/wine-prefix.sh run PREFIX COMMAND [ARGUMENT...]
#   bash tools/lib/wine-prefix.sh end PREFIX
# as the window harness does. Each says why when it fails, and returns 1.
#
# The waits are bounds on a hang, sized for a loaded two-core machine: a
# prefix is made in 10-40 s there, a warm one opens a window in about one.

# use_wine_prefix PREFIX: the environment of every Wine command for it: a
# 32-bit prefix, and no offers to install .NET or a browser engine, which
# would wait for a click. Wine's own errors are kept (WINEDEBUG=-all hides
# them) unless the caller chose otherwise.
use_wine_prefix() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG=${WINEDEBUG:-fixme-all}
}

# make_wine_prefix PREFIX: wineboot makes it, and the Wine server writes the
# new registry into it when it ends. Their output goes to PREFIX.log.
make_wine_prefix() {
  use_wine_prefix "$1"
  if ! timeout 300 wineboot -i >"$1.log" 2>&1; then
    echo "wineboot could not make a Wine prefix in $1 within 300 s: $(tail -c 2000 "$1.log")" >&2
    return 1
  fi
  end_wine_server || return 1
}

# make_quiet_wine_prefix PREFIX: make_wine_prefix for Windows programs that
# open no window and whose own messages are to be alone in the logs: no
# DISPLAY, and Wine's own messages off, for the caller's later wine
# commands too.
make_quiet_wine_prefix() {
  unset DISPLAY
  export WINEDEBUG=-all
  make_wine_prefix "$1"
}

# end_wine_server: ends every Windows program of the prefix in use and its
# Wine server, and waits until the server is gone.
end_wine_server() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  if ! timeout 60 wineserver -w >/dev/null 2>&1; then
    echo "the Wine server of $WINEPREFIX did not end within 60 s" >&2
    return 1
  fi
}

# warm_wine_prefix PREFIX PROGRAM.exe TITLE: runs PROGRAM once, on DISPLAY,
# until its window titled TITLE has shown, then ends it with Esc. The first
# window a new prefix opens is unlike the later ones: Wine then sets up the
# desktop and the display settings for this screen, which takes many times
# as long on a loaded machine, and until it is done the program may see
# the screen's size that wineboot found. So nothing is timed on that run;
# its 300 s only bound a hang. Wine's output goes to PREFIX-warm.log.
warm_wine_prefix() {
  local prefix=$1 program=$2 title=$3 pid tenth shown=0
  local log=$prefix-warm.log
  use_wine_prefix "$prefix"
  wine "$program" >"$log" 2>&1 &
  pid=$!
  for ((tenth = 0; tenth < 3000; tenth++)); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$shown" = 1 ]; then
    # Esc, held until the program has seen it; a program that misses it is
    # ended all the same, since its window did show.
    xdotool keydown Escape
    for ((tenth = 0; tenth < 100; tenth++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    xdotool keyup Escape
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  end_wine_server || return 1
  if [ "$shown" != 1 ]; then
    local how="ended before it opened its window"
    [ "$tenth" -ge 3000 ] && how="opened no window titled $title within 300 s"
    echo "warming the Wine prefix: $(basename "$program") $how; Wine said: $(tail -c 2000 "$log")" >&2
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    make) make_wine_prefix "$2" ;;
    warm) warm_wine_prefix "$2" "$3" "$4" ;;
    end) use_wine_prefix "$2" && end_wine_server ;;
    run)
      use_wine_prefix "$2"
      shift 2
      exec "$@"
      ;;
    *)
      echo "usage: $0 make|end PREFIX, warm PREFIX PROGRAM.exe TITLE, run PREFIX COMMAND..." >&2
      exit 2
      ;;
  esac
fi
