/*
 * Checks the program's global settings objects: the file each one is bound to, and which visual
 * settings are current before a mode is read.
 */
#include <gtest/gtest.h>
#include <string>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// The size test must come first: for a text shorter than the tail the subtraction would wrap
// around and compare() would throw.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GlobalSettingsTest, EachObjectHasItsOwnFile) {
  const struct {
    std::string path;
    const char* name;
  } cases[] = {
      {acquisitionSettings.path(), "/home/root/settings/acquisitionSettings.cfg"},
      {alarmSettings.path(), "/home/root/settings/alarmSettings.cfg"},
      {conversionSettings.path(), "/home/root/settings/conversionSettings.cfg"},
      {visualSettingsPista.path(), "/home/root/settings/visualSettingsPista.cfg"},
      {visualSettingsStrada.path(), "/home/root/settings/visualSettingsStrada.cfg"},
      {contatoriSettings.path(), "/home/root/settings/contatoriSettings.cfg"},
      {opzioniSettings.path(), "/home/root/settings/opzioniSettings.cfg"},
      {canSettings.path(), "/home/root/settings/canSettings.cfg"},
      {sbkSettings.path(), "/home/root/settings/sbkSettings.cfg"},
  };
  // Only the end of the path is compared, so a root directory in front of it makes no difference.
  for (const auto& c : cases) EXPECT_TRUE(endsWith(c.path, c.name)) << c.path;
}

TEST(GlobalSettingsTest, TrackSettingsAreCurrentUntilTheModeIsRead) {
  EXPECT_EQ(modalitaGlobale, 0);
  // Compared by address: the pointer must refer to the track object itself, not to an equal copy.
  EXPECT_EQ(currentVisualSettings.get(), &visualSettingsPista);
}

}  // namespace
