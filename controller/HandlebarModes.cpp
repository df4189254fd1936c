#include "controller/HandlebarModes.h"

#include "acquisition/I2C.h"
#include "controller/ModeTables.h"
#include "controller/SerialLine2.h"
#include "core/Bits.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr InsiemeModelli kYamaha = {72, 73, 44, 45, 81, 63};
// The 2020 R1 and the GMT94 2020 have the engine-brake control as a sixth item.
constexpr InsiemeModelli kSeiItem = {72, 81};
constexpr int kItemCbr = 5;
constexpr int kItemCbr2020 = 7;

// A key acts when its bit rises: the latch holds it until the bit falls.
bool fronte(bool premuto, bool& latch) {
  if (!premuto) {
    latch = false;
    return false;
  }
  if (latch) return false;
  latch = true;
  return true;
}

// Launch, the suspension drawn yellow and the suspension setting of the
// CBR 2020's fourth word, built from two ECU bytes.
std::uint32_t quartaParolaCbr2020(const SensorDataPacket& p) {
  // The low five bits of word 6 are rotated left by one, bit 4 coming back as bit 0, and placed
  // from bit 7 up: 17 (10001) gives 2 | 1 = 3, so 384 is added to word 5.
  const std::uint32_t s6 = p.parola(6, 18);
  return p.parola(5, 18) + 128 * (((s6 * 2) & 31) | ((s6 >> 4) & 1));
}

}  // namespace

HandlebarModes::HandlebarModes(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui)
    : schermo_(schermo), i2c_(i2c), seriale2_(seriale2), gui_(gui) {}

bool HandlebarModes::suSchermoGara() const { return gui_.currentPageId() == PageId::kRaceWidgetQuor; }

void HandlebarModes::modelloCorrente(unsigned modello) {
  // The same model again changes nothing, so a selection survives from packet to packet.
  if (modello == ultimoModello_) return;
  ultimoModello_ = modello;
  if (kYamaha.contiene(modello)) item_ = kNessunItem;
}

void HandlebarModes::gestisciComandiYamaha(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  const int n = kSeiItem.contiene(conversionSettings.getTipoMoto()) ? 6 : 5;
  const std::uint32_t s3 = p.parola(3, 18);
  const std::uint32_t s4 = p.parola(4, 18);
  bool agito = false;
  if (fronte(bit(s4, 0), latchYamaha_[0])) {
    item_ = item_ + 1 >= n ? 0 : item_ + 1;
    agito = true;
  }
  // Bits 4 and 5 must both be set for this key; one alone counts as released.
  if (fronte((s3 & 0x30) == 0x30, latchYamaha_[1])) {
    item_ = item_ - 1 < 0 ? 3 : item_ - 1;
    agito = true;
  }
  if (fronte(bit(s4, 1), latchYamaha_[2])) {
    ModeTables::cambiaMappaR1(item_, true);
    agito = true;
  }
  if (fronte(bit(s4, 2), latchYamaha_[3])) {
    ModeTables::cambiaMappaR1(item_, false);
    agito = true;
  }
  if (agito) seriale2_.invia(i2c_.fraseParR1());
  const std::uint32_t s9 = p.parola(9, 18);
  // The item, at most 6, fills bits 0 to 2 and the flags go above it. Item 2 with word 6 not zero,
  // bit 4 of word 8 set and word 9 equal to 6 gives 2 + 8 + 16 + 32 + 128 = 186.
  const std::uint32_t terzo = std::uint32_t(item_) + 8 * (p.parola(6, 18) != 0 ? 1 : 0) +
                              16 * ((p.parola(8, 18) >> 4) & 1) + 32 * ((s9 >> 2) & 1) + 64 * (s9 & 3);
  schermo_.setParametriYamaha(p.parola(2, 18), s3, terzo);
  schermo_.setYec(bit(s4, 4));
}

void HandlebarModes::gestisciComandiCbr(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  const std::uint32_t s4 = p.parola(4, 18);
  bool agito = false;
  if (fronte(bit(s4, 4), latchCbr_[0])) {
    item_ = item_ + 1 >= kItemCbr ? 0 : item_ + 1;
    agito = true;
  }
  if (fronte(bit(s4, 5), latchCbr_[1])) {
    ModeTables::cambiaMappaCbr(item_, true);
    agito = true;
  }
  if (fronte(bit(s4, 6), latchCbr_[2])) {
    ModeTables::cambiaMappaCbr(item_, false);
    agito = true;
  }
  if (agito) seriale2_.invia(i2c_.fraseParR1DaCbr());
  // The item goes in from bit 1 up: item 4 adds 8, which stays below the key bits 4 to 6 when bits
  // 1 to 3 of the word are zero.
  schermo_.setParametriCbr(p.parola(2, 18), p.parola(3, 18), s4 + 2 * std::uint32_t(item_));
}

void HandlebarModes::gestisciComandiCbr2020(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  const std::uint32_t s4 = p.parola(4, 18);
  bool agito = false;
  if (fronte(bit(s4, 4), latchCbr_[0])) {
    item_ = item_ + 1 >= kItemCbr2020 ? 0 : item_ + 1;
    agito = true;
  }
  if (fronte(bit(s4, 5), latchCbr_[1])) {
    ModeTables::cambiaMappaCbr2020(item_, true);
    agito = true;
  }
  if (fronte(bit(s4, 6), latchCbr_[2])) {
    ModeTables::cambiaMappaCbr2020(item_, false);
    agito = true;
  }
  if (agito) seriale2_.invia(i2c_.fraseParCbr2020());
  // Read after the keys, so that a step made above shows in this same packet.
  const unsigned indice = conversionSettings.getCbrMappa20();
  const std::uint32_t sospensione = (conversionSettings.getCbrMappa20N(indice) >> 11) & 7;
  schermo_.setParametriCbr2020(p.parola(2, 18) + 256 * indice, p.parola(3, 18), s4 + 256 * sospensione,
                               quartaParolaCbr2020(p), 0, std::uint32_t(item_));
}

void HandlebarModes::inoltraParametriCbr2020(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  const std::uint32_t s9 = p.parola(9, 18);
  const unsigned mappa = (s9 >> 4) & 15;
  // The ECU numbers its fields otherwise than the box.
  const std::uint32_t campo = s9 & 15;
  // Fields 0 and 1 become items 1 and 2, 2 becomes 4, 3 stays 3 and 4 becomes 5. The ECU's choice
  // replaces the item on each packet, so no latch is needed here.
  item_ = campo == 2 ? 4 : campo == 3 ? 3 : int(campo) + 1;
  std::uint32_t s3 = p.parola(3, 18);
  // A value of 1 in bits 8 and 9 is shown as 2: 0x100 becomes 0x200, with no carry into bit 10.
  if (((s3 >> 8) & 3) == 1) s3 += 256;
  const std::uint32_t s4 = p.parola(4, 18);
  const std::uint32_t sospensione = (conversionSettings.getCbrMappa20N(mappa) >> 11) & 7;
  schermo_.setParametriCbr2020(p.parola(2, 18) + 256 * mappa, s3, s4 + 256 * sospensione,
                               quartaParolaCbr2020(p), s4 & 0xF0, std::uint32_t(item_));
}

void HandlebarModes::inoltraParametriYamaha(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  schermo_.setParametriYamaha(p.parola(2, 18), p.parola(3, 18), std::uint32_t(item_));
}
