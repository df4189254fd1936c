/*
 * Writes the shell scripts that stand in for the board's video programs. Each is kInizio followed
 * by one of three bodies, and logs its start, its input and its end in boardsim/video.log. The
 * recorder and the viewer obey lines on standard input, while the gst-launch-1.0 wrapper rewrites
 * its arguments and runs the real program.
 */
#include "sim/SimulatedVideo.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "core/Paths.h"

namespace {

// Every program finds the root two folders above its own (ROOT/usr/bin).
const char* const kInizio = R"(#!/bin/sh
root=$(cd "$(dirname "$0")/../.." && pwd)
name=$(basename "$0")
log="$root/boardsim/video.log"
mkdir -p "$root/boardsim"
echo "$name started" >> "$log"
)";

// gst-launch-1.0 -e turns the SIGINT into the end of the stream: the file
// is closed whole before the program ends.
const char* const kRegistratore = R"(case "$name" in
  record_low) size=width=320,height=176 ;;
  record_medium) size=width=800,height=448 ;;
  *) size=width=1280,height=720 ;;
esac
file=
pid=
finish() {
  if [ -n "$pid" ]; then
    kill -INT "$pid" 2>/dev/null
    wait "$pid"
    pid=
  fi
  echo "$name ended" >> "$log"
  exit 0
}
while IFS= read -r line; do
  echo "$name $line" >> "$log"
  case "$line" in
    "setfn "*) file="$root${line#setfn }" ;;
    start)
      if [ -z "$pid" ] && [ -n "$file" ]; then
        "@GST@" -q -e videotestsrc is-live=true ! "video/x-raw,$size,framerate=10/1" ! jpegenc ! \
          matroskamux ! filesink location="$file" &
        pid=$!
      fi ;;
    stop|end) finish ;;
  esac
done
finish
)";

// A second "start" does nothing while pid is set. Both "end" and a closed input leave the loop and
// reach the kill, so the pipeline does not outlive its script. $flip stays unquoted so that it
// splits into separate arguments, or vanishes when empty.
const char* const kVisore = R"(flip=
[ "$name" = play_flip ] && flip="videoflip method=horizontal-flip !"
pid=
while IFS= read -r line; do
  echo "$name $line" >> "$log"
  case "$line" in
    start)
      if [ -z "$pid" ]; then
        # shellcheck disable=SC2086
        "@GST@" -q videotestsrc is-live=true ! video/x-raw,width=800,height=448,framerate=10/1 ! $flip fakesink &
        pid=$!
      fi ;;
    end) break ;;
  esac
done
[ -n "$pid" ] && kill "$pid" 2>/dev/null
echo "$name ended" >> "$log"
)";

// The board's pipeline, its display sink replaced and its file under the root.
const char* const kLettore = R"(echo "$name $*" >> "$log"
n=$#
for a in "$@"; do
  case "$a" in
    imxipuvideosink) a=fakesink ;;
    location=/*) a="location=$root${a#location=}" ;;
  esac
  set -- "$@" "$a"
done
shift "$n"
"@GST@" -q "$@"
echo "$name ended" >> "$log"
)";

bool scrivi(const QString& percorso, const QString& testo) {
  QFile file(percorso);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(testo.toUtf8()) < 0) {
    std::fprintf(stderr, "boardsim: cannot write %s\n", qUtf8Printable(percorso));
    return false;
  }
  file.close();
  // Mode 0755: without the execute bits the scripts could not be started by name.
  return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

}  // namespace

SimulatedVideo::SimulatedVideo(const std::string& root) : root_(root) {}

std::string SimulatedVideo::gstreamer() {
  return QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).toStdString();
}

bool SimulatedVideo::prepara() {
  const QString root = QString::fromStdString(root_);
  const QString bin = root + PATH_USR_BIN.boardText();
  if (!QDir().mkpath(bin)) return false;
  std::string gst = gstreamer();
  if (gst.empty()) {
    std::fputs("boardsim: no gst-launch-1.0 on this machine: the video programs will fail\n", stderr);
    // With a bare name the shell searches PATH each time a script runs.
    gst = "gst-launch-1.0";
  }
  const auto programma = [&](const char* corpo) {
    return QString::fromUtf8(kInizio) +
           QString::fromUtf8(corpo).replace("@GST@", QString::fromStdString(gst));
  };
  // scrivi stands before && so that one failure does not keep the remaining scripts from being
  // written.
  bool fatto = true;
  // record_high has no case of its own in the script and takes the default size, 1280x720.
  for (const char* nome : {"record_low", "record_medium", "record_high"})
    fatto = scrivi(bin + nome, programma(kRegistratore)) && fatto;
  for (const char* nome : {"play", "play_flip"}) fatto = scrivi(bin + nome, programma(kVisore)) && fatto;
  // The wrapper appends each rewritten argument, then shifts the n old ones out, which keeps their
  // order and any spaces. With root /tmp/r, location=/a.mkv becomes location=/tmp/r/a.mkv.
  fatto = scrivi(bin + "gst-launch-1.0", programma(kLettore)) && fatto;
  const QString sd = root + PATH_SD_DEVICE.boardText();
  // A missing card folder is not a failure: VIDEO is then simply not made.
  if (QDir(sd).exists()) fatto = QDir().mkpath(sd + "/VIDEO") && fatto;
  return fatto;
}
