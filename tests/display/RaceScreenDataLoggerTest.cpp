// The data logger's race screen: built as the dashboards' is, never laid out
// nor refreshed, and no key on it stops a recording or opens a page.
#include <gtest/gtest.h>

#include <QImage>

#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "tests/display/RaceScreenFixture.h"
#include "ui/PageId.h"

namespace {

class RaceScreenDataLoggerTest : public RaceScreenFixture {
 protected:
  RaceScreenDataLoggerTest() { perRegistratore = true; }
  void SetUp() override {
    RaceScreenFixture::SetUp();
    if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's race screen";
  }
  QImage schermo() const { return race->grab().toImage(); }
};

TEST_F(RaceScreenDataLoggerTest, NeitherLaidOutNorRefreshed) {
  const QImage prima = schermo();
  SensorDataPacket packet =
      packetWith({{0, SensorSample::MOTORE, 6000}, {0, SensorSample::VELOCITA_1, 2000}});
  for (int i = 0; i < 5; ++i) refresh(100, packet);
  style(3);
  race->loadSettings();
  EXPECT_EQ(schermo(), prima);
  race->setCavoConnesso();
  EXPECT_TRUE(race->isCavoConnesso()) << "the setters still keep their state";
}

TEST_F(RaceScreenDataLoggerTest, NoKeyStopsTheRecordingOrOpensAPage) {
  // The file's actions are read as "Niente" anyway: the quick copy, the lap
  // times and the zeroing never run.
  opzioniSettings.setTastoUpCorto(0);
  opzioniSettings.setTastoUpLungo(1);
  opzioniSettings.setTastoDnLungo(3);
  cockpit->registrazioneAttiva = true;
  race->handleKeyUpShort();
  race->handleKeyUpLong();
  race->handleKeyDownLong();
  race->handleKeyDownShort();
  EXPECT_EQ(cockpit->fermaRegistrazioneCalls, 0);
  EXPECT_FALSE(race->isCopiaInCorso());
  EXPECT_TRUE(cockpit->downloadInCorso.empty());
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
}

}  // namespace
