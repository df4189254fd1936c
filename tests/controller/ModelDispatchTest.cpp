// The model step of the packet handling on a real race screen: the ECU words
// of a packet, decoded per model code, shown by the boxes; the mode commands
// as the sentences that reach the board's end of serial line 2; the board
// commands on the simulated board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/controller/ModelDispatchFixture.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

TEST_F(ModelDispatchTest, PacketWordsShowTheModeAndValueOfEveryModel) {
  verificaTesti({
      // BMW: the current mode (with its work level on the HP4, HL, HP and 2018).
      {15, {{3, W18, 2}}, {{"labelEcu09", "Race "}}},
      {16, {{3, W18, 3}}, {{"labelEcu09", "Sport"}}},
      {19, {{7, W18, 0x49}, {3, W18, 1}}, {{"labelEcu09", "Slick 2"}}},
      {20, {{7, W18, 0x44}, {3, W18, 4}}, {{"labelEcu09", "Rain -3"}}},
      {43, {{7, W18, 0x94}, {2, W18, 2}}, {{"labelEcu09", "Sprt2"}}},
      {108, {{7, W18, 0x94}, {2, W18, 3}}, {{"labelEcu09", "Race 2"}}},
      {76, {{7, W18, 0x94}, {2, W18, 7}}, {{"labelEcu09", "Race"}}},
      {106, {{7, W18, 0x94}, {2, W18, 2}}, {{"labelEcu09", "Road"}}},
      // Mode 1 current, mode 3 being chosen.
      {107,
       {{7, W18, 0x94}, {2, W18, 0x31}},
       {{"labelEcu08", "Rain "}, {"labelModo2", ">Dyna."}, {"labelModo4", "Rain "}}},
      // Ducati 1198: DQS and DDA; the TC also its DTC level.
      {17, {{2, W18, 0x04}, {3, W18, 0x04}}, {{"labelDqs", "DQS"}, {"labelDda", "DDA"}}},
      {18, {{2, W18, 0x4C}}, {{"labelEcu09", "2"}}},
      // Panigale: mode, ABS, DTC, EBC and (R) DWC.
      {38,
       {{2, W18, 0x49}, {3, W18, 0x5A}, {9, W20, 0x30}},
       {{"labelEcu08", "Sport"},
        {"labelEcu02", "ABS  2"},
        {"labelEcu01", "DTC  3"},
        {"labelEcu56", "EBC  2"}}},
      {39, {{2, W18, 0x4A}, {3, W18, 0x5A}}, {{"labelEcu08", " Wet"}, {"labelEcu01", "DTC  3"}}},
      {51,
       {{2, W18, 0x28}, {3, W18, 0x5A}, {9, W20, 0x30}},
       {{"labelEcu08", "Race"}, {"labelEcu21", "DWC  3"}}},
      {52,
       {{2, W18, 0x29}, {3, W18, 0}, {9, W20, 0x30}},
       {{"labelEcu08", "Sport"}, {"labelEcu01", "DTC OFF"}}},
      {82, {{2, W18, 0x29}, {9, W20, 0x30}}, {{"labelEcu21", "      "}}},
      // V4 and V2: the list centred on the selected setting (sample 1 word 20).
      {61,
       {{2, W18, 0x09}, {3, W18, 0x5A}, {1, W20, 1}, {2, W20, 2}, {9, W20, 0x30}},
       {{"labelEcu08", "Sport"},
        {"labelEcu01", "DTC  3"},
        {"labelEcu02", "ABS  2"},
        {"labelEcu56", "EBC  2"}}},
      {85,
       {{2, W18, 0x08}, {1, W20, 0}},
       {{"labelEcu08", "Race"}, {"labelDyn", "DYN"}, {"labelEcu02", "DSC OFF"}}},
      {87,
       {{2, W18, 0x09}, {3, W18, 0x5A}, {1, W20, 3}, {2, W20, 2}, {9, W20, 0x30}},
       {{"labelEcu01", "DWC  3"}, {"labelEcu02", "EBC  2"}, {"labelEcu56", "DSC  2"}}},
      {88,
       {{2, W18, 0x09}, {1, W20, 4}, {2, W20, 2}, {9, W20, 0x30}},
       {{"labelEcu01", "DSC  2"}, {"labelEcu02", "DWC  3"}, {"labelEcu56", "ABS  2"}}},
      {92,
       {{2, W18, 0x09}, {3, W18, 0x5A}, {1, W20, 2}, {9, W20, 0x30}},
       {{"labelEcu01", "EBC  3"}, {"labelEcu02", "DTC  3"}, {"labelEcu56", "DWC  3"}}},
      {93,
       {{2, W18, 0x09}, {3, W18, 0}, {1, W20, 3}, {2, W20, 2}},
       {{"labelEcu02", "EBC  1"}, {"labelEcu56", "DSC  2"}}},
      {97, {{2, W18, 0x09}}, {{"labelEcu08", "RaceB"}}},
      {98, {{2, W18, 0x0B}}, {{"labelEcu08", "Street"}, {"labelDyn", "DYN"}}},
      {104,
       {{2, W18, 0x08}, {1, W20, 5}, {9, W18, 0xC5}},
       {{"labelEcu21", "N."}, {"labelEcu61", "5"}, {"labelEcu37", "L  3"}}},
      {105, {{2, W18, 0x0A}}, {{"labelEcu08", "Sport"}}},
      // MV Agusta: the map letter and the traction level; the Mectronik's work map and trimmer.
      {29, {{2, W18, 0x28}, {3, W18, 0x50}}, {{"labelEcu08", "R"}, {"labelEcu09", "5"}}},
      {58, {{6, W18, 2}, {3, W18, 12}}, {{"labelEcu08", "C"}, {"labelEcu09", "12"}}},
      // Aprilia RSV4: map, ABS (when the ECU reports one), wheelie, map number.
      {40,
       {{1, W18, 0x1E}, {2, W18, 0x5A}},
       {{"labelEcu08", "S-map"}, {"labelEcu33", "ABS  2"}, {"labelEcu34", "AW   2"}, {"labelEcu09", "5"}}},
      {56, {{1, W18, 0x03}, {2, W18, 0x01}}, {{"labelEcu08", "R-map"}, {"labelEcu33", "ABS  1"}}},
      {64, {{1, W18, 0x01}, {2, W18, 0x5A}}, {{"labelEcu08", "T-map"}, {"labelEcu33", "ABS OFF"}}},
      {75, {{1, W18, 0x01}, {2, W18, 0x5A}, {7, W18, 1}}, {{"labelEcu33", "ABS  2"}}},
      // Aprilia 2021 and RS660: riding mode, map, levels.
      {100,
       {{1, W18, 0x0A}, {2, W18, 0x49}, {4, W18, 0x03}},
       {{"labelEcu58", "SP"},
        {"labelEcu08", "4"},
        {"labelEcu02", "AEM  1"},
        {"labelEcu01", "AEB   3"},
        {"labelEcu56", "AWC  2"},
        {"labelEcu21", "ABS 1"},
        {"labelEcu57", "ALC   0"}}},
      {102,
       {{1, W18, 0x05}, {2, W18, 0x49}},
       {{"labelEcu58", "--"}, {"labelEcu56", "AWC ON"}, {"labelEcu57", "RS660"}}},
  });
}

TEST_F(ModelDispatchTest, ApriliaKeysStepTheRideAndItsFieldsAndSendTheParameterSentence) {
  const struct {
    const char* what;
    unsigned modello;
    std::uint32_t tasti;
    std::string frase;
  } cases[] = {
      {"ride key", 100, 0x01, "PAR-RSV4,1,1,55,1,0,291,7,"},
      {"field A up", 100, 0x04, "PAR-RSV4,0,1,55,1,0,307,7,"},
      {"field A down", 100, 0x08, "PAR-RSV4,0,1,55,1,0,275,7,"},
      {"field B up", 100, 0x10, "PAR-RSV4,0,1,55,1,0,547,7,"},
      {"field B up stays at one on the RS660, sent all the same", 102, 0x10, "PAR-RSV4,0,1,55,1,0,291,7,"},
      {"field B down", 100, 0x20, "PAR-RSV4,0,1,55,1,0,35,7,"},
      {"field A to zero", 100, 0x40, "PAR-RSV4,0,1,55,1,0,259,7,"},
      {"field B to zero", 100, 0x80, "PAR-RSV4,0,1,55,1,0,35,7,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    impostaAprilia();
    invia({});
    frasi();
    invia({{6, W18, c.tasti}});
    EXPECT_EQ(frasi(), std::vector<std::string>{riga(c.frase)});
  }
}

TEST_F(ModelDispatchTest, ApriliaKeysActOncePerPressAndOnlyOnTheRaceScreen) {
  modello(100);
  impostaAprilia();
  conversionSettings.setApriliaRide(true);
  conversionSettings.setApriliaCurrentRide(5);
  invia({});
  frasi();
  invia({{6, W18, 0x01}});
  EXPECT_EQ(conversionSettings.getApriliaCurrentRide(), 3u) << "the rider's rides go round 3, 4, 5";
  // Held, and field A pressed too: nothing until every key is released.
  invia({{6, W18, 0x05}});
  EXPECT_EQ(conversionSettings.getApriliaCurrentRide(), 3u);
  EXPECT_EQ((conversionSettings.getAprcAprilia(3) >> 4) & 15, 2u);
  EXPECT_EQ(frasi().size(), 1u);
  invia({});
  invia({{6, W18, 0x04}});
  EXPECT_EQ((conversionSettings.getAprcAprilia(3) >> 4) & 15, 3u);
  EXPECT_EQ(frasi().size(), 1u);

  // The menu key opens the settings page; on it the keys step nothing, the box still follows.
  invia({});
  invia({{6, W18, 0x02}, {1, W18, 0x02}});
  EXPECT_EQ(gui_->currentPageId(), PageId::kAprc21Page);
  invia({});
  invia({{6, W18, 0x01}, {1, W18, 0x03}});
  EXPECT_EQ(conversionSettings.getApriliaCurrentRide(), 3u);
  EXPECT_TRUE(frasi().empty());
  EXPECT_EQ(testo("labelEcu58"), "T1");
}

// Held on the handlebar, the menu key asks once for a settings page that
// does not open, not on every packet.
TEST_F(ModelDispatchTest, TheApriliaMenuKeyAsksForItsPageOncePerPress) {
  modello(100);
  impostaAprilia();
  cockpit_->forgetPage(PageId::kAprc21Page);
  invia({});
  for (int i = 0; i < 10; ++i) invia({{6, W18, 0x02}});
  EXPECT_EQ(std::count(cockpit_->built.begin(), cockpit_->built.end(), PageId::kAprc21Page), 1);
  EXPECT_EQ(gui_->currentPageId(), PageId::kRaceWidgetQuor);
  invia({});
  invia({{6, W18, 0x02}});
  EXPECT_EQ(std::count(cockpit_->built.begin(), cockpit_->built.end(), PageId::kAprc21Page), 2);
}

TEST_F(ModelDispatchTest, SentencesOfTheModelsAndOfTheRsv4PageKeys) {
  conversionSettings.setNumeroTelaio("ZCGF3ABC123456789");
  conversionSettings.setLimiterV4(62);
  const struct {
    const char* what;
    unsigned modello;
    std::function<void()> azione;
    std::vector<std::string> frasi;
  } cases[] = {
      {"V4 2022 limiter", 97, [this] { ModelCommands::inviaFraseMoto(seriale2_, *i2c_); }, {"LIM-V4,62,"}},
      {"RSV4 2021 parameters",
       100,
       [this] {
         impostaAprilia();
         ModelCommands::inviaFraseMoto(seriale2_, *i2c_);
       },
       {"PAR-RSV4,0,1,55,1,0,291,7,"}},
      {"model without one", 61, [this] { ModelCommands::inviaFraseMoto(seriale2_, *i2c_); }, {}},
      {"V4 S suspension of a mode without its words, every packet",
       85,
       [this] {
         invia({{4, W19, 7}});
         invia({{4, W19, 7}});
       },
       {"$SOSP_V4,0,12,6,3,1,51,48,", "$SOSP_V4,0,12,6,3,1,51,48,"}},
      {"MV F3 chassis number, every packet",
       29,
       [this] {
         invia({});
         invia({});
       },
       {"$F3VIN,ZCGF3ABC123456789,", "$F3VIN,ZCGF3ABC123456789,"}},
      {"RSV4 page keys",
       64,
       [this] {
         ModelCommands& c = modelli_->comandi();
         c.inviaRsvUp();
         c.inviaRsvPit();
         c.inviaRsvAbs();
         c.inviaRsvQs();
         c.inviaRsvSpeed();
         c.inviaRsvOut();
         c.inviaRsvDn();
       },
       {"$RSVUP", "$RSVPIT", "$RSVABS", "$RSVQS", "$RSVSPEED", "$RSVOUT", "$RSVDN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    frasi();
    c.azione();
    std::vector<std::string> attese;
    for (const std::string& f : c.frasi) attese.push_back(riga(f));
    EXPECT_EQ(frasi(), attese);
  }
}

TEST_F(ModelDispatchTest, BmwLaunchAndLevelWords) {
  const struct {
    const char* what;
    unsigned modello;
    std::uint32_t parola;
    const char* label;
    const char* testo;
  } cases[] = {
      // Launch 1 with bits 2-3 set stays a launch state.
      {"launch 1", 43, 0x25, "labelLivello", "L 1"},
      // Launch 2 with bits 2-3 set: the level, 9 - 7.
      {"level over launch", 43, 0x96, "labelEcu09", "Rain 2"},
      {"launch 0", 108, 0x00, "labelLivello", "L! 0"},
      // Back to the mode, its level not reported.
      {"level bits all set", 76, 0xF4, "labelEcu09", "Rain"},
      {"HP4 launch in bits 4-5", 19, 0x20, "labelLivello", "L 2"},
      {"HP4 level in bits 0-3", 19, 0x4E, "labelEcu09", "Slick 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modello(c.modello);
    invia({{7, W18, 0x00}});
    invia({{7, W18, c.parola}});
    EXPECT_EQ(testo(c.label), c.testo);
    EXPECT_TRUE(visibile(c.label));
  }
}

TEST_F(ModelDispatchTest, RaceScreenRowsWaitForTheRaceScreen) {
  modello(43);
  invia({{2, W18, 2}, {7, W18, 0x94}});
  ASSERT_EQ(testo("labelEcu09"), "Sprt2");
  gui_->showPage(PageId::kMenuPage);
  invia({{2, W18, 3}, {7, W18, 0xA4}});
  gui_->showPage(PageId::kRaceWidgetQuor);
  EXPECT_EQ(testo("labelEcu09"), "Sprt2") << "nothing forwarded on a menu page";
  invia({{2, W18, 3}, {7, W18, 0xA4}});
  EXPECT_EQ(testo("labelEcu09"), "Race 3");

  // The 1198 also on its diagnosis page, and there the text frames too.
  modello(18);
  gui_->showPage(PageId::kDucatiPage);
  invia({{2, W18, 0x4C},
         {1, W20, 1},
         {2, W20, 'D'},
         {3, W20, 'T'},
         {4, W20, 'C'},
         {5, W20, ' '},
         {6, W20, '1'},
         {7, W20, '1'},
         {8, W20, '9'},
         {9, W20, '8'}});
  invia({{2, W18, 0x4C},
         {1, W20, 2},
         {2, W20, ' '},
         {3, W20, 'E'},
         {4, W20, 'C'},
         {5, W20, 'U'},
         {6, W20, ' '},
         {7, W20, 'O'},
         {8, W20, 'K'}});
  invia({{2, W18, 0x4C}, {1, W20, 3}, {2, W20, 11}, {9, W20, 18}});
  EXPECT_EQ(modelli_->valori().getTestoDucati().toStdString(), "DTC 1198 ECU OK ");
  const std::array<std::uint32_t, 8> errori{11, 0, 0, 0, 0, 0, 0, 18};
  EXPECT_EQ(modelli_->valori().getErroriDucati(), errori);
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 2) << "model 18: bits 3-6 = 9, level 9 - 7";
  gui_->showPage(PageId::kMenuPage);
  invia({{2, W18, 0x54}});
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 2) << "not on other pages";
}

// The diagnosis page of the model takes the words its row decoded, on
// every packet while it is shown; the Panigale's once the board has its
// settings.
TEST_F(ModelDispatchTest, TheDiagnosisPageOnScreenIsFedByItsRow) {
  std::vector<int> alimentate;
  modelli_->setAggiornaPagina([&alimentate](int id) { alimentate.push_back(id); });
  const struct {
    unsigned modello;
    int pagina;
  } cases[] = {{18, PageId::kDucatiPage}, {29, PageId::kMVPage}, {51, PageId::kPanigalePage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    modello(c.modello);
    alimentate.clear();
    gui_->showPage(PageId::kRaceWidgetQuor);
    invia({});
    gui_->showPage(c.pagina);
    invia({});
    invia({});
    EXPECT_EQ(alimentate, (std::vector<int>{c.pagina, c.pagina}));
  }
  conversionSettings.setTipoMoto(39);
  I2C senzaSettaggi;
  ModelDispatch appena(*race_, senzaSettaggi, seriale2_, *gui_);
  appena.setAggiornaPagina([&alimentate](int id) { alimentate.push_back(id); });
  alimentate.clear();
  gui_->showPage(PageId::kPanigalePage);
  appena.inoltra(pacchetto({}));
  EXPECT_TRUE(alimentate.empty()) << "the board has not had its settings";
}

// The CBR pages on screen take their ECU's DTC value before the command
// handler of the row: word 18 of sample 5 (2017), of sample 8 (2020 and
// the HRC kits); on no other page and for no other model.
TEST_F(ModelDispatchTest, TheCbrPageOnScreenTakesItsDtcValue) {
  std::vector<std::pair<int, int>> valori;
  modelli_->setValorePagina([&valori](int id, int v) { valori.emplace_back(id, v); });
  const struct {
    unsigned modello;
    int pagina;
    std::vector<std::pair<int, int>> attesi;
  } cases[] = {
      {66, PageId::kCbrPage, {{PageId::kCbrPage, 5}}},
      {84, PageId::kCbrPage2020, {{PageId::kCbrPage2020, 8}}},
      {90, PageId::kCbrPage2020, {{PageId::kCbrPage2020, 8}}},
      {101, PageId::kCbrPage2020, {{PageId::kCbrPage2020, 8}}},
      {66, PageId::kCbrPage2020, {}},
      {44, PageId::kCbrPage, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modello << " on page " << c.pagina);
    modello(c.modello);
    valori.clear();
    gui_->showPage(PageId::kRaceWidgetQuor);
    invia({{5, W18, 5}, {8, W18, 8}});
    EXPECT_TRUE(valori.empty()) << "not on the race screen";
    gui_->showPage(c.pagina);
    invia({{5, W18, 5}, {8, W18, 8}});
    EXPECT_EQ(valori, c.attesi);
  }
}

TEST_F(ModelDispatchTest, DucatiWordsCountOnlyOnceTheBoardHasItsSettings) {
  conversionSettings.setTipoMoto(61);
  race_->aggiornaSfondo();
  ASSERT_FALSE(i2c_->settaggiInviati());
  invia({{2, W18, 0x0A}, {5, W19, 44}});
  EXPECT_NE(testo("labelEcu08"), " Wet");
  EXPECT_EQ(modelli_->comandi().getValoreV4(), 0);
  i2c_->inviaTuttiSettaggi();
  invia({{2, W18, 0x0A}, {5, W19, 44}});
  EXPECT_EQ(testo("labelEcu08"), " Wet");
  EXPECT_EQ(modelli_->comandi().getValoreV4(), 44);
}

TEST_F(ModelDispatchTest, AModeChangeOnTheHandlebarIsSavedAndItsSettingsPushed) {
  modello(61);
  invia({{2, W18, 0x08}});
  // The ECU reports the new mode as a temporary map first: the box turns red.
  invia({{2, W18, 0x04 | 0x01}});
  EXPECT_EQ(testo("labelEcu08"), "Sport");
  EXPECT_EQ(colore("labelEcu08"), QColor(Qt::red));
  EXPECT_TRUE(cockpit_->modelCalls.empty());
  invia({{2, W18, 0x19}, {3, W18, 0x5A}, {9, W20, 0x30}});
  EXPECT_EQ(colore("labelEcu08"), QColor(Qt::white));
  EXPECT_EQ(conversionSettings.leggiMappaPanigale(), 1u);
  EXPECT_EQ(cockpit_->modelCalls, std::vector<std::string>{"inviaModoPanigaleB"});
  // The race screen's key action keeps the mode's values.
  modelli_->comandi().salvaParametriMoto();
  EXPECT_EQ(conversionSettings.leggiAbsPanigale(1), 4u);
  EXPECT_EQ(conversionSettings.leggiDtcPanigale(1), 3u);
  EXPECT_EQ(conversionSettings.leggiEbcPanigale(1), 2u);
  EXPECT_EQ(conversionSettings.leggiDwcPanigale(1), 3u);

  // A Panigale through the controller's other push.
  modello(39);
  invia({{2, W18, 0x04}});
  invia({{2, W18, 0x08}});
  EXPECT_EQ(cockpit_->modelCalls.back(), "inviaModoPanigaleA");
  const std::size_t prima = scritture();
  modelli_->valori().inviaModoPanigaleA();
  modelli_->valori().inviaModoPanigaleB();
  EXPECT_EQ(scritture(), prima + 2) << "each a ride-mode command to the board";
}

TEST_F(ModelDispatchTest, SuspensionCalibrationAndDiagnosisReachTheBoardAndTheSettings) {
  modello(19);
  std::size_t prima = scritture();
  invia({{8, W18, 0x22}});
  EXPECT_TRUE(conversionSettings.getSospensioniAttive());
  EXPECT_TRUE(modelli_->valori().getFlagHp4());
  invia({{8, W18, 0x22}});
  EXPECT_EQ(scritture(), prima + 1) << "pushed once, on the change";
  invia({{8, W18, 0x00}});
  EXPECT_FALSE(conversionSettings.getSospensioniAttive());
  EXPECT_EQ(scritture(), prima + 2);
  modelli_->valori().azzeraSospensioniHp4();
  EXPECT_FALSE(modelli_->valori().getFlagHp4());

  // The rider starts an ECU calibration; the ECU reports its end.
  modello(40);
  prima = scritture();
  modelli_->valori().attivaCalibrazioneAprilia();
  EXPECT_EQ(scritture(), prima + 1);
  invia({{1, W18, 0x01}});
  EXPECT_TRUE(visibile("labelEcu39"));
  invia({{1, W18, 0x01}, {6, W18, 0x01}});
  invia({{1, W18, 0x02}});
  EXPECT_FALSE(visibile("labelEcu39"));

  // The MV Agusta's traction level follows into the settings on a change.
  modello(29);
  invia({{3, W18, 0x30}, {4, W20, 9}});
  EXPECT_EQ(conversionSettings.getLivelloDtc(), 3);
  EXPECT_EQ(modelli_->comandi().getErroriMv()[3], 9u);
}

// A stand-by or shutdown during a calibration: the flag goes, and the race
// screen's indication with it; the ECU's later end bit changes nothing.
TEST_F(ModelDispatchTest, ACalibrationForgottenAtStandByTakesItsIndicationAlong) {
  modello(64);
  modelli_->valori().attivaCalibrazioneAprilia();
  invia({{7, W18, 0x01}});
  ASSERT_TRUE(visibile("labelEcu39"));
  modelli_->valori().azzeraCalibrazioneAprilia();
  invia({{7, W18, 0x01}});
  EXPECT_FALSE(visibile("labelEcu39"));
  modelli_->valori().azzeraCalibrazioneAprilia();
  invia({{7, W18, 0x01}, {6, W18, 0x01}});
  EXPECT_FALSE(visibile("labelEcu39"));
}

// The GSX-R's record: word 18 of samples 6, 7, 8 and 4, refreshed and handed
// to page 54 on screen only when a watched word changed.
TEST_F(ModelDispatchTest, TheGsxrDiagnosisRecordFollowsTheWatchedWords) {
  std::vector<int> alimentate;
  modelli_->setAggiornaPagina([&alimentate](int id) { alimentate.push_back(id); });
  modello(57);
  EXPECT_EQ(modelli_->altri().getDiagnosiGsxr(), (DiagnosiGsxr{0, 0, 0, 0}));
  gui_->showPage(PageId::kGsxrPage);
  invia({{6, W18, 0x81}, {7, W18, 0x02}, {8, W18, 0x04}, {4, W18, 0x08}, {3, W18, 5}});
  EXPECT_EQ(modelli_->altri().getDiagnosiGsxr(), (DiagnosiGsxr{0x81, 0x02, 0x04, 0x08}));
  invia({{6, W18, 0x81}, {7, W18, 0x02}, {8, W18, 0x04}, {4, W18, 0x08}, {3, W18, 9}});
  EXPECT_EQ(alimentate, std::vector<int>{PageId::kGsxrPage}) << "sample 3 is not watched";
  invia({{6, W18, 0x81}, {7, W18, 0x02}, {8, W18, 0x04}, {4, W18, 0x08}, {1, W18, 1}});
  EXPECT_EQ(alimentate.size(), 2u) << "sample 1 is watched, though not in the record";
  gui_->showPage(PageId::kRaceWidgetQuor);
  invia({{6, W18, 0x80}});
  EXPECT_EQ(modelli_->altri().getDiagnosiGsxr(), (DiagnosiGsxr{0x80, 0, 0, 0}));
  EXPECT_EQ(alimentate.size(), 2u) << "the page is fed only while shown";
}

TEST_F(ModelDispatchTest, WordsOutOfRangeAndModelsWithoutARowShowNothingWrong) {
  // Every bit set in every ECU word of every sample.
  SensorDataPacket pieno;
  for (SensorSample& c : pieno.campioni)
    for (int w : {W18, W19, W20}) c.parole[w] = 0xFFFFFFFFu;
  for (unsigned codice :
       {15u, 16u, 17u, 18u, 19u, 20u, 29u, 38u, 39u,  40u,  43u,  51u,  52u,  56u,  58u,  61u, 64u, 75u, 76u,
        82u, 85u, 87u, 88u, 92u, 93u, 97u, 98u, 100u, 102u, 104u, 105u, 106u, 107u, 108u, 8u,  21u, 200u}) {
    SCOPED_TRACE(codice);
    modello(codice);
    modelli_->inoltra(pieno);
    modelli_->inoltra(SensorDataPacket());
  }
  // A model without a row: nothing forwarded, nothing sent.
  modello(8);
  frasi();
  invia({{2, W18, 5}});
  EXPECT_TRUE(frasi().empty());
}

}  // namespace
