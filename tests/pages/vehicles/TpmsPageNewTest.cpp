/*
 * Checks page 52, which shows the tyre sensors' readings and sets the identifiers they are known
 * by. Each wheel has four sets, A to D, and the identifier of the set in use goes to the
 * acquisition settings and to the board. The full editions read the sensors from the board's
 * packet. The Bluetooth-only edition reads them from CAN channels and adds an OFF state past set
 * D, which removes the receiver's channels when confirmed. Which tests run is therefore decided by
 * Edition::bluetoothOnly. In the page's calls wheel 0 is the front and wheel 1 the rear.
 */
#include <gtest/gtest.h>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "pages/vehicles/sensors/TpmsPageNew.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/TpmsSwitch.h"

namespace {

// Row numbers in cursor order: the set and the identifier of the front wheel, then those of the
// rear.
enum Riga { kSetAnteriore, kIdAnteriore, kSetPosteriore, kIdPosteriore };

// Page 52 from the inputs-and-gears menu.
class TpmsPageNewTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerPage<TpmsPageNew>(PageId::kTpmsPageNew, i2c.get(), static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
    // The sensors on, as the full editions have them always.
    impostaTipoMotoSenzaSeguito(14);
    TpmsSwitch().imposta(1);
  }
  TpmsPageNew* apriTpms() {
    // The menu goes first so that the long UP returns to it, as several tests expect.
    controller->showPage(PageId::kMenuConfiguraPage);
    controller->goToPage(PageId::kTpmsPageNew);
    return dynamic_cast<TpmsPageNew*>(top());
  }
  // The two identifiers of the board's last 0x8E command.
  std::pair<unsigned, unsigned> identificativiScheda() {
    // Each identifier travels as three bytes, the highest first: 4444444 is 67, 209, 28, as 67 x
    // 65536 + 209 x 256 + 28. Later commands overwrite earlier ones in the loop, so the last one
    // counts. Without an 0x8E command the result is {0, 0}, the same as for two empty identifiers.
    unsigned a = 0, b = 0;
    for (const SimulatedBoard::Scrittura& s : pushes()) {
      if (s.comando != 0x8E) continue;
      a = unsigned(s.dati[0]) << 16 | unsigned(s.dati[1]) << 8 | s.dati[2];
      b = unsigned(s.dati[3]) << 16 | unsigned(s.dati[4]) << 8 | s.dati[5];
    }
    return {a, b};
  }
};

TEST_F(TpmsPageNewTest, TheSensorsReadingsInTheUnitsOfTheSettings) {
  if constexpr (Edition::bluetoothOnly) GTEST_SKIP() << "the readings come from CAN channels";
  SensorDataPacket p;
  // Samples 0 to 2 are the front's pressure, temperature and battery, 3 to 5 the rear's. A raw
  // temperature of 75 reads 20.0, while a raw 0 reads 0.0 in both scales, not 32.0 in Fahrenheit.
  const int grezzi[6] = {230, 75, 87, 0, 0, 100};
  for (int s = 0; s < 6; ++s) p.campioni[s].parole[SensorSample::MULTIPLEX] = std::uint32_t(grezzi[s]);
  // Unit 0 is bar and Celsius, 1 psi and Fahrenheit, 2 psi and Celsius, 3 bar and Fahrenheit. The
  // psi figure comes from the unrounded pressure: 3.15 x 14.5 would give 45.68, not 45.69.
  const struct {
    unsigned unita;
    std::vector<QString> anteriore;
    std::vector<QString> posteriore;
  } cases[] = {
      {0, {"3.15", "20.0", "87"}, {"0.00", "0.0", "100"}},
      {1, {"45.69", "68.0", "87"}, {"0.00", "0.0", "100"}},
      {2, {"45.69", "20.0", "87"}, {"0.00", "0.0", "100"}},
      {3, {"3.15", "68.0", "87"}, {"0.00", "0.0", "100"}},
  };
  TpmsPageNew* pagina = apriTpms();
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(titolo(), "Configurazione sensori TPMS ");
  // A plain "0" means no reading yet; a reading of zero is shown as "0.00".
  EXPECT_EQ(pagina->display(0, 0), "0") << "nothing before the first packet";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unita);
    currentVisualSettings->setUnitaVel(c.unita);
    controller->loadCurrentPage();
    // The packet is given again after each change of unit, since the readings are turned into text
    // when a packet arrives.
    pagina->aggiornaValori(p);
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(pagina->display(0, g), c.anteriore[std::size_t(g)]);
      EXPECT_EQ(pagina->display(1, g), c.posteriore[std::size_t(g)]);
    }
    if (c.unita == 0) screenshot("page52_TpmsPageNew");
  }
}

TEST_F(TpmsPageNewTest, ASetStepShowsItsIdentifierAndTheSetsNeverWrap) {
  // Each identifier repeats one digit, so the row shows at once which set it came from. Indexes 0,
  // 1 and 3 are the sets A, B and D.
  acquisitionSettings.setId1CodeSet("1111111", 0);
  acquisitionSettings.setId1CodeSet("2222222", 1);
  acquisitionSettings.setId1CodeSet("4444444", 3);
  acquisitionSettings.setId1Code("1111111");
  TpmsPageNew* pagina = apriTpms();
  EXPECT_EQ(pagina->set(0), "A");
  EXPECT_EQ(value(kIdAnteriore), "1111111");
  press("Dd");
  EXPECT_EQ(pagina->set(0), "A") << "DN at A keeps A";
  press("u");
  EXPECT_EQ(pagina->set(0), "B");
  EXPECT_EQ(value(kIdAnteriore), "2222222");
  press("uu");
  EXPECT_EQ(pagina->set(0), "D");
  press("u");
  // Where the switch is the rider's, UP at D switches the sensors off.
  EXPECT_EQ(pagina->set(0), Edition::bluetoothOnly ? "OFF" : "D") << "UP at D keeps D";
  // The identifier stays that of set D, also where this last step has switched the sensors off.
  EXPECT_EQ(value(kIdAnteriore), "4444444");
  EXPECT_TRUE(isEditing(kSetAnteriore));
  pushes();
  press("U");
  EXPECT_EQ(current(), PageId::kTpmsPageNew) << "confirming keeps the page";
  // Confirming stores the set's index, 3 for D, and copies its identifier to id1Code, the one in
  // use.
  EXPECT_EQ(saved("acquisitionSettings.cfg", "code_corrente_front"), "3");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id1Code"), "4444444");
  EXPECT_EQ(identificativiScheda(),
            Edition::bluetoothOnly ? std::make_pair(0u, 0u) : std::make_pair(4444444u, 0u))
      << "with the sensors off the board hears of none";
}

TEST_F(TpmsPageNewTest, ATypedIdentifierGoesToTheSetInUseOfBothWheelsAndToTheBoard) {
  // The rear is put on set C, index 2, with an identifier of its own, to show that an edit of the
  // front stores the rear's as well.
  acquisitionSettings.setCode_corrente_rear(2);
  acquisitionSettings.setId2Code("7654321");
  apriTpms();
  // The front's last digit 0 -> 2, the one left of it 0 -> 9.
  press(
      "dD"
      "uu"
      "D"
      "d"
      "U");
  EXPECT_EQ(value(kIdAnteriore), "0000092");
  EXPECT_FALSE(isEditing(kIdAnteriore));
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id1Code_A"), "0000092");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "id2Code_C"), "7654321") << "the rear's too, under its set";
  EXPECT_EQ(identificativiScheda(), std::make_pair(92u, 7654321u));
  press("U");
  EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
}

// A set index from a hand-edited file, negative or past D, is taken within A..D.
TEST_F(TpmsPageNewTest, AStoredSetOutsideTheFourIsTakenWithinThem) {
  const struct {
    const char* what;
    const char* anteriore;
    const char* posteriore;
    const char* setAnteriore;
    const char* setPosteriore;
  } cases[] = {{"negative", "-1", "-7", "A", "A"}, {"past D", "4", "99", "D", "D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file replaces the settings as a whole, so it has to switch the sensors on again itself:
    // the switch set in SetUp is lost when it is loaded.
    writeFile("/home/root/settings/acquisitionSettings.cfg",
              std::string("tpms_attivo=1\ncode_corrente_front=") + c.anteriore +
                  "\ncode_corrente_rear=" + c.posteriore + "\n");
    acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
    TpmsPageNew* pagina = apriTpms();
    EXPECT_EQ(pagina->set(0), c.setAnteriore);
    EXPECT_EQ(pagina->set(1), c.setPosteriore);
    // Stepped down it stops at A.
    press(
        "ddD"
        "dddddd"
        "U");
    EXPECT_EQ(pagina->set(1), "A");
    // Unlike the sets, the cursor does wrap: from row 3 it goes on to row 0.
    EXPECT_EQ(cursori("dd"), (std::vector<int>{kIdPosteriore, kSetAnteriore}));
    press("U");
    EXPECT_EQ(saved("acquisitionSettings.cfg", "code_corrente_rear"), "0");
  }
}

// What the board receives of identifiers from a file: 24 bits at most, 0 for no number.
TEST_F(TpmsPageNewTest, IdentifiersAtTheLimitsReachTheBoardCapped) {
  // 16777215 is 2^24 - 1, the most three bytes can hold. 16777216 is capped to it, and so is
  // 99999999999, which would not fit 32 bits either. "12x" counts as its leading 12, while "abc"
  // and the empty text count as 0.
  const struct {
    const char* id1;
    const char* id2;
    unsigned a;
    unsigned b;
  } cases[] = {{"16777215", "16777216", 16777215, 16777215},
               {"99999999999", "0000000", 16777215, 0},
               {"12x", "", 12, 0},
               {"abc", "0000001", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id1);
    acquisitionSettings.setId1Code(c.id1);
    acquisitionSettings.setId2Code(c.id2);
    apriTpms();
    // The cap is for the board alone: the page shows the stored text as it is.
    EXPECT_EQ(value(kIdAnteriore), c.id1);
    pushes();
    press("U");
    EXPECT_EQ(identificativiScheda(), std::make_pair(c.a, c.b));
  }
}

// The Bluetooth-only edition's sensors: a receiver on the CAN bus.
class TpmsPageCanTest : public TpmsPageNewTest {
 protected:
  void SetUp() override {
    // The base is set up before the skip, because TearDown still runs for a skipped test. A skip
    // here keeps the test body from running at all.
    TpmsPageNewTest::SetUp();
    if constexpr (!Edition::bluetoothOnly) GTEST_SKIP() << "the full editions read the board's packet";
  }
  // One wheel's channels (first 118 front, 123 rear): identifier high and
  // low part, battery, temperature, pressure.
  void canali(int primo, float alto, float basso, float batteria, float temperatura, float pressione) {
    const float valori[] = {alto, basso, batteria, temperatura, pressione};
    // Fills five channels in a row, 118 to 122 for the front and 123 to 127 for the rear. The page
    // picks them up at its next aggiornaValori.
    for (int i = 0; i < 5; ++i) cockpit->valoriCanaleCan[primo + i] = valori[i];
  }
  std::vector<QString> mostrati(TpmsPageNew* p, int ruota) const {
    // Pressure, temperature, battery: the reverse of the order in which canali takes them.
    return {p->display(ruota, 0), p->display(ruota, 1), p->display(ruota, 2)};
  }
  QColor colore(int riga) const { return rows()->captionLabel(riga)->palette().color(QPalette::WindowText); }
  std::string record(int c) const {
    // Name and type in one text, such as "FrontPress/9", so that one comparison covers both.
    return canSettings.getNomeCanale(c) + "/" + std::to_string(canSettings.getTipoCanale(c));
  }
};

TEST_F(TpmsPageCanTest, ANewUnitOpensWithTheSensorsOff) {
  // Undoes the switch that the base's SetUp turned on, and has to come before the page is opened.
  acquisitionSettings.setTpms_attivo(0);
  TpmsPageNew* pagina = apriTpms();
  EXPECT_TRUE(pagina->isSpento());
  EXPECT_EQ(pagina->set(0), "OFF");
  EXPECT_EQ(pagina->set(1), "OFF");
  EXPECT_EQ(colore(kSetAnteriore), QColor(Qt::white)) << "only the first row stays bright";
  for (int r : {kIdAnteriore, kSetPosteriore, kIdPosteriore}) EXPECT_EQ(colore(r), QColor(Qt::gray)) << r;
  screenshot("page52_TpmsPageNew_Gorvel_off");
}

// Front 1234567 = 18 x 65536 + 54919, rear 7654321 = 116 x 65536 + 52145.
TEST_F(TpmsPageCanTest, TheMatchingSensorsReadingsInTheUnitsOfTheSettings) {
  acquisitionSettings.setId1Code("1234567");
  acquisitionSettings.setId2Code("7654321");
  canali(118, 18, 54919, 87, 21.5f, 2.5f);
  canali(123, 116, 52145, 64, 30, 2);
  // The pressures are in bar and the temperatures in Celsius as received: 2.5 x 14.5 = 36.25 and
  // 21.5 x 1.8 + 32 = 70.7.
  const struct {
    unsigned unita;
    std::vector<QString> anteriore;
    std::vector<QString> posteriore;
  } cases[] = {
      {0, {"2.50", "21.5", "87"}, {"2.00", "30.0", "64"}},
      {1, {"36.25", "70.7", "87"}, {"29.00", "86.0", "64"}},
      {2, {"36.25", "21.5", "87"}, {"29.00", "30.0", "64"}},
      {3, {"2.50", "70.7", "87"}, {"2.00", "86.0", "64"}},
  };
  TpmsPageNew* pagina = apriTpms();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unita);
    currentVisualSettings->setUnitaVel(c.unita);
    controller->loadCurrentPage();
    // The packet is empty because the readings come from the channels; the call is what makes the
    // page look at them.
    pagina->aggiornaValori(SensorDataPacket());
    EXPECT_EQ(mostrati(pagina, 0), c.anteriore);
    EXPECT_EQ(mostrati(pagina, 1), c.posteriore);
    if (c.unita == 0) screenshot("page52_TpmsPageNew_Gorvel_on");
  }
}

// A wheel whose received identifier is not its stored one keeps what it shows.
TEST_F(TpmsPageCanTest, OnlyTheStoredIdentifierInUseMatches) {
  // Both halves have to agree with the stored identifier: 4661 or a high part of 1 is refused
  // against 4660. A stored 0 matches nothing, not even a received 0, so a wheel without an
  // identifier takes no reading from an idle channel.
  const struct {
    const char* what;
    const char* memorizzato;
    float alto;
    float basso;
    bool mostra;
  } cases[] = {
      {"matching (the one-frame models' high part is always 0)", "0004660", 0, 4660, true},
      {"another sensor", "0004660", 0, 4661, false},
      {"the high part differs", "0004660", 1, 4660, false},
      {"stored none, received 0", "0000000", 0, 0, false},
      {"stored text that is no number, received 0", "12x", 0, 0, false},
      {"received 18 x 65536 + 54919 against 1234566", "1234566", 18, 54919, false},
  };
  TpmsPageNew* pagina = apriTpms();
  float pressione = 1.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setId1Code(c.memorizzato);
    acquisitionSettings.setId2Code(c.memorizzato);
    // A new pressure for each case makes a wrong match visible. The first case shows 1.25, and the
    // others have to keep that text while 1.50 to 2.50 arrive. Steps of a quarter are exact in a
    // float, so the expected text has no rounding in it.
    pressione += 0.25f;
    canali(118, c.alto, c.basso, 50, 20, pressione);
    canali(123, c.alto, c.basso, 60, 25, pressione);
    // Taken before the update, as the texts a wheel without a match has to keep.
    const std::vector<QString> prima[] = {mostrati(pagina, 0), mostrati(pagina, 1)};
    pagina->aggiornaValori(SensorDataPacket());
    const QString p = QString::asprintf("%.2f", double(pressione));
    const std::vector<QString> anteriore{p, "20.0", "50"};
    const std::vector<QString> posteriore{p, "25.0", "60"};
    EXPECT_EQ(mostrati(pagina, 0), c.mostra ? anteriore : prima[0]);
    EXPECT_EQ(mostrati(pagina, 1), c.mostra ? posteriore : prima[1]);
  }
}

// Off at set D and on again with DN, each confirmed with a long UP on a set
// row: the switch stored, the receiver's channels removed or installed, the
// CAN file written, the CAN lists rebuilt and the displays at 0.
TEST_F(TpmsPageCanTest, TheSensorsSwitchedOffAndOnFromASetRow) {
  acquisitionSettings.setId1Code("0000007");
  canali(118, 0, 7, 80, 20, 2.5f);
  TpmsPageNew* pagina = apriTpms();
  pagina->aggiornaValori(SensorDataPacket());
  ASSERT_EQ(pagina->display(0, 0), "2.50");
  ASSERT_EQ(record(130), "FrontPress/9");
  // The rebuilds are counted from here, so the checks below add 1, 2 and 3 to this number.
  const int elenchi = cockpit->elenchiIndirizzi;

  press("D");
  // From A the first three steps reach D and the fourth goes past it to OFF. The switch is shared,
  // so the rear's row reads OFF as well.
  press("uuuu");
  EXPECT_EQ(pagina->set(0), "OFF");
  EXPECT_EQ(pagina->set(1), "OFF");
  EXPECT_TRUE(pagina->isSpento());
  EXPECT_EQ(record(130), "FrontPress/9") << "nothing changes before the confirmation";
  press("U");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "tpms_attivo"), "0");
  // Records 126 to 135 are the receiver's ten, five for each wheel. Once removed, a record is
  // named after its number less 7 and has type 0, so 130 becomes "canale123/0".
  for (int r = 126; r <= 135; ++r) EXPECT_EQ(record(r), "canale" + std::to_string(r - 7) + "/0") << r;
  EXPECT_EQ(saved("canSettings.cfg", "canale130"), canChannelRecordToText(canChannelResetRecord(130)));
  EXPECT_EQ(cockpit->elenchiIndirizzi, elenchi + 1);
  // A confirmation on a set row puts back the plain "0" of a page without readings, where 2.50
  // stood before.
  EXPECT_EQ(mostrati(pagina, 0), (std::vector<QString>{"0", "0", "0"}));

  // On again: DN on the set row.
  press("D");
  press("d");
  EXPECT_FALSE(pagina->isSpento());
  // The set was still D behind the OFF, so the one DN both switches the sensors on and steps from
  // D to C.
  EXPECT_EQ(pagina->set(0), "C");
  press("U");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "tpms_attivo"), "1");
  EXPECT_EQ(record(130), "FrontPress/9");
  EXPECT_EQ(saved("canSettings.cfg", "canale130"),
            "9,FrontPress,1,0.013760,-0.013760,0,1688,7,7,0000000011111111,0,0,8,0,2");
  EXPECT_EQ(cockpit->elenchiIndirizzi, elenchi + 2);

  // The rear set row too; an identifier row neither zeroes nor rebuilds.
  pagina->aggiornaValori(SensorDataPacket());
  // Two rows down to the rear's set. The switch does not change this time, yet confirming a set
  // row rebuilds the lists all the same.
  press("ddD");
  press("U");
  EXPECT_EQ(cockpit->elenchiIndirizzi, elenchi + 3);
  pagina->aggiornaValori(SensorDataPacket());
  // The confirmation zeroed the displays, and the update after it found no match: the channels
  // still send 7, which was the identifier of the set in use before.
  EXPECT_EQ(pagina->display(0, 0), "0") << "set C's identifier is not the sensor's";
  press("dD");
  press("U");
  // The count has not moved, so ending the edit of an identifier leaves the CAN lists alone.
  EXPECT_EQ(cockpit->elenchiIndirizzi, elenchi + 3);
}

// Leaving the page while browsing stores the switch as it is: no channel moves.
TEST_F(TpmsPageCanTest, LeavingThePageInstallsAndRemovesNothing) {
  const struct {
    const char* what;
    unsigned tpms;
  } cases[] = {{"on", 1}, {"off", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TpmsSwitch().imposta(c.tpms);
    // A name of the test's own acts as a marker: installing the channels would write "FrontPress"
    // over it and removing them "canale123".
    canSettings.setNomeCanale(130, "Mine");
    canSettings.salva();
    // Read after the save and before the page opens, so that any rewriting of the CAN file with
    // other contents would show in the comparison.
    const std::string file = readFile("/home/root/settings/canSettings.cfg");
    const int elenchi = cockpit->elenchiIndirizzi;
    apriTpms();
    // No edit is open, so this long UP leaves the page; it is not the confirmation on a set row
    // that installs or removes the channels.
    press("U");
    EXPECT_EQ(current(), PageId::kMenuConfiguraPage);
    EXPECT_EQ(saved("acquisitionSettings.cfg", "tpms_attivo"), std::to_string(c.tpms));
    EXPECT_EQ(canSettings.getNomeCanale(130), "Mine");
    EXPECT_EQ(readFile("/home/root/settings/canSettings.cfg"), file);
    EXPECT_EQ(cockpit->elenchiIndirizzi, elenchi);
  }
}

}  // namespace
