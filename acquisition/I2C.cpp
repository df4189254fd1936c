/*
 * Talks to the acquisition board, holding one mutex from the opening of the bus to its close so
 * that packet reads and settings commands never interleave. A packet goes from leggiDati, with up
 * to five read attempts, to componiCampioni, which smooths some of the decoded words and fills the
 * samples from a model kept between calls. Settings commands come in through runTransaction; a
 * failed one asks for a complete resend by signal, once until clearResendPending rearms it.
 */
#include "acquisition/I2C.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <exception>

#include "acquisition/BusI2c.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Models whose battery word goes out raw.
bool batteriaNonFiltrata(int tipoMoto) {
  switch (tipoMoto) {
    case 65:
    case 71:
    case 83:
    case 86:
    case 89:
    case 91:
    case 99:
      return true;
    default:
      return false;
  }
}

constexpr int MODELLO_OLIO_LENTO = 67;  // word 20 from record 0 only, slower filter

}  // namespace

I2C::I2C() : QObject(nullptr) {
  modello_.parole[SensorSample::ULTERIORE] = 0;
  modello_.parole[SensorSample::OLIO] = 0;
  modello_.azzera();
  leggiModelloVeicolo();
}

// Takes no lock itself: aggiornaTipoMoto holds mutex_ around it, and the constructor runs it
// before another thread can use the object.
void I2C::leggiModelloVeicolo() {
  tipoMoto_ = static_cast<int>(conversionSettings.getTipoMoto());
  filtroParola18_ = conversionSettings.hasFiltroParola18();
  filtroParola20_ = conversionSettings.hasFiltroParola20();
  capacitaScheda_ = conversionSettings.hasCapacitaScheda();
  // The team's board puts byte values of different quantities into words
  // 17, 18 and 20 of its samples: smoothing would mix them.
  squadraSbk_ = conversionSettings.isSquadraSbk();
  if (squadraSbk_) {
    filtroParola18_ = false;
    filtroParola20_ = false;
  }
}

void I2C::aggiornaTipoMoto() {
  QMutexLocker lock(&mutex_);
  leggiModelloVeicolo();
}

bool I2C::isSpento() const { return statoAlimentazione() == 2; }

bool I2C::isChiaveSpenta() const { return statoAlimentazione() == 1; }

void I2C::setSospeso(bool sospeso) {
  QMutexLocker lock(&mutex_);
  sospeso_ = sospeso;
}

bool I2C::isSospeso() {
  QMutexLocker lock(&mutex_);
  return sospeso_;
}

// The next 16 decoded samples are again taken raw into the accumulators, so values from before the
// pause do not linger in the slow filters.
void I2C::riprendi() {
  QMutexLocker lock(&mutex_);
  primiCampioni_ = true;
  contatoreFiltro_ = 0;
}

void I2C::setDisabilitato(bool disabilitato) {
  QMutexLocker lock(&mutex_);
  disabilitato_ = disabilitato;
}

void I2C::chiudiScheda() {
  try {
    chiudiBusI2c();
  } catch (...) {
  }
}

// Runs with mutex_ held, which is not recursive: a slot connected directly to inviaSettaggi must
// not call a locking method of this object, or it would deadlock.
void I2C::segnalaErrore() {
  if (reinvioInAttesa_) return;
  reinvioInAttesa_ = true;
  emit inviaSettaggi();
}

bool I2C::apriBus() {
  if (apriBusI2c(erroreApertura_.inCorso()) != 0) {
    erroreApertura_.fallimento();
    return false;
  }
  erroreApertura_.successo();
  return true;
}

// The result says that the bus was opened, not that the command worked: a command that gives -1
// books a resend and true is still returned.
bool I2C::runTransaction(const std::function<int()>& command, bool reportOpenFailure) {
  QMutexLocker lock(&mutex_);
  bool aperto = false;
  try {
    if (!apriBus()) {
      if (reportOpenFailure) segnalaErrore();
      return false;
    }
    aperto = true;
    if (command() == -1) segnalaErrore();
  } catch (const std::exception& e) {
    qWarning("I2C: %s", e.what());
  }
  if (aperto) chiudiScheda();
  return aperto;
}

void I2C::setEnginePulsesPerTurn(int pulses) {
  QMutexLocker lock(&mutex_);
  impulsiMotore_ = pulses;
}

void I2C::clearResendPending() {
  QMutexLocker lock(&mutex_);
  reinvioInAttesa_ = false;
}

SensorDataPacket I2C::leggiDati(int tempo, bool decodifica, bool completa) {
  SensorSample campioni[SensorDataPacket::NUMERO_CAMPIONI];
  QMutexLocker lock(&mutex_);
  const bool disabilitato = disabilitato_;
  bool aperto = false;
  bool letto = false;
  if (disabilitato) {
    decodifica = false;
  } else if (!apriBus()) {
    decodifica = false;
  } else {
    aperto = true;
    const auto leggi = [completa] { return (completa ? leggiBufferCompleto() : leggiBuffer()) >= 0; };
    letto = leggi();
    if (!letto) {
      // A retry repeats the read that failed: a short one would keep the
      // last power state, and a board that fails a transfer of every read
      // would then never be seen powered off.
      for (int tentativo = 0; tentativo < 4 && !letto; ++tentativo) {
        QThread::msleep(1);
        letto = leggi();
      }
      if (!letto) {
        erroreLettura_.fallimento();
        decodifica = false;
      }
      // Emitted after any failed first read, also when a retry then succeeded. Five failures in
      // all leave decodifica false, so the packet is marked as without data.
      emit datiNonLetti();
    }
    if (letto) erroreLettura_.successo();
  }
  aggiornaVersione(letto, completa);
  componiCampioni(decodifica, disabilitato, campioni);
  if (aperto) chiudiScheda();
  // Only a buffer read in this call can tell that the board had nothing new:
  // a failed or skipped read stays a 70000 or 72000 packet.
  if (letto && !nuoviDatiScheda()) campioni[0].parole[SensorSample::MOTORE] = SensorSample::BUFFER_NON_NUOVO;
  // The low 32 bits of the clock: wrap as the clock does, never overflow.
  return SensorDataPacket(campioni, static_cast<std::int32_t>(static_cast<std::uint32_t>(tempo) - 100u));
}

void I2C::componiCampioni(bool decodifica, bool disabilitato,
                          SensorSample (&campioni)[SensorDataPacket::NUMERO_CAMPIONI]) {
  const BloccoDecodificato& blocco = bloccoDecodificato();
  const bool olioLento = tipoMoto_ == MODELLO_OLIO_LENTO;
  const bool batteriaGrezza =
      decodifica && (squadraSbk_ || batteriaNonFiltrata(static_cast<int>(conversionSettings.getTipoMoto())));
  for (int i = 0; i < SensorDataPacket::NUMERO_CAMPIONI; ++i) {
    const std::uint16_t* h = blocco.h[i];
    // The model sample outlives the call: without decoding only the MOTORE word is replaced, and
    // the others repeat the values last decoded.
    std::uint32_t* w = modello_.parole;
    w[SensorSample::MOTORE] = disabilitato ? SensorSample::LINK_DISABILITATO : SensorSample::NESSUN_DATO;
    if (decodifica) {
      w[SensorSample::MOTORE] = impulsiMotore_ == 0 ? h[0] / 2 : h[0];
      w[SensorSample::VELOCITA_1] = h[1];
      w[SensorSample::VELOCITA_2] = h[2];
      const std::uint16_t olio0 = blocco.h[0][14];
      // Priming copies the raw words for 16 samples, the counter being raised before its test
      // against 15. Averages started from 0 would otherwise need many hundreds of samples to come
      // near the real value.
      if (primiCampioni_) {
        filtroA_ = h[12];
        filtroB_ = h[11];
        filtroD_ = olioLento ? olio0 : h[14];
        ++contatoreFiltro_;
        if (contatoreFiltro_ > 15) primiCampioni_ = false;
      } else {
        // Each new word weighs 1/500: an accumulator at 1000 and a word of 1500 give (1500 +
        // 499000) / 500 = 1001. The accumulators are floats, so steps smaller than 1 still add up.
        filtroA_ = (h[12] + 499 * filtroA_) / 500;
        filtroB_ = (h[11] + 499 * filtroB_) / 500;
        // The slow oil model moves its accumulator once per packet, at sample 0, with a weight of
        // 1/50: 1000 and a word of 1050 give 1001.
        if (!olioLento)
          filtroD_ = (h[14] + 499 * filtroD_) / 500;
        else if (i == 0)
          filtroD_ = (olio0 + 49 * filtroD_) / 50;
      }
      w[SensorSample::ACQUA] = filtroParola18_ ? static_cast<std::uint32_t>(filtroB_) : h[11];
      w[SensorSample::BATTERIA] = batteriaGrezza ? h[12] : static_cast<std::uint32_t>(filtroA_);
      w[SensorSample::ULTERIORE] = h[13];
      if (!filtroParola20_ || (olioLento && i != 0))
        w[SensorSample::OLIO] = h[14];
      else
        w[SensorSample::OLIO] = static_cast<std::uint32_t>(filtroD_);
      for (int k = 0; k < 8; ++k) w[SensorSample::ANALOGICO_1 + k] = h[3 + k];
      for (int k = 0; k < 6; ++k) w[SensorSample::ANALOGICO_9 + k] = h[15 + k];
    }
    campioni[i] = modello_;
  }
}

void I2C::aggiornaVersione(bool letto, bool completa) {
  // A short read leaves the version bytes of the last full one.
  if (letto && !completa) return;
  // Minor 3 and major 12 pack to 3 * 256 + 12 = 780, shown as "3-12". A failed read, short or
  // full, stores the unknown value instead.
  versione_.store(letto ? (versioneFirmwareMinore() << 8 | versioneFirmwareMaggiore()) : kVersioneIgnota);
}

QString I2C::richiediVersioneFirmware() const {
  const int versione = versione_.load();
  if (versione == kVersioneIgnota) return QStringLiteral("---");
  return QString::asprintf("%d-%d", versione >> 8, versione & 0xFF);
}
