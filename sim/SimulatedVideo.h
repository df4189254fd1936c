#pragma once

#include <string>

// The board's video programs, stood in by shell scripts under the root's
// /usr/bin that run this machine's GStreamer: the recorders record_low,
// record_medium and record_high (a test pattern of 320x176, 800x448 or
// 1280x720 encoded as JPEG frames into a real Matroska file), the live
// viewers play and play_flip (a test pattern into nothing, mirrored for
// play_flip) and the player gst-launch-1.0 (the board's pipeline with this
// machine's sink: it reads the file and ends). They obey the lines on their
// standard input as the board's do: "setfn FILE" names the recording's file
// (a board path), "start" starts, "stop" ends the stream whole (EOS) and the
// program, "end" or the end of the input ends the program (a recording is
// ended whole first). Each logs what it starts and every line it reads to
// boardsim/video.log as "<program> <line>", "<program> started" and
// "<program> ended". The SD card, when there is one, gets its video folder.
class SimulatedVideo {
 public:
  explicit SimulatedVideo(const std::string& root);
  // Writes the programs; false (said on the error output) when it cannot.
  bool prepara();
  // This machine's gst-launch-1.0, empty when GStreamer is not installed.
  static std::string gstreamer();
  std::string log() const { return root_ + "/boardsim/video.log"; }

 private:
  std::string root_;
};
