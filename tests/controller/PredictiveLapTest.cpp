#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "tests/controller/LapRig.h"

namespace {

constexpr std::int32_t kNo = PredictiveLap::kNessunTempo;

// The predictive lap on a straight ridden east: the finish line at x = 0,
// the map's points (and so the checkpoints) every `passo` units from x =
// 100 on, a fix every 100 ms, the clock moving with the fixes. A lap runs
// past the last checkpoint and jumps back west to its start, crossing
// nothing on the way. At d units a fix, checkpoint i at x = 100 + 1000 i is
// crossed 10 x / d hundredths into the lap when the finish crossing falls
// on a whole hundredth, as the starts used below make it.
class PredictiveLapTest : public LapRig {
 protected:
  void SetUp() override {
    LapRig::SetUp();
    visualSettingsPista.setPredictiveMode(0);
    visualSettingsPista.setPredictiveReference(0);
  }

  void circuito(int punti, std::int32_t passo = 1000) {
    Track t = linePasses::circuit(0);
    for (int i = 0; i < punti; ++i) t.addMapPoint(linePasses::at(100 + passo * i));
    t.setHasMap();
    punti_ = punti;
    passo_ = passo;
    crea(t);
  }

  // One lap from x0 at d units a fix. Answers the text shown as the rider
  // reaches each next checkpoint (the last one before it), and records
  // every text with its clock.
  std::vector<QString> giro(std::int32_t x0, std::int32_t d) {
    std::vector<QString> testi(static_cast<std::size_t>(punti_));
    const std::int32_t fine = 100 + passo_ * (punti_ - 1) + 300;
    for (std::int32_t x = x0; x <= fine; x += d) {
      fix(ms_, x);
      storia.push_back({adesso, testo()});
      if (x > 100) {
        const std::size_t i = std::size_t((x - 100) / passo_);
        if (i < testi.size()) testi[i] = testo();
      }
      ms_ += 100;
      adesso += 100;
    }
    return testi;
  }
  QString testo() const { return predittivo->getTestoDisplay(); }
  static QString distacco(std::int32_t g) {
    return QString(g <= 0 ? "-" : "+") +
           QString::fromStdString(Time::fromHundredths(unsigned(std::abs(g))).toString(7));
  }
  static QString tempo(std::int32_t c) {
    return QString::fromStdString(Time::fromHundredths(unsigned(c)).toString(5));
  }

  struct Visto {
    std::int64_t adesso;
    QString testo;
  };
  std::vector<Visto> storia;
  std::int64_t ms_ = 36000000;  // 10:00:00 UTC
  int punti_ = 0;
  std::int32_t passo_ = 1000;
};

// Lap 1 at 100 units a fix (checkpoint i at 100 i + 10), lap 2 at 125
// (80 i + 8) ahead of it, laps 3 and 4 at 50 (200 i + 20) behind lap 2.
TEST_F(PredictiveLapTest, TheGapAndThePredictedLapAgainstTheBestLap) {
  circuito(10);
  EXPECT_EQ(testo(), "-:--.--");
  const std::vector<QString> primo = giro(-350, 100);
  EXPECT_EQ(primo[5], "-----") << "no reference yet";
  EXPECT_EQ(giri->timer().checkpointTimes()[3], 310);

  storia.clear();
  const std::vector<QString> secondo = giro(-325, 125);
  // The lap starts at the fourth fix; a text of its own half a second later.
  EXPECT_EQ(storia[3].testo, "-:--.--");
  EXPECT_EQ(storia[8].testo, "-:--.--");
  EXPECT_EQ(storia[9].testo, distacco(-2));
  ASSERT_EQ(giriEmessi.size(), 1u);
  // Lap 1 is the reference, in the circuit and in the library with it.
  EXPECT_EQ(giri->circuito()->getPredictiveBest(3), 3100) << "milliseconds, as the circuits file has them";
  // The data logger keeps no best times in the library.
  EXPECT_EQ(libreria->getTrack(*giri->circuito()).getPredictiveBestCount(), Edition::dataLogger ? 0u : 10u);
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(secondo[std::size_t(i)], distacco(-(20 * i + 2))) << i;
  EXPECT_EQ(secondo[9], secondo[8]) << "the last checkpoint has no text of its own: the last one stays";

  const std::vector<QString> terzo = giro(-325, 50);
  ASSERT_EQ(giriEmessi.size(), 2u);
  ASSERT_LT(giriEmessi[1], giriEmessi[0]) << "lap 2 is the best lap and so the reference";
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(terzo[std::size_t(i)], distacco(120 * i + 12)) << i;
  EXPECT_EQ(terzo[5], "+06.12");

  visualSettingsPista.setPredictiveMode(1);
  const std::vector<QString> quarto = giro(-325, 50);
  const std::int32_t best = std::int32_t(giriEmessi[1]);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(quarto[std::size_t(i)], tempo(120 * i + 12 + best)) << i;
}

TEST_F(PredictiveLapTest, GapsOfAMinuteAndMissingReferencesShowDashes) {
  circuito(10);
  giro(-350, 100);
  giro(-325, 50);  // the reference: 200 i + 20
  Track* c = giri->circuito();
  std::vector<std::int32_t> ms;
  for (int i = 0; i < 10; ++i) ms.push_back((200 * i + 20) * 10);
  ms[3] = (620 - 5999) * 10;
  ms[5] = (1020 - 6000) * 10;
  ms[7] = kNo * 10;
  c->setPredictiveBest(ms);
  const std::vector<QString> testi = giro(-325, 50);
  EXPECT_EQ(testi[2], "-00.00") << "level with the reference";
  EXPECT_EQ(testi[3], "+59.99");
  EXPECT_EQ(testi[5], "-----") << "60 s behind";
  EXPECT_EQ(testi[7], testi[6]) << "a checkpoint the reference never crossed keeps the last text";
}

TEST_F(PredictiveLapTest, ThePredictedLapNeedsAReferenceLap) {
  // A reference of the same map and finish line, kept at the session start,
  // but no best lap yet.
  Track t = linePasses::circuit(0);
  std::vector<std::int32_t> ms;
  for (int i = 0; i < 10; ++i) {
    t.addMapPoint(linePasses::at(100 + 1000 * i));
    ms.push_back((100 * i + 10) * 10);
  }
  t.setHasMap();
  t.setPredictiveBest(ms);
  t.setPredictiveReferenceLine(t.getFinishLine());
  punti_ = 10;
  crea(t);
  visualSettingsPista.setPredictiveMode(1);
  const std::vector<QString> testi = giro(-350, 100);
  EXPECT_EQ(testi[4], "-:--.--") << "no text worked out yet: the start's stays five checkpoints on";
  EXPECT_EQ(testi[7], "-----");
  ASSERT_EQ(giri->circuito()->getPredictiveBestCount(), 10u);
}

TEST_F(PredictiveLapTest, ANewDayEmptiesTheDaysReference) {
  visualSettingsPista.setPredictiveMode(1);
  visualSettingsPista.setPredictiveReference(1);
  circuito(10);
  giro(-350, 100);
  const std::vector<QString> stessoGiorno = giro(-350, 100);
  ASSERT_EQ(giriEmessi.size(), 1u);
  EXPECT_EQ(stessoGiorno[4], tempo(std::int32_t(giriEmessi[0]))) << "level with the day's lap";

  giri->fineSessione();
  dataFix = Date(8, 3, 2024);
  const std::vector<QString> nuovoGiorno = giro(-350, 100);
  EXPECT_EQ(giri->circuito()->getPredictiveDayCount(), 0u);
  EXPECT_EQ(giri->circuito()->getPredictiveDayLap().hundredths(), unsigned(kNo));
  EXPECT_EQ(giri->circuito()->getReferenceDate(), dataFix);
  EXPECT_EQ(nuovoGiorno[7], "-----") << "no lap of the day yet";
  EXPECT_EQ(giri->circuito()->getPredictiveBestCount(), 10u) << "the best lap's reference stays";
  const std::vector<QString> dopo = giro(-350, 100);
  EXPECT_EQ(dopo[4], tempo(std::int32_t(giriEmessi.back()))) << "the first lap of the day is the reference";
}

TEST_F(PredictiveLapTest, TheTextChangesAtMostTwiceASecond) {
  // A checkpoint every 200 ms of the first lap and every 160 ms of the
  // second, whose gap grows at each one.
  circuito(40, 200);
  giro(-350, 100);
  storia.clear();
  giro(-337, 125);
  std::int64_t cambio = -1;
  int cambi = 0;
  for (std::size_t i = 1; i < storia.size(); ++i) {
    if (storia[i].testo == storia[i - 1].testo) continue;
    ++cambi;
    if (cambio >= 0) {
      EXPECT_GT(storia[i].adesso - cambio, PredictiveLap::kCambioTestoMs) << i;
    }
    cambio = storia[i].adesso;
  }
  // About one change each 600 ms over the 6.3 s of checkpoints.
  EXPECT_GE(cambi, 8);
  EXPECT_LE(cambi, 13);
}

TEST_F(PredictiveLapTest, AShortLapOrNoCircuitChangesNoReference) {
  circuito(10);
  giro(-350, 100);
  giro(-325, 125);
  const std::int32_t prima = giri->circuito()->getPredictiveBest(4);
  const std::size_t prossimo = giri->timer().nextCheckpoint();
  predittivo->preparaPredictive(true, 299);
  EXPECT_EQ(giri->circuito()->getPredictiveBest(4), prima);
  EXPECT_EQ(giri->timer().nextCheckpoint(), prossimo) << "the checkpoints are not rebuilt either";

  giri->scaricaCircuito();
  predittivo->calcolaDeltaPredictive();
  EXPECT_EQ(testo(), "-:--.--");
  predittivo->creaCheckpointPredictive();
  EXPECT_TRUE(giri->timer().checkpointTimes().empty());
}

TEST_F(PredictiveLapTest, CheckpointLinesFaceAlongTheMap) {
  Track t = linePasses::circuit(0);
  t.addMapPoint(linePasses::at(100));
  crea(t);
  const TrackLine sola = predittivo->calcolaLineaCheckpoint(0);
  EXPECT_TRUE(sola.isValid());
  EXPECT_EQ(sola.heading(), t.getFinishLine().heading()) << "one point: the finish line's heading";
  EXPECT_FALSE(predittivo->calcolaLineaCheckpoint(1).isValid());

  Track nord = linePasses::circuit(0);
  for (int i = 0; i < 3; ++i)
    nord.addMapPoint(Position(Latitude(linePasses::kLat + 1000 * i), Longitude(linePasses::kLon)));
  crea(nord);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(predittivo->calcolaLineaCheckpoint(i).heading(), 90) << "north, the last one too: " << i;
    EXPECT_EQ(predittivo->calcolaLineaCheckpoint(i).position().latitude().value(),
              nord.getMapPoint(i).latitude().value());
  }
}

}  // namespace
