/*
 * Checks the alarm logic from raw channel values to the characters of the "$ALLARM," sentence:
 * warning lamps, shift light, watched channels, best-split events, gear and the data logger's
 * status. A test writes settings and raw values, sets the clock, then has the alarms evaluated and
 * reads back either their state or the sentence captured by a fake serial line. Time comes from a
 * field that the tests move, so holding times are exact. The raw table and the serial line are
 * shared with the Alarms object, which sees later changes without being rebuilt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "can/CanSettings.h"
#include "controller/Alarms.h"
#include "controller/ChannelTable.h"
#include "core/AlarmSettings.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// Start of the clock in milliseconds; crea() returns to it, and the lamp steps count from it.
constexpr std::int64_t kT0 = 1000000000;

// Where channel i of the alarm settings sits among the sentence's 34
// characters after "$ALLARM,"; -1 for the channels it leaves out.
int posizione(int canale) {
  if (canale == 0) return 0;
  // Channels 8 to 19 take places 1 to 12.
  if (canale >= 8 && canale <= 19) return canale - 7;
  // Channel 24 takes place 13 and channel 44 the last one, 33. Channel 38, where the third mirror
  // of the shift light starts, lands on 27.
  if (canale >= 24) return canale - 11;
  return -1;
}

class AlarmsTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // The water case switches the units in visualSettingsPista, which counts only while these are
    // the current settings.
    currentVisualSettings = &visualSettingsPista;
    // Engine speed, water, oil and fuel decoded with gain 1: raw is the value.
    for (int c : {1, 4, 5, 6}) {
      canSettings.setTipoCanale(c, 2);
      canSettings.setMinimo(c, 1);
      canSettings.setMassimo(c, 0);
      canSettings.setFormato(c, 0);
    }
    // The line must be open before a sentence is asked for: on a closed one none is built.
    seriale.apri();
  }

  // Builds a fresh Alarms with no lamp lit and the clock at its start. Settings and raw values are
  // not reset, so those of an earlier case remain.
  void crea() {
    adesso = kT0;
    Alarms::Azioni a;
    a.trascorsoMs = [this] { return adesso; };
    a.avvioInCorso = [] { return false; };
    allarmi = std::make_unique<Alarms>(tabella, seriale.linea, std::move(a));
  }

  // The alarm characters and the gear of the sentence just sent (without
  // the data logger's three after them).
  std::string caratteri() {
    // Evaluates and sends in one call. Exactly one sentence must have arrived since the last
    // reading, so one left unread by a test would give "<no sentence>" here.
    allarmi->gestisciAllarmi();
    const std::vector<std::string> frasi = seriale.frasi();
    if (frasi.size() != 1 || frasi[0].rfind("$ALLARM,", 0) != 0) return "<no sentence>";
    // Skips the 8 characters of "$ALLARM," and takes 34 alarm characters plus the gear.
    return frasi[0].substr(8, 35);
  }

  // Direction 3 lights the channel above the threshold, 2 below it, and 0 makes no comparison.
  // With effetto set, a lit LED can flash.
  static void canale(int i, unsigned codice, unsigned direzione, float soglia, bool effetto = false) {
    alarmSettings.setCanaleAllarme(i, AlarmChannel{codice, direzione, soglia, effetto});
  }

  std::int64_t adesso = kT0;
  ChannelTable tabella;
  SerialeDiProva seriale;
  // Declared last and so destroyed first, while the clock, the table and the serial line it uses
  // still exist.
  std::unique_ptr<Alarms> allarmi;
};

TEST_F(AlarmsTest, LampsSwitchOnStrictComparisonsAndHoldTheirState) {
  struct Passo {
    std::int64_t ms;  // after the start
    int grezzo;
    bool accesa;
  };
  struct Caso {
    const char* what;
    std::function<void()> imposta;
    Alarms::Spia spia;
    int canale;  // raw channel of the value
    std::vector<Passo> passi;
  };
  // In the battery case the raw values times 32 mV give 11.904 V for 372, 12.000 V for 375 and
  // 12.096 V for 378. The low value at 500 ms lights nothing, as the first second has not passed.
  // At 1600 ms the lamp has been on for 500 ms and stays; at 2200 ms it has been on for 1100 ms
  // and goes out.
  const Caso casi[] = {
      {"battery 12.0 V (32 mV steps): on below, on at 12.0, off above but not within 1 s",
       [this] {
         impostaTipoMotoSenzaSeguito(71);
         conversionSettings.setSogliaBatt(12.0f);
       },
       Alarms::kBatteria,
       ChannelTable::kBatteria,
       {{500, 372, false}, {1100, 372, true}, {1500, 375, true}, {1600, 378, true}, {2200, 378, false}}},
      {"water 100 C in degrees F compares with 212",
       [] {
         // The threshold of 100 C becomes 212 F. A reading of 100 equals it and does not light the
         // lamp, 101 is 213.8 F and does, and 99 is 210.2 F and puts it out.
         conversionSettings.setSogliaTemp(100);
         visualSettingsPista.setUnitaVel(1);
       },
       Alarms::kAcqua,
       ChannelTable::kAcqua,
       {{1100, 100, false}, {1200, 101, true}, {2300, 99, false}}},
      {"fuel below its threshold, the usual second",
       [] {
         // The direction flag true means the lamp lights below the threshold; the oil case uses
         // false for above.
         conversionSettings.setSogliaBenzina(10);
         conversionSettings.setVersoBenzina(true);
       },
       Alarms::kBenzina,
       ChannelTable::kBenzina,
       {{1100, 5, true}, {2200, 20, false}}},
      {"fuel on model 47: off 90 s after the last low reading",
       [this] {
         // The wait starts again at the low reading of 60000 ms: 149000 is 89 s later, still lit,
         // and 150200 is 90.2 s later, off.
         impostaTipoMotoSenzaSeguito(47);
         conversionSettings.setSogliaBenzina(10);
         conversionSettings.setVersoBenzina(true);
       },
       Alarms::kBenzina,
       ChannelTable::kBenzina,
       {{1100, 5, true}, {5000, 20, true}, {60000, 5, true}, {149000, 20, true}, {150200, 20, false}}},
      {"oil above its threshold",
       [] {
         // At 50, equal to the threshold, neither comparison holds and the lamp keeps its state;
         // 40 puts it out.
         conversionSettings.setSogliaOlio(50);
         conversionSettings.setVersoOlio(false);
       },
       Alarms::kOlio,
       ChannelTable::kOlio,
       {{1100, 60, true}, {2200, 50, true}, {3300, 40, false}}},
  };
  // The settings must come before crea(). The cases run in order within one test, so what one sets
  // is still there for the next.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    c.imposta();
    crea();
    for (const Passo& p : c.passi) {
      SCOPED_TRACE(p.ms);
      adesso = kT0 + p.ms;
      tabella.grezzi[std::size_t(c.canale)] = p.grezzo;
      // The clock and the raw value are both set before this call, which judges the lamp on the
      // two together.
      allarmi->aggiornaSpie();
      EXPECT_EQ(allarmi->isAccesa(c.spia), p.accesa);
    }
  }
}

TEST_F(AlarmsTest, ShiftLightAndRpmChannels) {
  // LEDs 1..7 at 9000..15000 rpm; channels 24..30 mirror them in the sentence.
  for (int i = 1; i <= 7; ++i) canale(i, 8, 3, 8000.0f + 1000.0f * float(i), true);
  // In the expected strings 0 is off, 1 lit and 2 flashing. At 12500 rpm the thresholds 9000 to
  // 12000 are exceeded, so four LEDs light; at 12000 the fourth is only equalled and stays dark.
  // At 15500 LED 7's 15000 is passed too, and with fuorigiri at 0 all seven flash.
  struct Caso {
    const char* what;
    unsigned modRpm;
    bool singolo;
    unsigned fuorigiri;
    int giri;
    std::string led;  // LEDs 1..7
  } casi[] = {
      {"four LEDs lit", 0, false, 1, 12500, "1111000"},
      {"at a threshold exactly, not lit", 0, false, 1, 12000, "1110000"},
      {"single LED: only the highest one exceeded", 0, true, 1, 12500, "0001000"},
      {"flashing by its effect once the rpm mode allows it", 1, false, 1, 12500, "2222000"},
      {"over the top threshold the whole light flashes", 0, false, 0, 15500, "2222222"},
      {"nothing lit at idle", 0, false, 0, 1300, "0000000"},
  };
  // One object serves all the cases, because the settings changed between them are taken up at the
  // next sentence.
  crea();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    alarmSettings.setModRpm(c.modRpm);
    alarmSettings.setSingleLed(c.singolo);
    alarmSettings.setFuorigiri(c.fuorigiri);
    tabella.grezzi[ChannelTable::kGiri] = c.giri;
    const std::string s = caratteri();
    ASSERT_EQ(s.size(), 35u) << s;
    std::string led;
    // Read after caratteri(), whose evaluation sets the states of the LEDs.
    for (int i = 1; i <= 7; ++i) led += char('0' + allarmi->statoLed(i));
    EXPECT_EQ(led, c.led);
    // LEDs 1 to 7 have no place of their own in the sentence and show through their mirrors:
    // places 13 to 19 here, 27 to 33 for the third.
    EXPECT_EQ(s.substr(std::size_t(posizione(24)), 7), c.led) << "first mirror";
    EXPECT_EQ(s.substr(std::size_t(posizione(38)), 7), c.led) << "third mirror";
  }
}

TEST_F(AlarmsTest, ChannelsWatchTheirValues) {
  crea();
  tabella.grezzi[ChannelTable::kGiri] = 6000;
  tabella.grezzi[ChannelTable::kAcqua] = 95;
  canale(0, 8, 3, 5000);     // engine speed above
  canale(8, 11, 2, 100);     // water below
  canale(9, 11, 3, 100);     // water above: not lit
  // Code 155 compares the value left by channel 9, so the order of the channels matters: 95 is not
  // above 5500 and the channel stays dark.
  canale(10, 155, 3, 5500);  // the value of the channel before it: water 95
  canale(11, 8, 0, 0);       // direction 0: never lit, its value taken all the same
  // Channel 11 is dark but still passes on its 6000, which is above 5500.
  canale(12, 155, 3, 5500);  // channel 11's engine speed, 6000
  const std::string s = caratteri();
  EXPECT_EQ(s[std::size_t(posizione(0))], '1');
  EXPECT_EQ(s[std::size_t(posizione(8))], '1');
  EXPECT_EQ(s[std::size_t(posizione(9))], '0');
  EXPECT_EQ(s[std::size_t(posizione(10))], '0');
  EXPECT_EQ(s[std::size_t(posizione(11))], '0');
  EXPECT_EQ(s[std::size_t(posizione(12))], '1');
}

TEST_F(AlarmsTest, BestSplitEventsLightTheirChannelForFiveSeconds) {
  crea();
  // Codes 15 and 26 light on an event, not on a comparison, which is why direction and threshold
  // can both be 0.
  canale(13, 15, 0, 0);  // best-split event 1
  canale(14, 26, 0, 0);  // best-split event 4
  EXPECT_EQ(caratteri()[std::size_t(posizione(13))], '0');
  allarmi->segnaBst(1);
  // Exactly 5000 ms after the event it still counts; the millisecond added below ends it.
  adesso += 5000;
  std::string s = caratteri();
  EXPECT_EQ(s[std::size_t(posizione(13))], '1');
  EXPECT_EQ(s[std::size_t(posizione(14))], '0');
  adesso += 1;
  EXPECT_EQ(caratteri()[std::size_t(posizione(13))], '0');
  // The clock goes back to 4001 ms after the event, inside the five seconds. The channel stays
  // dark because the event was cleared when it ran out, not merely compared with the time again.
  adesso -= 1000;  // once over, the event is forgotten
  EXPECT_EQ(caratteri()[std::size_t(posizione(13))], '0');
}

TEST_F(AlarmsTest, TheSentenceHasThirtyFourCharactersAndTheGear) {
  crea();
  // Channel 7 from a preset the default vehicle does not have: no gear.
  canSettings.setTipoCanale(7, 0);
  // No alarm is set, so all 34 characters are 0, and "-" stands for a gear that cannot be decoded.
  EXPECT_EQ(caratteri(), std::string(34, '0') + "-");
  canSettings.setTipoCanale(7, 2);
  canSettings.setMinimo(7, 1);
  tabella.grezzi[ChannelTable::kMarcia] = 4;
  EXPECT_EQ(caratteri(), std::string(34, '0') + "4");
  // The gear is added to the character '0': '0' is 48, and 48 + 10 is 58, the colon.
  tabella.grezzi[ChannelTable::kMarcia] = 10;
  EXPECT_EQ(caratteri().back(), ':') << "gears past 9 take the characters after it";
  tabella.grezzi[ChannelTable::kMarcia] = 70000;
  EXPECT_EQ(caratteri().back(), '-') << "an absurd gear is no gear, never a byte out of ASCII";
}

TEST_F(AlarmsTest, TheSentenceNeedsSerialLineTwoOnlyAndIsBuiltWhileMuted) {
  SerialeDiProva chiusa;
  Alarms::Azioni a;
  a.trascorsoMs = [this] { return adesso; };
  Alarms senzaLinea(tabella, chiusa.linea, a);
  senzaLinea.gestisciAllarmi();
  // With the line closed the sentence is not even built, so there is no last one to return.
  EXPECT_TRUE(senzaLinea.ultimaFraseAllarmi().isEmpty());

  // The GPS line has no part in it: the board's LEDs listen on serial line 2.
  crea();
  EXPECT_NE(caratteri(), "<no sentence>");
  // Muting differs from closing: nothing goes out, but the sentence is still built and kept. The
  // caratteri() above has already emptied the line of the one sent before.
  seriale.linea.setMuto(true);
  allarmi->gestisciAllarmi();
  EXPECT_TRUE(seriale.frasi().empty());
  EXPECT_EQ(allarmi->ultimaFraseAllarmi().left(8), QStringLiteral("$ALLARM,"));
}

TEST_F(AlarmsTest, SixShiftLightSentencesAfterAResendRequestAndNoneAgain) {
  crea();
  allarmi->inviaFamLed();
  EXPECT_TRUE(seriale.frasi().empty()) << "nothing asked at the start";
  allarmi->reinviaFrasiSbk();
  // Each call sends one sentence at most. The first six carry groups 1 to 6 in order and the last
  // two send nothing.
  for (int i = 0; i < 8; ++i) allarmi->inviaFamLed();
  const std::vector<std::string> frasi = seriale.frasi();
  ASSERT_EQ(frasi.size(), 6u);
  for (unsigned g = 1; g <= 6; ++g) {
    std::string attesa = sbkSettings.buildFamLedSentence(g).toStdString();
    // The built sentence has a closing character that frasi() does not return.
    attesa.pop_back();
    EXPECT_EQ(frasi[g - 1], attesa);
  }

  // A closed line drops them and they count as sent all the same.
  SerialeDiProva chiusa;
  Alarms::Azioni a;
  a.trascorsoMs = [this] { return adesso; };
  Alarms senzaLinea(tabella, chiusa.linea, a);
  senzaLinea.reinviaFrasiSbk();
  for (int i = 0; i < 6; ++i) senzaLinea.inviaFamLed();
  // The count reaches 6 with nothing sent, so opening the line afterwards does not bring the
  // sentences back; that takes another reinviaFrasiSbk().
  EXPECT_EQ(senzaLinea.frasiFamLedInviate(), 6);
  chiusa.apri();
  senzaLinea.inviaFamLed();
  EXPECT_TRUE(chiusa.frasi().empty());
}

// The first character is the fix: 0 none, 1 received, 2 precise. The second is the recorder, where
// error (1) wins over recording (4), recording over key or cable (3), and 0 is idle. The third is
// the CAN in a pulse: 3 active, 1 silent; between pulses it is 0 either way.
TEST(DataLoggerStatus, TheThreeCharactersFromFixRecordingCanAndPhase) {
  using S = Alarms::StatoRegistratore;
  const auto stato = [](bool preciso, bool ricevuto, bool errore, bool registra, bool chiave, bool can) {
    S s;
    s.gpsPreciso = preciso;
    s.gpsRicevuto = ricevuto;
    s.erroreLogger = errore;
    s.registrazione = registra;
    s.chiavettaOCavo = chiave;
    s.canAttivo = can;
    return s;
  };
  const struct {
    const char* what;
    S stato;
    int fase;
    const char* attesi;
  } cases[] = {
      {"all silent, between pulses", stato(false, false, false, false, false, false), 5, "000"},
      {"a precise fix, recording, CAN, in a pulse", stato(true, true, false, true, false, true), 2, "243"},
      {"a fix without precision", stato(false, true, false, false, false, false), 10, "100"},
      {"precision wins over a plain fix", stato(true, false, false, false, false, false), 10, "200"},
      {"a key or the cable, idle", stato(false, false, false, false, true, false), 10, "030"},
      {"a recording wins over the key", stato(false, false, false, true, true, false), 10, "040"},
      {"an error wins over the recording", stato(false, false, true, true, true, false), 10, "010"},
      {"no CAN in a pulse", stato(false, false, false, false, false, false), 0, "001"},
      {"CAN in the second pulse", stato(false, false, false, false, false, true), 9, "003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Alarms::caratteriRegistratore(c.stato, c.fase).toStdString(), c.attesi);
  }
  // Two pulses of four packets, two between, once every 40.
  std::string impulsi;
  // Walks one whole cycle and keeps the third character: phases 0 to 3 and 6 to 9 are the pulses,
  // 4, 5 and 10 to 39 the gaps.
  for (int fase = 0; fase < Alarms::kFasi; ++fase)
    impulsi +=
        Alarms::caratteriRegistratore(stato(false, false, false, false, false, true), fase).toStdString()[2];
  EXPECT_EQ(impulsi, "3333003333" + std::string(30, '0'));
}

TEST_F(AlarmsTest, TheDataLoggersSentenceCarriesItsStatusPaddedTo60) {
  Alarms::StatoRegistratore stato;
  stato.gpsPreciso = true;
  stato.registrazione = true;
  stato.canAttivo = true;
  adesso = kT0;
  Alarms::Azioni a;
  a.trascorsoMs = [this] { return adesso; };
  // Captured by reference, so Alarms asks for the state at each sentence; stato must outlive its
  // use.
  a.statoRegistratore = [&stato] { return stato; };
  allarmi = std::make_unique<Alarms>(tabella, seriale.linea, std::move(a));
  // Three packets beyond a full cycle take the phase past its end, so the wrap to the start is
  // covered too.
  for (int pacchetto = 0; pacchetto < Alarms::kFasi + 3; ++pacchetto) {
    SCOPED_TRACE(pacchetto);
    // The phase moves once per packet, before the sentence that shows it; gestisciAllarmi() alone
    // does not move it.
    allarmi->avanzaFase();
    allarmi->gestisciAllarmi();
    const std::vector<std::string> frasi = seriale.frasi();
    ASSERT_EQ(frasi.size(), 1u);
    const std::string attesa = Alarms::caratteriRegistratore(stato, allarmi->fase()).toStdString();
    // The dashboards' sentence ends with the gear.
    EXPECT_EQ(frasi[0].size(), Edition::dataLogger ? 46u : 43u);
    // 8 characters of header, 34 of alarms and the gear make 43, so the status starts at index 43
    // and brings the length to 46.
    if (Edition::dataLogger) {
      EXPECT_EQ(frasi[0].substr(43), attesa);
    }
  }
  // Between packets the watchdog's sentence repeats the last packet's phase.
  const int fase = allarmi->fase();
  allarmi->gestisciAllarmi();
  EXPECT_EQ(allarmi->fase(), fase);
  const QString frase = allarmi->ultimaFraseAllarmi();
  // Padding goes between the text and its final carriage return: the sentence without its last
  // character opens the result, and the return becomes the 60th character.
  const QString padded = SerialLine2::paddaFrase(frase, 60);
  EXPECT_EQ(padded.size(), 60);
  EXPECT_TRUE(padded.endsWith('\r'));
  EXPECT_TRUE(padded.startsWith(frase.chopped(1)));
}

}  // namespace
