# Sourced: gives the shell a display for window tests, starting a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display itself and says which; it also takes over displays whose lock a server
  # that died left behind, which a check for the lock file by hand would count as in use.
  curbside_xvfb_number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$curbside_xvfb_number" >/dev/null 2>&1 &
  CURBSIDE_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$curbside_xvfb_number" ] && break; sleep 0.1; done
  if [ -s "$curbside_xvfb_number" ]; then
    export DISPLAY=":$(head -n 1 "$curbside_xvfb_number")"
    trap 'kill $CURBSIDE_XVFB_PID 2>/dev/null || true' EXIT
  else
    echo "xvfb.sh: no virtual display came up; window tests will fail" >&2
    kill "$CURBSIDE_XVFB_PID" 2>/dev/null || true
  fi
  rm -f "$curbside_xvfb_number"
  unset curbside_xvfb_number
fi
# No sound device on servers: SDL_mixer opens its dummy driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
