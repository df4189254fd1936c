#!/bin/sh
# Boot script of the dashboard, run by the board's start-up at power-on.
# Every path lies under KELVRA_ROOT, which is unset on the board: a PC runs
# the script on a folder standing for the board's file system.
ROOT=${KELVRA_ROOT:-}
INSTALL=$ROOT/usr/local/tevrano
# Where the program stages an update from the USB key (PATH_PROGRAM_NEW).
STAGED=$ROOT/home/root/Tevrano_new

# A staged program replaces the installed one. It is copied beside the
# installed program, checked and synced, and only then renamed over it, so
# that a power cut leaves the old program or the new one, whole; the staged
# file goes once the new program is in place.
if [ -s "$STAGED" ]; then
  rm -f "$INSTALL/Tevrano_new"
  if cp "$STAGED" "$INSTALL/Tevrano_new" && cmp -s "$STAGED" "$INSTALL/Tevrano_new" &&
    chmod 755 "$INSTALL/Tevrano_new" && sync && mv "$INSTALL/Tevrano_new" "$INSTALL/Tevrano_06"; then
    rm -f "$STAGED"
  else
    rm -f "$INSTALL/Tevrano_new"
  fi
  sync
fi

stty 38400 -F "$ROOT/dev/ttymxc1" -echo
exec "$INSTALL/Tevrano_06" -qws
