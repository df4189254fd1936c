/*
 * Decodes six raw words without keeping state: the flag and the message are picked independently,
 * so one call can return both, either or neither.
 */
#include "controller/RaceDirection.h"

namespace {

int bandiera(unsigned w5, unsigned w6) {
  // Row order is the precedence, so moving a row changes which flag wins: w5 = 0x11 gives 9,
  // because the 0x10 row stands before the 0x01 row.
  static const struct {
    bool w6;
    unsigned bit;
    int bandiera;
  } kOrdine[] = {
      {false, 0x10, 9}, {true, 0x01, 5},   {true, 0x02, 6},  {false, 0x80, 11},
      {false, 0x02, 7}, {false, 0x40, 10}, {false, 0x20, 8}, {true, 0x04, 4},
      {false, 0x08, 2}, {false, 0x04, 3},  {false, 0x01, 1}, {true, 0x08, 12},
  };
  for (const auto& prova : kOrdine) {
    if (((prova.w6 ? w6 : w5) & prova.bit) != 0) return prova.bandiera;
  }
  return 0;
}

QString messaggio(unsigned w7, unsigned w8, unsigned w9, unsigned w1) {
  // Tested ahead of the w7 bits, so it hides a penalty sent together with it.
  if (w1 & 0x40) return QStringLiteral("SLOW RIDING");
  if (w7 & 0x01) return QStringLiteral("RIDE THROUGH");
  if (w7 & 0x02) return QStringLiteral("DROP POS: %1").arg(w8);
  if (w7 & 0x10) return QStringLiteral("LONG LAP");
  if (w7 & 0x20) return QStringLiteral("TWO LONG LAP");
  if (w7 & 0x40) return QStringLiteral("GOTO POS: %1").arg(w8);
  if (w7 & 0x04) return QStringLiteral("EXC.TRACK LIM.");
  if (w7 & 0x08) {
    // w9 counts tenths of a second.
    if (w9 <= 9) return QStringLiteral("PENALTY: 0.%1s").arg(w9);
    // From 10 up: w9 = 15 shows 1.5s.
    return QStringLiteral("PENALTY: %1s").arg(double(w9) / 10.0, 0, 'f', 1);
  }
  if (w7 & 0x80) return QStringLiteral("ENTER PIT LANE");
  return QString();
}

}  // namespace

ComunicazioneX2 decodificaComunicazioniX2(unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9,
                                          unsigned w1) {
  return {bandiera(w5, w6), messaggio(w7, w8, w9, w1)};
}
