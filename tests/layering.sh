#!/usr/bin/env bash
# The system's code includes only its own headers and the emulated PC's; the emulated
# PC includes neither the system's nor the host's; nothing but the host names SDL,
# curses or termios.
src=${1:?source folder}
status=0
system_dirs="startup page display videotex editor output serial"
for d in $system_dirs; do
  if grep -rnE '#include *[<"](host/|SDL|curses|ncurses|termios)' "$src/$d" 2>/dev/null; then
    echo "system code in $d reaches for the host layer"; status=1
  fi
done
if grep -rnE '#include *[<"](host/|startup/|page/|display/|videotex/|editor/|output/|serial/|SDL|curses|ncurses|termios)' "$src/pc" 2>/dev/null; then
  echo "the emulated PC reaches outside itself"; status=1
fi
exit $status
