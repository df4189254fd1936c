/*
 * Checks how a live command line becomes a Scenario event, first by parsing single lines, then by
 * feeding a CommandInput through a pipe. In the second part the test writes text to the pipe and
 * runs the Qt event loop until the callback has gathered the expected number of events. The events
 * are compared at the end, so a line played twice or out of order shows up there.
 */
#include "sim/CommandInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <string>
#include <vector>

namespace {

TEST(Scenario, ALiveCommandIsOneEventPlayedAtOnce) {
  const struct {
    const char* what;
    const char* riga;
    bool valida;
    Scenario::Tipo tipo;
    bool su;
    int valore;
  } casi[] = {
      {"up alone: a short press", "up", true, Scenario::TASTO, true, Scenario::PRESSIONE_BREVE_MS},
      {"dn alone, with blanks", "  dn \r", true, Scenario::TASTO, false, Scenario::PRESSIONE_BREVE_MS},
      {"a long press", "dn long", true, Scenario::TASTO, false, Scenario::PRESSIONE_LUNGA_MS},
      {"a held key", "up hold 2", true, Scenario::TASTO, true, 2000},
      {"the power", "power off", true, Scenario::ALIMENTAZIONE, false, 0},
      {"the USB key", "usb in", true, Scenario::USB, true, 0},
      {"the end", "end", true, Scenario::FINE, false, 0},
      {"a timed statement is no command", "at 3 up short", false, Scenario::FINE, false, 0},
      {"a setting is no command", "sd absent", false, Scenario::FINE, false, 0},
      {"an unknown word", "up sideways", false, Scenario::FINE, false, 0},
      {"a comment", "# up", false, Scenario::FINE, false, 0},
      {"nothing", "", false, Scenario::FINE, false, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    Scenario::Evento e;
    ASSERT_EQ(Scenario::leggiComando(c.riga, e), c.valida);
    // A refused line has nothing more to compare: the type and value in its row are fillers.
    if (!c.valida) continue;
    EXPECT_EQ(e.ms, 0);
    EXPECT_EQ(e.tipo, c.tipo);
    EXPECT_EQ(e.su, c.su);
    if (c.tipo == Scenario::TASTO) {
      EXPECT_EQ(e.valore, c.valore);
    }
  }
}

// Lines arrive in pieces, good and bad mixed; each good one is played once,
// in order, and the end of the input stops nothing else.
TEST(CommandInput, PlaysEachCommandLineOfAPipeAsItArrives) {
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  std::vector<Scenario::Evento> giocati;
  // giocati is declared before comandi, so it outlives the callback that refers to it.
  CommandInput comandi([&giocati](const Scenario::Evento& e) { giocati.push_back(e); });
  ASSERT_TRUE(comandi.apri("/dev/fd/" + std::to_string(tubo[0])));
  const auto scrivi = [&](const std::string& testo) {
    ASSERT_EQ(::write(tubo[1], testo.data(), testo.size()), ssize_t(testo.size()));
  };
  // The 5 s limit keeps a lost event from hanging the test; the count checked at the end then
  // reports it.
  const auto attendi = [&](std::size_t quanti) {
    QDeadlineTimer limite(5000);
    while (giocati.size() < quanti && !limite.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  // "dn lo" has no line end yet, so just "up" may be played here.
  scrivi("up\nnot a command\ndn lo");
  attendi(1);
  // Completes "dn long"; the 1000 characters that follow must not swallow "power off".
  scrivi("ng\n" + std::string(1000, 'x') + "\npower off\n");
  attendi(3);
  ::close(tubo[1]);
  // Lets the reader meet the end of the input, which must add no event.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ::close(tubo[0]);
  ASSERT_EQ(giocati.size(), 3u);
  EXPECT_TRUE(giocati[0].tipo == Scenario::TASTO && giocati[0].su);
  EXPECT_TRUE(giocati[1].tipo == Scenario::TASTO && !giocati[1].su &&
              giocati[1].valore == Scenario::PRESSIONE_LUNGA_MS);
  EXPECT_TRUE(giocati[2].tipo == Scenario::ALIMENTAZIONE && !giocati[2].su);
}

}  // namespace
