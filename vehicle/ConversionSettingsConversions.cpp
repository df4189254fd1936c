// The conversions of raw board and CAN values and the sentences for the
// board, on the cached members. They run for every packet on the GUI thread
// and for every logged sample on the data logger's thread: member reads and
// arithmetic only, no store lookup, no allocation.
#include <QDebug>
#include <algorithm>

#include "acquisition/SensorDataPacket.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/ModelSentences.h"
#include "vehicle/PacketValues.h"
#include "vehicle/SpeedConversions.h"
#include "vehicle/ValueConversions.h"

namespace {

// A reading on a scale from minimo (raw 0) to massimo (raw 1023), or on the
// sensor table the scale selects; a reversed scale reads the table from its
// other end.
float valoreScalato(const ConversionSettings& impostazioni, float minimo, float massimo, int tabella,
                    int raw) {
  if (tabella >= 1 && tabella <= 3) {
    const int letto = minimo > massimo ? veicolo::saturaInt(std::int64_t{1023} - raw) : raw;
    return impostazioni.valoreTabellaSensore(tabella, letto);
  }
  return veicolo::scalaLineare(minimo, massimo, raw);
}

}  // namespace

float ConversionSettings::valoreAnalogico(int raw, int n) const {
  const int i = std::clamp(n, 1, kIngressiAnalogici) - 1;
  return valoreScalato(*this, cache_.analogMin[i], cache_.analogMax[i], cache_.pSensor[i], raw);
}

float ConversionSettings::valoreTabellaSensore(int t, int raw) const {
  if (t < 1 || t > 3) return 0;
  return veicolo::valoreTabella(cache_.tabellaSensore[t - 1], cache_.numeroSensor[t - 1], raw);
}

int ConversionSettings::rawDaTabellaSensore(int i, int raw) const {
  if (i < 0 || i > 9 || cache_.pSensor[i] == 0) return raw;
  return veicolo::rawSuScala(valoreTabellaSensore(cache_.pSensor[i], raw), cache_.analogMin[i],
                             cache_.analogMax[i]);
}

float ConversionSettings::valoreGrezzo(int raw) const { return static_cast<float>(raw); }

float ConversionSettings::tensioneBatteria(int raw) const {
  return veicolo::tensioneBatteria(cache_.tipoMoto, raw);
}

int ConversionSettings::temperaturaMotore(const SensorDataPacket& packet) const {
  const std::int32_t x = static_cast<std::int32_t>(packet.campioni[1].parole[SensorSample::ACQUA]);
  return veicolo::temperaturaMotore(cache_.tipoMoto, x, packet.campioni[9].parole[SensorSample::ACQUA]);
}

int ConversionSettings::rpmPerModello(int rpm) const { return veicolo::rpmPerModello(cache_.tipoMoto, rpm); }

int ConversionSettings::valoreDaPacchettoCan(unsigned indice, const SensorDataPacket& packet) const {
  return veicolo::valoreDaPacchettoCan(cache_.tipoMoto, indice, packet);
}

// Sentences.

QString ConversionSettings::fraseF3Vin() const {
  return QStringLiteral("$F3VIN,") + QString::fromStdString(cache_.numeroTelaio) + QStringLiteral(",\r");
}

QString ConversionSettings::fraseZX10R21() const {
  const auto d = [](std::uint32_t value) { return static_cast<int>(value); };
  const Cache& c = cache_;
  const QString frase = QString::asprintf(
      "$ZX10R21,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,\r", d(c.zx10rModo), d(c.zx10rKqs), d(c.zx10rEbc),
      d(c.zx10rKlcm + 1), d(c.zx10rRider), d(c.zx10rP[0]), d(c.zx10rK[0]), d(c.zx10rP[1]), d(c.zx10rK[1]),
      d(c.zx10rP[2]), d(c.zx10rK[2]), d(c.zx10rP[3]), d(c.zx10rK[3]));
  qDebug("FRASE=%s", qPrintable(frase));
  return frase;
}

QString ConversionSettings::fraseSospV4(unsigned modo) const {
  // Words of 0 give the board's neutral fields, the answer for an unknown mode.
  if (modo >= 4) return veicolo::fraseSospV4(0, 0, 0);
  return veicolo::fraseSospV4(cache_.fixedPanigale[modo], cache_.dynamicPanigale[modo],
                              cache_.desPanigale[modo]);
}
