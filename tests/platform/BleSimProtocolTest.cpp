// The simulated Bluetooth seam's line reader: lines up to the protocol's
// length, nothing of a longer one.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <vector>

#include "platform/BleSimProtocol.h"

namespace {

using BleSimProtocol::EsitoRiga;
using BleSimProtocol::kRigaMassima;

// Lines come back without their newline. An overlong one ends the reading: the START after it is
// not returned, though the STOP before it is.
TEST(BleSimProtocolTest, LinesUpToTheLimitAreReadAndALongerOneIsNone) {
  const QByteArray massima(kRigaMassima, 'a');
  const struct {
    const char* what;
    QByteArray dati;
    std::vector<QByteArray> righe;  // read before the end
    // What the last call answers: kNessuna when no whole line is left, kTroppoLunga as soon as the
    // limit is passed, newline or not. Exactly kRigaMassima bytes without a newline are not yet
    // too long, as the newline may still follow.
    EsitoRiga fine;
  } cases[] = {
      {"two lines", "START\nSTOP\n", {"START", "STOP"}, EsitoRiga::kNessuna},
      {"an empty line", "\nSTOP\n", {"", "STOP"}, EsitoRiga::kNessuna},
      {"a line still coming", "STOP\nSTA", {"STOP"}, EsitoRiga::kNessuna},
      {"a line of the largest length", massima + "\nSTOP\n", {massima, "STOP"}, EsitoRiga::kNessuna},
      {"one byte longer", "STOP\n" + massima + "b\nSTART\n", {"STOP"}, EsitoRiga::kTroppoLunga},
      {"one byte longer and still coming", "STOP\n" + massima + "b", {"STOP"}, EsitoRiga::kTroppoLunga},
      {"the largest length still coming", massima, {}, EsitoRiga::kNessuna},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // QBuffer needs an array it may modify, and the cases are const.
    QByteArray dati = c.dati;
    QBuffer connessione(&dati);
    ASSERT_TRUE(connessione.open(QIODevice::ReadOnly));
    std::vector<QByteArray> lette;
    QByteArray riga;
    EsitoRiga esito;
    // The loop stops at the first answer other than kLetta, which esito keeps for the check below.
    while ((esito = BleSimProtocol::prossimaRiga(connessione, riga)) == EsitoRiga::kLetta)
      lette.push_back(riga);
    EXPECT_EQ(lette, c.righe);
    EXPECT_EQ(esito, c.fine);
  }
}

}  // namespace
