#include "controller/ModelCommands.h"

#include <QtDebug>
#include <algorithm>

#include "acquisition/I2C.h"
#include "controller/SerialLine2.h"
#include "core/Bits.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr InsiemeModelli kV4 = {61, 85, 87, 88, 92, 93, 97, 98, 104, 105};
// Each of these types is in kV4 as well; they get one more sentence with every packet handled.
constexpr InsiemeModelli kV4S = {85, 88, 98, 105};
constexpr unsigned kRs660 = 102;
// Fields A (bits 4-7) and B (bits 8-9) of the packed Aprilia ride value.
constexpr unsigned kCampiAprc = 0x3F0;
// Both limits fit their fields, 8 in four bits and 3 in two, so a stepped value cannot spill into
// its neighbour.
constexpr unsigned kMassimoA = 8;
constexpr unsigned kMassimoB = 3;

// The next ride of the ride key: 0, 1, 2 round; with the rider's rides
// 3, 4, 5 round (3, 4 on the RS660); a ride outside the round starts it.
unsigned rideSeguente(unsigned ride, bool rideUtente, bool rs660) {
  if (!rideUtente) return ride == 0 ? 1 : ride == 1 ? 2 : 0;
  if (ride == 3) return 4;
  if (ride == 4 && !rs660) return 5;
  return 3;
}

}  // namespace

ModelCommands::ModelCommands(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui)
    : schermo_(schermo), i2c_(i2c), seriale2_(seriale2), gui_(gui) {}

void ModelCommands::gestisciComandiAprilia(const SensorDataPacket& p) {
  const std::uint32_t k = p.parola(6, 18);
  // One action per press, until every key is released.
  if (k == 0) latchAprilia_ = false;
  if (gui_.currentPageId() == PageId::kRaceWidgetQuor) {
    const bool rs660 = conversionSettings.getTipoMoto() == kRs660;
    bool agito = false;
    if (bit(k, 1) && !latchAprilia_) {
      // The navigation table has no move from the race screen to this page:
      // the handlebar key opens it directly, once a press (a page that does
      // not open is not asked for again on every packet the key is held).
      gui_.showPage(PageId::kAprc21Page);
      latchAprilia_ = true;
    }
    if (bit(k, 0) && !latchAprilia_) {
      latchAprilia_ = true;
      conversionSettings.setApriliaCurrentRide(rideSeguente(conversionSettings.getApriliaCurrentRide(),
                                                            conversionSettings.isApriliaRide(), rs660));
      agito = true;
    }
    const unsigned ride = conversionSettings.getApriliaCurrentRide();
    // Read after the ride key has acted, so the fields are those of the ride now current. A press
    // that changed the ride has set the latch, and no field steps in the same packet.
    unsigned aprc = conversionSettings.getAprcAprilia(ride);
    unsigned a = (aprc >> 4) & 15;
    unsigned b = (aprc >> 8) & 3;
    bool campi = false;
    if (!latchAprilia_) {
      // Bits 2 and 3 are read as one number: 1 steps up, 2 steps down, and 0 or both keys together
      // leave A alone.
      const unsigned passoA = (k >> 2) & 3;
      if (passoA == 1) {
        a = std::min(a + 1, kMassimoA);
        // Set even when A is already at its limit, so that the press still takes the latch and
        // sends the sentence.
        campi = true;
      } else if (passoA == 2) {
        a = a > 0 ? a - 1 : 0;
        campi = true;
      }
    }
    // A step of A wins over the B keys, and those over the two reset keys below: one packet
    // changes one field at most.
    if (!latchAprilia_ && !campi) {
      if (bit(k, 4)) {
        b = std::min(b + 1, kMassimoB);
        // The RS660 has two levels only.
        if (rs660 && b > 1) b = 1;
        campi = true;
      } else if (bit(k, 5)) {
        b = b > 0 ? b - 1 : 0;
        campi = true;
      }
    }
    if (!latchAprilia_ && !campi) {
      if (bit(k, 6)) {
        a = 0;
        campi = true;
      } else if (bit(k, 7)) {
        b = 0;
        campi = true;
      }
    }
    if (campi) {
      latchAprilia_ = true;
      // Only bits 4 to 9 are replaced. With 0x125, A is 2 and B is 1; a step up of A gives 0x135.
      aprc = (aprc & ~kCampiAprc) | (a << 4) | (b << 8);
      conversionSettings.setAprcAprilia(int(aprc), ride);
      agito = true;
    }
    // At most one sentence per packet, after the settings have been written.
    if (agito) seriale2_.invia(i2c_.fraseParRsv4());
  }
  // Runs for every packet, whatever the page or the keys.
  schermo_.setParametriAprilia2021(p.parola(1, 18), p.parola(2, 18), p.parola(4, 18));
}

void ModelCommands::gestisciComandiV4(const SensorDataPacket& p) {
  // Until the settings have been sent, a report is neither shown nor kept.
  if (!i2c_.settaggiInviati()) return;
  valoreV4_ = int(p.parola(5, 19));
  if (kV4S.contiene(conversionSettings.getTipoMoto()))
    seriale2_.invia(conversionSettings.fraseSospV4(p.parola(4, 19)));
  const std::uint32_t a = p.parola(2, 18);
  // With bit 2 set the mode is shown as temporary and the stored values stay those of the last
  // full report, so a save does not pick up the temporary mode.
  if (bit(a, 2)) {
    schermo_.setMappaPanigaleTemporanea(true);
    schermo_.setMappaV4(int(a & 3));
    return;
  }
  const std::uint32_t b = p.parola(3, 18);
  schermo_.setParametriV4(a, b, p.parola(9, 20), p.parola(2, 20) + 16 * p.parola(1, 20), p.parola(9, 18),
                          p.parola(3, 19), p.parola(8, 20), p.parola(6, 19));
  valoriV4_[kModo] = int(a & 3);
  valoriV4_[kAbs] = int((a >> 3) & 3) + 1;
  // A clear enable bit gives 0, otherwise the level counts from 1. For b = 0x5B, bit 6 is set and
  // bits 4-5 hold 1, so EBC is 2; bit 3 is set and bits 0-2 hold 3, so DTC is 4.
  valoriV4_[kEbc] = bit(b, 6) ? int((b >> 4) & 3) + 1 : 0;
  valoriV4_[kDtc] = bit(b, 3) ? int(b & 7) + 1 : 0;
  valoriV4_[kDqs] = int((b >> 7) & 1);
  valoriV4_[kDwc] = int((p.parola(9, 20) >> 4) & 15);
  valoriV4_[kDsc] = int(p.parola(2, 20) & 7);
}

void ModelCommands::gestisciComandiMv(const SensorDataPacket& p) {
  for (int i = 0; i < 8; ++i) erroriMv_[std::size_t(i)] = p.parola(i + 1, 20);
  const std::uint32_t dtc = p.parola(3, 18) >> 4;
  schermo_.setMappaMV(int(p.parola(2, 18) & 0x68));
  schermo_.setLivelloDtc(int(dtc));
  seriale2_.invia(conversionSettings.fraseF3Vin());
  // The sentence above goes out with every packet, but the setting is written only when the level
  // differs from the last one seen.
  if (dtc == dtcMv_) return;
  dtcMv_ = dtc;
  conversionSettings.setLivelloDtc(int(dtc));
}

void ModelCommands::salvaParametriMoto() {
  if (!kV4.contiene(conversionSettings.getTipoMoto()) || !i2c_.settaggiInviati()) return;
  // The reported mode picks the row that each setter writes; the other modes keep their values.
  // One save at the end covers all six.
  const unsigned m = unsigned(valoriV4_[kModo]);
  conversionSettings.setAbsPanigale(unsigned(valoriV4_[kAbs]), m);
  conversionSettings.setEbcPanigale(unsigned(valoriV4_[kEbc]), m);
  conversionSettings.setDqsPanigale(unsigned(valoriV4_[kDqs]), m);
  conversionSettings.setDtcPanigale(unsigned(valoriV4_[kDtc]), m);
  conversionSettings.setDwcPanigale(unsigned(valoriV4_[kDwc]), m);
  conversionSettings.setDscPanigale(unsigned(valoriV4_[kDsc]), m);
  conversionSettings.salva();
}

void ModelCommands::inviaFraseMoto(SerialLine2& seriale2, const I2C& i2c) {
  // The type lists do not overlap, so a motorcycle gets one sentence at most, and a type in none
  // of them gets nothing.
  const unsigned tipo = conversionSettings.getTipoMoto();
  if (InsiemeModelli{84, 90, 101}.contiene(tipo)) seriale2.invia(i2c.fraseParCbr2020());
  if (tipo == 97 || tipo == 104)
    seriale2.invia(QString::asprintf("LIM-V4,%u,\r", conversionSettings.getLimiterV4()));
  if (tipo == 94 || tipo == 95) {
    // Sentences are lost while the line is closed or muted, so its state is taken before sending
    // and the log line appears only for an open, unmuted line.
    const bool scritta = seriale2.isAperta() && !seriale2.isMuto();
    seriale2.invia(conversionSettings.fraseZX10R21());
    if (scritta) qDebug("DEBUG: fraze ZX10R inviata");
  }
  if (tipo == 100 || tipo == kRs660) seriale2.invia(i2c.fraseParRsv4());
}

// The key sentences are fixed texts ended by a carriage return; sending one changes no stored
// setting.
void ModelCommands::inviaRsvUp() { seriale2_.invia(QStringLiteral("$RSVUP\r")); }
void ModelCommands::inviaRsvPit() { seriale2_.invia(QStringLiteral("$RSVPIT\r")); }
void ModelCommands::inviaRsvAbs() { seriale2_.invia(QStringLiteral("$RSVABS\r")); }
void ModelCommands::inviaRsvQs() { seriale2_.invia(QStringLiteral("$RSVQS\r")); }
void ModelCommands::inviaRsvSpeed() { seriale2_.invia(QStringLiteral("$RSVSPEED\r")); }
void ModelCommands::inviaRsvOut() { seriale2_.invia(QStringLiteral("$RSVOUT\r")); }
void ModelCommands::inviaRsvDn() { seriale2_.invia(QStringLiteral("$RSVDN\r")); }
