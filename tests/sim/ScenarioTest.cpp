/*
 * Checks the scenario language and the ride that it steers. The text is read into settings and a
 * list of events sorted by time; a bad line makes the reading fail with a message that gives its
 * number. Inputs held from a time on take another path: they are handed to the ride, which puts
 * them into the board's fields when a sample is asked for. The last tests look at the ride itself,
 * its periods in the board's units and its way through the gears.
 */
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/Ride.h"

namespace {

// The README points newcomers at it: it must stay readable.
TEST(Scenario, TheExampleUnderSimReads) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(s.leggiFile(KELVRA_SIM_SCENARIOS "/example.txt", errore)) << errore;
  EXPECT_TRUE(s.costante);
  ASSERT_FALSE(s.eventi.empty());
  EXPECT_EQ(s.eventi.back().tipo, Scenario::FINE);
}

// The "at" lines are out of order on purpose: "end" at 5 s is written first and must come last.
// The two events at 1.5 s keep the order they have in the text. Times and durations in seconds
// become whole milliseconds, so "hold 0.75" is 750.
TEST(Scenario, ReadsEveryStatementAndSortsTheEvents) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("# a run\n"
              "ride constant 80 3\n"
              "wheels 1900 2000   # mm\n"
              "analog 9 40000\n"
              "firmware 4 7\n"
              "power-in-status on\n"
              "bus-khz 100\n"
              "serial2 closed\n"
              "sd absent\n"
              "at 5 end\n"
              "at 4.5 serial2 open\n"
              "at 1.5 up short\n"
              "at 1.5 dn hold 0.75\n"
              "at 1.75 up long\n"
              "at 2 key off\n"
              "at 2.5 power on\n"
              "at 3 usb in\n"
              "at 3 fail 4\n"
              "at 3.25 silent 1\n"
              "at 4 stale 0.5\n",
              errore))
      << errore;
  EXPECT_TRUE(s.costante);
  EXPECT_EQ(s.kmh, 80);
  EXPECT_EQ(s.marcia, 3);
  EXPECT_EQ(s.ruota1, 1900);
  EXPECT_EQ(s.versione2, 7);
  EXPECT_TRUE(s.alimentazioneNellaParolaDiStato);
  EXPECT_EQ(s.busKhz, 100);
  EXPECT_TRUE(s.seriale2Chiusa);
  EXPECT_TRUE(s.senzaSd);
  ASSERT_EQ(s.analogici.size(), 1u);
  EXPECT_EQ(s.analogici[0].second, 40000);
  struct Atteso {
    int ms;
    Scenario::Tipo tipo;
    bool su;
    int valore;
  } attesi[] = {{1500, Scenario::TASTO, true, Scenario::PRESSIONE_BREVE_MS},
                {1500, Scenario::TASTO, false, 750},
                {1750, Scenario::TASTO, true, Scenario::PRESSIONE_LUNGA_MS},
                {2000, Scenario::CHIAVE, false, 0},
                {2500, Scenario::ALIMENTAZIONE, true, 0},
                {3000, Scenario::USB, true, 0},
                {3000, Scenario::FALLISCI, false, 4},
                {3250, Scenario::SILENZIOSA, false, 1000},
                {4000, Scenario::SENZA_DATI, false, 500},
                {4500, Scenario::SERIALE2, true, 0},
                {5000, Scenario::FINE, false, 0}};
  // Must hold before the loop, which indexes both lists by the same number.
  ASSERT_EQ(s.eventi.size(), std::size(attesi));
  for (std::size_t i = 0; i < std::size(attesi); ++i) {
    EXPECT_EQ(s.eventi[i].ms, attesi[i].ms) << i;
    EXPECT_EQ(s.eventi[i].tipo, attesi[i].tipo) << i;
    EXPECT_EQ(s.eventi[i].su, attesi[i].su) << i;
    EXPECT_EQ(s.eventi[i].valore, attesi[i].valore) << i;
  }
}

TEST(Scenario, ABadLineIsReportedWithItsNumber) {
  for (const char* riga :
       {"ride fast", "analog 3 1024", "analog 13 1", "at -1 end", "at 1 up twice", "at 1 key maybe",
        "at 1 serial2 shut", "serial2 open", "at x end", "at 1 fail 0", "wheels 1900", "bogus",
        "level water 3", "level fuel 1024", "at 2 analog 9 65536", "at 2 level oil", "at -2 analog 1 5"}) {
    Scenario s;
    std::string errore;
    EXPECT_FALSE(s.leggi(std::string("ride default\n") + riga + "\n", errore)) << riga;
    // rfind with position 0 can match at the very start alone, so this asks whether the message
    // begins with the prefix.
    EXPECT_EQ(errore.rfind("line 2: ", 0), 0u) << errore;
  }
}

// The ECU's error codes and diagnosis words: a list of numbers, or the one
// word that ends it; too many, out of range or not numbers are refused.
TEST(Scenario, TheEcusErrorCodesAndDiagnosisWords) {
  // The bounds are tried from both sides: 1023 is read and 1024 refused, eight codes are read and
  // nine refused. "none" and "off" give an empty list, as "errors" with nothing after it does, but
  // "none" followed by a number is refused.
  const struct {
    const char* riga;
    bool valida;
    Scenario::ModoEcu modo;
    std::vector<int> valori;
  } cases[] = {
      {"at 1 ecu errors 11 12 13 14", true, Scenario::ECU_ERRORI, {11, 12, 13, 14}},
      {"at 1 ecu errors none", true, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu errors", true, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu errors 0 1023", true, Scenario::ECU_ERRORI, {0, 1023}},
      {"at 1 ecu errors 1 2 3 4 5 6 7 8", true, Scenario::ECU_ERRORI, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"at 1 ecu errors 1 2 3 4 5 6 7 8 9", false, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu errors 1024", false, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu errors -1", false, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu errors none 3", false, Scenario::ECU_ERRORI, {}},
      {"at 1 ecu diagnosis 61 89", true, Scenario::ECU_DIAGNOSI, {61, 89}},
      {"at 1 ecu diagnosis off", true, Scenario::ECU_DIAGNOSI, {}},
      {"at 1 ecu diagnosis 1 2 3 4 5", false, Scenario::ECU_DIAGNOSI, {}},
      {"at 1 ecu diagnosis x", false, Scenario::ECU_DIAGNOSI, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.riga);
    Scenario s;
    std::string errore;
    // The message is printed if a line that should be read is refused. A refused line ends its
    // case below, having no event to look at.
    ASSERT_EQ(s.leggi(c.riga, errore), c.valida) << errore;
    if (!c.valida) continue;
    ASSERT_EQ(s.eventi.size(), 1u);
    EXPECT_EQ(s.eventi[0].tipo, Scenario::ECU);
    EXPECT_EQ(s.eventi[0].modoEcu, c.modo);
    EXPECT_EQ(s.eventi[0].valori, c.valori);
  }
  Scenario::Evento comando;
  // The same statement without "at" and a time also works as a live command.
  ASSERT_TRUE(Scenario::leggiComando("ecu errors 35 36", comando));
  EXPECT_EQ(comando.valori, (std::vector<int>{35, 36}));
}

// The board fields of the analog inputs and the level sensors held from a
// time on, as the pages that learn from live values read them.
TEST(Scenario, InputsHeldFromATimeOn) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("analog 2 100\n"
              "at 3 analog 2 900\n"
              "at 1.5 analog 10 40000\n"
              "level fuel 400\n"
              "at 3 level fuel 410\n"
              "level oil 250\n",
              errore))
      << errore;
  Ride ride;
  // Hands the held inputs to the ride; without this call campi() would give the ride's own values.
  s.applica(ride);
  const struct {
    const char* what;
    // A held value starts at its very millisecond: at 2999 input 2 is still 100 and at 3000 it is
    // 900. Before its first time an input shows the ride's own value, 2000 for input 10 at 1 s.
    std::uint32_t ms;
    int field;
    std::uint16_t raw;
  } cases[] = {
      {"input 2 from the start", 0, 4, 100},    {"input 2 just before 3 s", 2999, 4, 100},
      {"input 2 from 3 s", 3000, 4, 900},       {"input 10 before its time: the ride's", 1000, 16, 2000},
      {"input 10 from 1.5 s", 1500, 16, 40000}, {"fuel level", 0, 13, 400},
      {"fuel level from 3 s", 4000, 13, 410},   {"oil level", 9000, 14, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint16_t h[Ride::CAMPI] = {};
    ride.campi(c.ms, 0, h);
    EXPECT_EQ(h[c.field], c.raw);
  }
  EXPECT_TRUE(s.eventi.empty()) << "held inputs are the ride's, not events";
}

TEST(Ride, PeriodsInTheBoardsUnits) {
  EXPECT_EQ(Ride::periodoMotore(0), 0xFFFF);
  // 60 / (300 x 1.6 us) is 125000, more than 16 bits hold, so the period stays at the maximum, the
  // same value as for a stopped engine.
  EXPECT_EQ(Ride::periodoMotore(300), 0xFFFF) << "too slow to count";
  EXPECT_EQ(Ride::periodoMotore(12000), 3125) << "60 / (12000 x 1.6 us)";
  // A standing wheel has no period, and dividing by its speed is not possible, so it too gives the
  // maximum.
  EXPECT_EQ(Ride::periodoRuota(0, 1950), 0xFFFF);
  EXPECT_EQ(Ride::periodoRuota(100, 1950), 2742) << "3.6 x 1.95 / (100 x 25.6 us)";
}

TEST(Ride, TheBuiltInRideIdlesThenShiftsThroughTheGears) {
  Ride ride;
  EXPECT_EQ(ride.statoA(1000).kmh, 0);
  EXPECT_EQ(ride.statoA(1000).marcia, 0);
  EXPECT_EQ(ride.statoA(1000).giri, Ride::GIRI_MINIMO);
  int marciaMassima = 0;
  // Samples two minutes of the ride every 100 ms, long enough to go through the gears and into
  // later laps.
  for (std::uint32_t ms = 0; ms < 120000; ms += 100) {
    const Ride::Stato s = ride.statoA(ms);
    EXPECT_LE(s.giri, 14500) << ms;
    // The shift limit holds below the top gear; in top there is no gear left to shift to, so just
    // the wider limit of 14500 applies.
    if (s.marcia < Ride::MARCE) {
      EXPECT_LE(s.giri, Ride::GIRI_CAMBIATA) << "shifted up in time, " << ms;
    }
    marciaMassima = std::max(marciaMassima, s.marcia);
  }
  EXPECT_EQ(marciaMassima, Ride::MARCE);
  // The two moments are 50 s apart and must fall on the same point of a lap.
  EXPECT_EQ(ride.statoA(30000).kmh, ride.statoA(80000).kmh) << "laps repeat";
}

}  // namespace
