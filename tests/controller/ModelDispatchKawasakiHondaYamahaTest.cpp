// The model step of the packet handling for the Kawasaki, Honda, Suzuki,
// Yamaha, championship, Mectronik and Motec models: the ECU words of a
// packet shown by the boxes, per model code; the handlebar keys as the
// tables they step and the sentences that reach the board's end of serial
// line 2; the Kawasaki window's time-out and the Motec level's confirmation.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "display/ecu/BoxKawasaki.h"
#include "display/ecu/EcuBoxes.h"
#include "display/ecu/StatoEcu.h"
#include "tests/controller/ModelDispatchFixture.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int W13 = SensorSample::MULTIPLEX;

QImage picture(const QLabel* label) {
  return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage resource(const char* name) {
  return QImage(QString(":gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ModelDispatchTest, EcuWordsOfTheKawasakiHondaSuzukiYamahaAndOtherEcus) {
  verificaTesti({
      // ZX10R 2016 and EWC: power, KLCM, rows; KTRC and the row being edited.
      {47,
       {{2, W18, 0x45 | 0x30}, {3, W18, 1}},
       {{"labelEcu09", "2"}, {"labelEcu10", "KLCM 2"}, {"labelEcu11", "QS-U ON"}}},
      {68, {{2, W18, 0x83}, {3, W18, 2}}, {{"labelEcu04", "L"}, {"labelEcu05", "L"}, {"labelEcu09", "3"}}},
      // ZX10R 2021: riding mode, KTRC, power.
      {94,
       {{2, W18, 5 << 4}, {3, W18, 4 << 2}, {4, W18, 2 << 5}},
       {{"labelEcu09", "R2"}, {"labelEcu02", "PWR: M"}, {"labelEcu17", "KTRC: 4"}}},
      {95,
       {{2, W18, 3 << 4}, {3, W18, 1 | 1 << 7}},
       {{"labelEcu09", "RAIN"}, {"labelEcu11", "KEBC ON"}, {"labelEcu12", "KQS OFF"}}},
      // GSX-R: mode B, quickshifter, traction in thirds (7 gives 3).
      {57, {{1, W18, 1 | 4 | 7 << 3}}, {{"labelEcu03", "3"}, {"labelEcu05", "B"}, {"labelEcu07", "QS"}}},
      // Launch, and the quickshifter menu with its second level.
      {57,
       {{1, W18, 4 | 30 << 3}, {4, W18, 0xC0}, {2, W18, 1}},
       {{"labelEcu03", "L"}, {"labelEcu05", "L"}, {"labelEcu06", "2"}}},
      // Motec: level 8 reads 3, the map.
      {37, {{7, W18, 8}, {2, W18, 2}}, {{"labelEcu09", "3"}, {"labelEcu08", "2"}}},
      {46, {{7, W18, 2}, {2, W18, 1}}, {{"labelEcu09", "-"}, {"labelEcu08", "1"}}},
      // Yamaha: mode, PWR, TCS, SCS and, from words of their own, the EBM.
      {44,
       {{2, W18, 2 << 8 | 2 << 6 | 4 << 2 | 1}, {3, W18, 4}},
       {{"labelEcu08", "C"},
        {"labelEcu02", "PWR  3"},
        {"labelEcu01", "TCS   4"},
        {"labelEcu56", "SCS   1"},
        {"labelEcu55", "M-1"}}},
      {72, {{2, W18, 1 << 8 | 3 << 2}, {9, W18, 1}}, {{"labelEcu08", "B"}, {"labelEcu57", "EBM   2"}}},
      {73, {{2, W18, 1 << 8}}, {{"labelEcu08", "DRY2"}}},
      {81, {{2, W18, 2 << 8}}, {{"labelEcu08", "WET"}}},
      {55, {{2, W18, 2 << 6 | 4 << 2}}, {{"labelEcu04", "B"}, {"labelEcu03", "4"}}},
      // Honda: the 2017 SP's user mode U1 and suspension M1.
      {66,
       {{2, W18, 3 | 5 << 3}, {3, W18, 0x63}},
       {{"labelEcu08", "U1"},
        {"labelEcu35", "3"},
        {"labelEcu33", "5"},
        {"labelEcu34", "0"},
        {"labelEcu36", "M1"}}},
      // The 2020's riding mode from the settings' index, the suspension setting from two ECU bytes.
      {84,
       {{2, W18, 3 | 4 << 3}, {3, W18, 2 << 3}, {4, W18, 2}, {6, W18, 0x02}},
       {{"labelEcu08", "1"},
        {"labelEcu35", "3"},
        {"labelEcu33", "4"},
        {"labelEcu34", "2"},
        {"labelEcu36", "2"},
        {"labelEcu20", "Rain"}}},
      // The HRC's map from its word 9.
      {90, {{2, W18, 3}, {9, W18, 1 << 4}}, {{"labelEcu08", "2"}, {"labelEcu35", "3"}}},
      {101, {{9, W18, 2 << 4}}, {{"labelEcu08", "3"}}},
      // The championship ECU: words 20 of samples 6, 9 and 8.
      {89,
       {{6, W20, 0x02}, {9, W20, 0x0A}},
       {{"labelEcu02", "TC 2"}, {"labelEcu01", "TM:B"}, {"labelEcu56", "IM:A"}}},
      // The 2019 Mectronik: one word 13 for both values and the field.
      {91, {{8, W13, 25 | 18 << 6 | 1 << 12}}, {{"labelEcu33", "5"}, {"labelEcu34", "-2"}}},
  });
}

TEST_F(ModelDispatchTest, TheWordsThatChooseAPictureOrAColour) {
  // The HRC's slick bit reaches the box only as bits 8-9 both set.
  modello(101);
  invia({{3, W18, 0x100}});
  EXPECT_TRUE(visibile("labelEcu47")) << "01: rain";
  invia({{3, W18, 0x300}});
  EXPECT_TRUE(visibile("labelEcu46"));
  // The HRC's field being edited, numbered otherwise than the box's.
  const struct {
    std::uint32_t campoEcu;
    const char* rosso;
    int item;
  } campi[] = {{0, "labelEcu35", 1}, {1, "labelEcu33", 2}, {2, "labelEcu36", 4}, {3, "labelEcu34", 3}};
  for (const auto& c : campi) {
    SCOPED_TRACE(c.campoEcu);
    invia({{9, W18, c.campoEcu}, {5, W18, c.campoEcu}});
    EXPECT_EQ(colore(c.rosso), QColor(Qt::red));
    EXPECT_EQ(modelli_->manubrio().itemSelezionato(), c.item);
  }
  // The R1's alarm, BC and quickshifter down from words of their own.
  modello(72);
  invia({{6, W18, 1}, {9, W18, 0x04}, {8, W18, 0x10}, {3, W18, 0x300}});
  EXPECT_TRUE(race_->boxEcu().stato().allarmeEcu);
  EXPECT_TRUE(visibile("labelEcu49"));
  EXPECT_TRUE(visibile("labelEcu45"));
}

TEST_F(ModelDispatchTest, TheKawasakiCodeGivesPowerAndTractionOnceAndGoesIntoTheCounters) {
  modello(14);
  const struct {
    std::uint32_t codice;
    int potenza, trazione;
  } codici[] = {{5, 1, 1}, {10, 2, 2}, {15, 3, 3}, {17, 1, 0}, {19, 3, 0}, {11, 3, 2}};
  for (const auto& c : codici) {
    SCOPED_TRACE(c.codice);
    invia({{3, W18, c.codice}});
    EXPECT_EQ(conversionSettings.getKawaPower(), c.potenza);
    EXPECT_EQ(conversionSettings.getKawaTc(), c.trazione);
    // The data logger keeps no counters between runs: the file's value stays.
    EXPECT_EQ(contatoriSettings.getKawaPower(), Edition::dataLogger ? 5 : int(c.codice));
  }
  EXPECT_EQ(picture(label("labelEcu02")), resource("kawaLTrasp.png"));
  EXPECT_EQ(picture(label("labelEcu01")), resource("kawa2Trasp.png"));
  // The same code again is not forwarded.
  conversionSettings.setKawaPower(0);
  invia({{3, W18, 11}});
  EXPECT_EQ(conversionSettings.getKawaPower(), 0);
  // A code between the groups: only the counters' setting.
  invia({{3, W18, 8}});
  EXPECT_EQ(contatoriSettings.getKawaPower(), Edition::dataLogger ? 5 : 8);
  EXPECT_EQ(conversionSettings.getKawaPower(), 0);
  // Above 19: ignored entirely.
  invia({{3, W18, 20}});
  EXPECT_EQ(contatoriSettings.getKawaPower(), Edition::dataLogger ? 5 : 8);
}

TEST_F(ModelDispatchTest, TheZx10rLaunchRowTurningActiveResetsTheDistance) {
  modello(47);
  invia({{2, W18, 0x40}});
  EXPECT_EQ(azzeramentiDistanza_, 1);
  invia({{2, W18, 0x41}});
  EXPECT_EQ(azzeramentiDistanza_, 1) << "still active";
  invia({{2, W18, 0x01}});
  invia({{2, W18, 0x40}});
  EXPECT_EQ(azzeramentiDistanza_, 2);
}

TEST_F(ModelDispatchTest, TheKawasakiWindowGoesOnTheFirstPacketAfterOneAndAHalfSeconds) {
  modello(47);
  race_->mostraFinestraKawa(true);
  modelli_->kawasaki().avviaTimerFinestraKawa();
  const BoxKawasaki& box = race_->boxEcu().kawasaki();
  adessoMs_ += KawasakiModels::kFinestraMs;
  invia({});
  EXPECT_TRUE(box.isFinestraVisibile());
  adessoMs_ += 1;
  // Whatever the model by then.
  modello(8);
  invia({});
  EXPECT_FALSE(box.isFinestraVisibile());
  EXPECT_TRUE(box.finestra()->isHidden());
}

TEST_F(ModelDispatchTest, RaceScreenRowsOfTheseModelsWaitForTheRaceScreen) {
  const struct {
    unsigned modello;
    std::vector<Parola> parole;
    const char* label;
    bool sempre;
  } cases[] = {
      {47, {{3, W18, 1}}, "labelEcu09", false},      {94, {{2, W18, 2 << 4}}, "labelEcu09", false},
      {89, {{9, W20, 0x0A}}, "labelEcu02", false},   {91, {{8, W13, 25}}, "labelEcu33", false},
      {72, {{2, W18, 1 << 8}}, "labelEcu08", false}, {55, {{2, W18, 2 << 6}}, "labelEcu04", false},
      {66, {{3, W18, 1}}, "labelEcu08", false},      {84, {{2, W18, 3}}, "labelEcu35", false},
      {90, {{2, W18, 3}}, "labelEcu35", false},      {57, {{1, W18, 2}}, "labelEcu05", true},
      {37, {{7, W18, 7}}, "labelEcu09", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    modello(c.modello);
    label(c.label)->setText("x");
    gui_->showPage(PageId::kMenuPage);
    SensorDataPacket p;
    for (const auto& [campione, parola, valore] : c.parole) p.campioni[campione].parole[parola] = valore;
    modelli_->inoltra(p);
    EXPECT_EQ(testo(c.label) != "x", c.sempre);
    gui_->showPage(PageId::kRaceWidgetQuor);
  }
}

// One step of a handlebar sequence: the key words of the packet, the
// sentence the board receives (none: empty), the item selected after it.
struct Passo {
  const char* what;
  std::vector<Parola> tasti;
  std::string frase;
  int item;
};

class HandlebarKeysTest : public ModelDispatchTest {
 protected:
  // Each step is a press; the packet after it releases every key.
  void percorri(const std::vector<Passo>& passi) {
    for (const Passo& p : passi) {
      SCOPED_TRACE(p.what);
      invia({});
      frasi();
      SensorDataPacket premuto;
      for (const auto& [campione, parola, valore] : p.tasti)
        premuto.campioni[campione].parole[parola] = valore;
      modelli_->inoltra(premuto);
      const std::vector<std::string> attese =
          p.frase.empty() ? std::vector<std::string>() : std::vector<std::string>{riga(p.frase)};
      EXPECT_EQ(frasi(), attese);
      EXPECT_EQ(modelli_->manubrio().itemSelezionato(), p.item);
      // Held: nothing more.
      modelli_->inoltra(premuto);
      EXPECT_TRUE(frasi().empty());
    }
  }
};

TEST_F(HandlebarKeysTest, YamahaR1KeysStepTheR1TableAndSendItsSentence) {
  for (unsigned i = 0; i < 4; ++i) {
    conversionSettings.setR1MappaN(0, i);
    conversionSettings.setR1Blip(0, i);
    conversionSettings.setR1Abs(0, i);
    conversionSettings.setR1Ebm(0, i);
  }
  conversionSettings.setR1Sospensioni(0, 0);
  conversionSettings.setR1Mappa(0);
  modello(72);
  invia({});
  EXPECT_EQ(modelli_->manubrio().itemSelezionato(), HandlebarModes::kNessunItem) << "after a model change";
  const Parola avanti{4, W18, 0x01}, su{4, W18, 0x02}, giu{4, W18, 0x04}, indietro{3, W18, 0x30};
  percorri({
      {"next from no item: the riding mode", {avanti}, "PAR-R1,0,0,0,0,0,0,", 0},
      {"up: the next riding mode", {su}, "PAR-R1,1,0,0,0,0,0,", 0},
      {"next: PWR", {avanti}, "PAR-R1,1,0,0,0,0,0,", 1},
      {"up: PWR of mode 1", {su}, "PAR-R1,5,0,0,0,0,0,", 1},
      {"next, next: SCS", {avanti}, "PAR-R1,5,0,0,0,0,0,", 2},
      {"", {avanti}, "PAR-R1,5,0,0,0,0,0,", 3},
      {"up: SCS", {su}, "PAR-R1,5,1,0,0,0,0,", 3},
      {"next: EBM", {avanti}, "PAR-R1,5,1,0,0,0,0,", 4},
      {"up: the mode's EBM in the extra value", {su}, "PAR-R1,5,1,0,0,0,4,", 4},
      {"down", {giu}, "PAR-R1,5,1,0,0,0,0,", 4},
      {"down stops at 0, sent all the same", {giu}, "PAR-R1,5,1,0,0,0,0,", 4},
      {"next: the sixth item, no table", {avanti}, "PAR-R1,5,1,0,0,0,0,", 5},
      {"next: round to the mode", {avanti}, "PAR-R1,5,1,0,0,0,0,", 0},
      {"previous from the mode: item 3", {indietro}, "PAR-R1,5,1,0,0,0,0,", 3},
      {"previous", {indietro}, "PAR-R1,5,1,0,0,0,0,", 2},
  });
  EXPECT_EQ(conversionSettings.getR1Mappa(), 1u);
  EXPECT_EQ(conversionSettings.getR1MappaN(1), 0x41u);
  // The selected item in red on the box.
  EXPECT_EQ(colore("labelEcu01"), QColor(Qt::red));
  // Off the race screen the keys do nothing.
  gui_->showPage(PageId::kMenuPage);
  invia({});
  invia({avanti});
  EXPECT_TRUE(frasi().empty());
  EXPECT_EQ(modelli_->manubrio().itemSelezionato(), 2);
}

TEST_F(HandlebarKeysTest, TheYamahaItemsGoRoundFiveOrSix) {
  const Parola avanti{4, W18, 0x01};
  for (const auto& [codice, n] : std::vector<std::pair<unsigned, int>>{{72, 6}, {81, 6}, {63, 5}, {44, 5}}) {
    SCOPED_TRACE(codice);
    modello(8);
    invia({});
    modello(codice);
    for (int i = 0; i <= n; ++i) {
      invia({});
      invia({avanti});
      EXPECT_EQ(modelli_->manubrio().itemSelezionato(), i % n);
    }
  }
}

TEST_F(HandlebarKeysTest, Cbr2017KeysStepTheCbrTable) {
  for (unsigned i = 0; i < 5; ++i) conversionSettings.setCbrMappaN(0, i);
  for (unsigned i = 0; i < 6; ++i) conversionSettings.setCbrSospensioni(0, i);
  conversionSettings.setCbrLivelli(0);
  conversionSettings.setCbrMappa(3);
  conversionSettings.setCbrMappaN(1, 3);
  modello(66);
  const Parola avanti{4, W18, 0x10}, su{4, W18, 0x20}, giu{4, W18, 0x40};
  percorri({
      {"next: P", {avanti}, "PAR-R1,11,0,0,0,0,0,", 1},
      {"up: P on a user mode", {su}, "PAR-R1,19,0,0,0,0,0,", 1},
      {"down", {giu}, "PAR-R1,11,0,0,0,0,0,", 1},
      {"down stops at 1", {giu}, "PAR-R1,11,0,0,0,0,0,", 1},
      {"next: T", {avanti}, "PAR-R1,11,0,0,0,0,0,", 2},
      {"", {avanti}, "PAR-R1,11,0,0,0,0,0,", 3},
      {"next: the suspension", {avanti}, "PAR-R1,11,0,0,0,0,0,", 4},
      {"up: suspension 1", {su}, "PAR-R1,11,16,0,0,0,0,", 4},
      {"next: round to the mode", {avanti}, "PAR-R1,11,16,0,0,0,0,", 0},
      {"down: an ECU mode", {giu}, "PAR-R1,2,0,0,0,0,0,", 0},
      {"next: P", {avanti}, "PAR-R1,2,0,0,0,0,0,", 1},
      {"up: the ECU's own modes keep their P", {su}, "PAR-R1,2,0,0,0,0,0,", 1},
  });
  EXPECT_EQ(conversionSettings.getCbrMappa(), 2u);
  EXPECT_EQ(conversionSettings.getCbrMappaN(3), 1u | 1u << 9);
  EXPECT_EQ(colore("labelEcu35"), QColor(Qt::red)) << "the item being edited";
}

TEST_F(HandlebarKeysTest, Cbr2020KeysStepTheCbr2020Table) {
  for (unsigned i = 0; i < 3; ++i) conversionSettings.setCbrMappa20N(0, i);
  for (unsigned i = 0; i < 6; ++i) conversionSettings.setCbrSospensioni20(0, i);
  conversionSettings.setCbr20Fix(0);
  conversionSettings.setCbr20Qs(0);
  conversionSettings.setCbrMappa20(0);
  conversionSettings.setCbrMappa20N(5, 0);
  modello(84);
  const Parola avanti{4, W18, 0x10}, su{4, W18, 0x20}, giu{4, W18, 0x40};
  percorri({
      {"next: P", {avanti}, "PAR-CBR,5,0,0,0,0,0,0,0,0,0,0,0,0,0", 1},
      {"up: P stays at 5, sent all the same", {su}, "PAR-CBR,5,0,0,0,0,0,0,0,0,0,0,0,0,0", 1},
      {"down", {giu}, "PAR-CBR,4,0,0,0,0,0,0,0,0,0,0,0,0,0", 1},
      {"next: T", {avanti}, "PAR-CBR,4,0,0,0,0,0,0,0,0,0,0,0,0,0", 2},
      {"up", {su}, "PAR-CBR,4,1,0,0,0,0,0,0,0,0,0,0,0,0", 2},
      {"", {avanti}, "PAR-CBR,4,1,0,0,0,0,0,0,0,0,0,0,0,0", 3},
      {"EB up from 0 to 1", {su}, "PAR-CBR,4,1,1,0,0,0,0,0,0,0,0,0,0,0", 3},
      {"", {avanti}, "PAR-CBR,4,1,1,0,0,0,0,0,0,0,0,0,0,0", 4},
      {"W up", {su}, "PAR-CBR,4,1,1,1,0,0,0,0,0,0,0,0,0,0", 4},
      {"", {avanti}, "PAR-CBR,4,1,1,1,0,0,0,0,0,0,0,0,0,0", 5},
      {"", {avanti}, "PAR-CBR,4,1,1,1,0,0,0,0,0,0,0,0,0,0", 6},
      {"next after 6: the mode", {avanti}, "PAR-CBR,4,1,1,1,0,0,0,0,0,0,0,0,0,0", 0},
      {"up: the next mode's map", {su}, "PAR-CBR,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 0},
  });
  EXPECT_EQ(conversionSettings.getCbrMappa20(), 1u);
  EXPECT_EQ(testo("labelEcu08"), "2") << "the riding mode from the settings' index";
}

TEST_F(ModelDispatchTest, TheMotecLevelGoesIntoTheSettingsOnceItHeldTwoSeconds) {
  modello(37);
  conversionSettings.setLivelloDtc(0);
  auto livello = [this](std::uint32_t v, std::int64_t dopoMs) {
    adessoMs_ += dopoMs;
    invia({{7, W18, v}});
  };
  livello(6, 0);
  livello(6, 1500);
  livello(0, 400);
  livello(0, 500);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 0) << "back within 2 s";
  livello(6, 100);
  livello(7, 1900);
  livello(7, 1900);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 0) << "changed again within the 2 s";
  livello(7, 100);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 7);
  // While the board is suspended the level waits.
  i2c_->setSospeso(true);
  livello(4, 0);
  livello(4, 2500);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 7);
  i2c_->setSospeso(false);
  livello(4, 100);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 4);
}

}  // namespace
