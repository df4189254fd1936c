#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "peripherals/video/FileVideoManager.h"
#include "tests/support/BoardPageFixture.h"

// The video pages over a video folder of the test's: the controller's one
// index on it, the SD card with room to spare.
class VideoPageFixture : public BoardPageFixture {
 protected:
  static constexpr long long kGiB = 1024LL * 1024 * 1024;
  static inline const std::string kCartella = "/media/sd1/VIDEO/";

  void SetUp() override {
    BoardPageFixture::SetUp();
    writeFile(kCartella + ".keep", "");
  }
  // A recording of that many bytes; a sparse one has the size without them.
  void video(const std::string& nome, long long byte, bool sparso = false) {
    if (!sparso) {
      writeFile(kCartella + nome, std::string(static_cast<std::size_t>(byte), 'v'));
      return;
    }
    writeFile(kCartella + nome, "");
    ASSERT_EQ(::truncate((root() + kCartella + nome).c_str(), byte), 0);
  }
  CockpitAccess* access() { return cockpit.get(); }

  FileVideoManager indice{[] { return 20 * kGiB; }};
};
