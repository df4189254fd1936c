/*
 * Decodes bit fields of the packet's words for several makes of motorcycle and passes the results
 * to the race screen, the board and the vehicle settings. The launch methods share statoLanchBmw_
 * and livelloBmw_ through livelloAlto, and the map methods share ultimaMappa_, so that repeated
 * values do not reach the screen again. The Panigale and Ducati methods also store words and text
 * here for the pages to read. The Aprilia calibration flag is set on request and cleared by a
 * later packet or a reset.
 */
#include "controller/ModelValues.h"

#include <algorithm>

#include "acquisition/I2C.h"
#include "core/Bits.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

// For these models word 18 of sample 7 tells whether the ABS levels count and whether the pit
// limiter is on; other models' levels pass unmasked.
constexpr InsiemeModelli kAbsRiportato = {64, 75};

}  // namespace

ModelValues::ModelValues(RaceWidgetQuor& schermo, I2C& i2c) : schermo_(schermo), i2c_(i2c) {
  caratteriDucati_.fill(' ');
  // The page's title until the ECU has sent its text.
  testoDucati_ = QStringLiteral("Diagnosi Ducati ");
}

// Raw 0 to 14 become levels -7 to 7, so 10 is level 3. State 4 cannot come from a two-bit launch
// field, so the first launch state after a level always counts as a change.
void ModelValues::livelloAlto(std::uint32_t quattroBit) {
  if (statoLanchBmw_ != 4) {
    statoLanchBmw_ = 4;
    schermo_.setLanchBmw(4);
  }
  const int livello = int(quattroBit) - 7;
  // All four bits set: no level reported.
  if (quattroBit != 15 && livello != livelloBmw_) {
    schermo_.setLanchBmw(4);
    schermo_.setLivelloBmw(livello);
    livelloBmw_ = livello;
  }
}

void ModelValues::inoltraLanchBmw(const SensorSample& s7) {
  const std::uint32_t w = s7.parole[SensorSample::ACQUA];
  const int launch = int(w & 3);
  // Bits 2-3 tell that bits 4-7 hold a level, but launch state 1 takes precedence. Example: 0xA4
  // has launch 0, level flag 1 and raw level 10, which gives level 3.
  if (((w >> 2) & 3) != 0 && launch != 1) {
    livelloAlto((w >> 4) & 15);
    return;
  }
  if (launch == statoLanchBmw_) return;
  schermo_.setLanchBmw(launch);
  statoLanchBmw_ = launch;
}

void ModelValues::inoltraLanchLivelloBmw(const SensorSample& s7) {
  const std::uint32_t w = s7.parole[SensorSample::ACQUA];
  // The same decision with another layout: level in bits 0-3, launch in 4-5, level flag in 6-7.
  // 0x49 gives raw level 9, thus level 2.
  if (((w >> 6) & 3) != 0 && ((w >> 4) & 3) != 1) {
    livelloAlto(w & 15);
    return;
  }
  const int launch = int((w >> 4) & 3);
  if (launch == statoLanchBmw_) return;
  schermo_.setLanchBmw(launch);
  statoLanchBmw_ = launch;
}

void ModelValues::inoltraLivelloBmw(const SensorSample& s3) {
  const std::uint32_t w = s3.parole[SensorSample::ACQUA];
  schermo_.setLivelloBmw(int(std::min<std::uint32_t>(w, 3)));
}

void ModelValues::gestisciSospensioniAttive(const SensorSample& s8) {
  const std::uint32_t w = s8.parole[SensorSample::ACQUA];
  // The start value -1 means unknown: a first packet with bit 5 clear sends nothing, one with it
  // set sends the change.
  if (bit(w, 5) && sospensioniAttive_ != 1) {
    sospensioniAttive_ = 1;
    conversionSettings.setSospensioniAttive(true);
    i2c_.inviaSospensioni(0);
  } else if (!bit(w, 5) && sospensioniAttive_ == 1) {
    sospensioniAttive_ = 0;
    conversionSettings.setSospensioniAttive(false);
    i2c_.inviaSospensioni(0);
  }
  // Latched: a later packet with bit 1 clear leaves it set until azzeraSospensioniHp4.
  if (bit(w, 1)) flagHp4_ = true;
}

void ModelValues::inoltraMappa(const SensorDataPacket& p) {
  const std::uint32_t v = p.parola(2, 18);
  if (v == ultimaMappa_[0]) return;
  ultimaMappa_[0] = v;
  schermo_.setMappaAttuale(int(v & 15));
  schermo_.setMappaSelezionata(int((v >> 4) & 15));
}

void ModelValues::inoltraMappa2(const SensorDataPacket& p) {
  const std::uint32_t a = p.parola(2, 18);
  const std::uint32_t b = p.parola(3, 18);
  if (a == ultimaMappa_[0] && b == ultimaMappa_[1]) return;
  ultimaMappa_[0] = a;
  ultimaMappa_[1] = b;
  schermo_.setMappaAttuale(int(b & 7));
  // Bits 3-5 hold a selection only while bit 6 is set: 0x5A gives current map 2 and selected map
  // 3, 0x1A gives selected map 0.
  schermo_.setMappaSelezionata(bit(b, 6) ? int((b >> 3) & 7) : 0);
}

void ModelValues::inoltraMappa3(const SensorDataPacket& p) {
  const std::uint32_t v = p.parola(2, 18);
  if (v == ultimaMappa_[0]) return;
  ultimaMappa_[0] = v;
  schermo_.setMappaAttuale(int(v & 7));
  schermo_.setMappaSelezionata(int((v >> 3) & 7));
}

void ModelValues::inoltraParametriF3Mek(const SensorDataPacket& p) {
  schermo_.setParametriF3Mek(int(p.parola(6, 18)), int(p.parola(3, 18)), p.parola(2, 18) != 0);
}

bool ModelValues::inoltraParametriPanigale(const SensorDataPacket& p) {
  // Before the board has its settings the ECU's words mean nothing yet.
  if (!i2c_.settaggiInviati()) return false;
  const std::uint32_t a = p.parola(2, 18);
  if (bit(a, 2)) {
    schermo_.setMappaPanigaleTemporanea(true);
    schermo_.setMappaPanigale(int(a & 3));
  } else {
    schermo_.setParametriPanigale(a, p.parola(3, 18), p.parola(9, 20));
  }
  // 5 + 8 + 2 entries fill the 15 places exactly; a longer loop would write past the end.
  std::size_t i = 0;
  for (int campione = 4; campione <= 8; ++campione) recordPanigale_[i++] = p.parola(campione, 19);
  for (int campione = 1; campione <= 8; ++campione) recordPanigale_[i++] = p.parola(campione, 20);
  recordPanigale_[i++] = p.parola(3, 19) >> 1;
  recordPanigale_[i] = (a >> 7) & 1;
  return true;
}

void ModelValues::inoltraParametriAprilia(const SensorDataPacket& p) {
  if (bit(p.parola(6, 18), 0) && calibrazioneAprilia_) {
    calibrazioneAprilia_ = false;
    schermo_.setCalibrazioneAprilia(false);
  }
  std::uint32_t a = p.parola(2, 18);
  bool pitLimiter = false;
  if (kAbsRiportato.contiene(conversionSettings.getTipoMoto())) {
    const std::uint32_t s7 = p.parola(7, 18);
    // The ABS levels only when the ECU reports an ABS.
    if (!bit(s7, 0)) a &= ~3u;
    pitLimiter = bit(s7, 1);
  }
  schermo_.setParametriAprilia(p.parola(1, 18), a, pitLimiter ? 1 : 0);
}

void ModelValues::inoltraDtcDqs(const SensorSample& s2) {
  const std::uint32_t w = s2.parole[SensorSample::ACQUA];
  if (conversionSettings.getTipoMoto() == 18) {
    const std::uint32_t x = (w >> 3) & 15;
    // Raw 7 to 15 become levels 0 to 8; a lower value leaves the last level in place. The word
    // 0x54 gives raw 10, so level 3.
    if (x >= 7) {
      const int livello = int(x) - 7;
      schermo_.setLivelloDtc(livello);
      conversionSettings.setLivelloDtc(livello);
    }
  }
  schermo_.setDqs(bit(w, 2));
}

void ModelValues::inoltraDda(const SensorSample& s3) {
  const std::uint32_t w = s3.parole[SensorSample::ACQUA];
  if (w == ultimoDda_) return;
  schermo_.setDda(bit(w, 2));
  ultimoDda_ = w;
}

void ModelValues::inoltraDatiDucati(const SensorDataPacket& p) {
  // Word 20 of sample 1 selects the block: 3 brings eight error words, 1 brings characters 0 to 7,
  // 2 brings characters 8 to 14. The text needs two packets, so the array keeps the part that this
  // one does not carry.
  switch (p.parola(1, 20)) {
    case 3:
      for (int i = 0; i < 8; ++i) erroriDucati_[std::size_t(i)] = p.parola(i + 2, 20);
      break;
    case 1:
      for (int i = 0; i < 8; ++i) caratteriDucati_[std::size_t(i)] = char(p.parola(i + 2, 20) & 0xFF);
      break;
    case 2:
      for (int i = 0; i < 7; ++i) caratteriDucati_[std::size_t(8 + i)] = char(p.parola(i + 2, 20) & 0xFF);
      break;
    default:
      return;
  }
  testoDucati_ =
      QString::fromLatin1(caratteriDucati_.data(), int(caratteriDucati_.size())) + QLatin1Char(' ');
}

void ModelValues::inviaModoPanigaleA() { i2c_.inviaRideModeV4(int(conversionSettings.leggiMappaPanigale())); }

void ModelValues::inviaModoPanigaleB() {
  i2c_.inviaRideModePanigale(int(conversionSettings.leggiMappaPanigale()));
}

void ModelValues::azzeraSospensioniHp4() {
  flagHp4_ = false;
  i2c_.inviaSospensioni(1);
}

void ModelValues::azzeraCalibrazioneAprilia() {
  if (!calibrazioneAprilia_) return;
  calibrazioneAprilia_ = false;
  schermo_.setCalibrazioneAprilia(false);
}

void ModelValues::attivaCalibrazioneAprilia() {
  calibrazioneAprilia_ = true;
  schermo_.setCalibrazioneAprilia(true);
  i2c_.inviaCalibrazione(1);
}
