# Sourced: gives the shell a display for window tests, starting a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  for n in 99 98 97 96; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      CURBSIDE_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      trap 'kill $CURBSIDE_XVFB_PID 2>/dev/null || true' EXIT
      break
    fi
  done
fi
# No sound device on servers: SDL_mixer opens its dummy driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
