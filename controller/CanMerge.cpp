/*
 * Fills the channel table's raw values from each sensor packet and the CAN manager's decoded
 * values, then passes packet and CAN groups towards the logger. unisciCanali is the main path and
 * ends in consegna; about once a second it also runs the bus watch, which may ask for a restart.
 * verificaCanBus is the separate check after start-up, and the watch restarts nothing until that
 * check has set controlloConfermato_.
 */
#include "controller/CanMerge.h"

#include <QCoreApplication>
#include <QDebug>
#include <utility>

#include "can/CanSettings.h"
#include "can/DatiTempoT.h"
#include "can/gestorecanbus.h"
#include "controller/ChannelTable.h"
#include "core/SensorSample.h"
#include "ui/PageId.h"

namespace {

constexpr int kCanaliMd = 12;

// Type 0 with a preset of the model, or the user's own CAN decoding.
bool daCan(int canale) {
  const int tipo = canSettings.getTipoCanale(canale);
  return tipo == 2 || (tipo == 0 && canSettings.isDefaultPresente(canale));
}

std::int32_t parola(const SensorDataPacket& p, int campione, int parola) {
  return static_cast<std::int32_t>(p.parola(campione, parola));
}

QString testoAvviso(int codice) {
  const char* testo = nullptr;
  switch (codice) {
    case 1:
      testo = QT_TRANSLATE_NOOP("Cockpit",
                                "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il Can Bus non è "
                                "inizializzato correttamente<br>Riavviare il sistema e verificare nuovamente "
                                "CODE:1</P>");
      break;
    case 2:
      testo = QT_TRANSLATE_NOOP("Cockpit",
                                "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il Can Bus non è "
                                "inizializzato correttamente<br>Riavviare il sistema e verificare nuovamente "
                                "CODE:2</P>");
      break;
    case 3:
      testo = QT_TRANSLATE_NOOP("Cockpit",
                                "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il Can Bus non è "
                                "inizializzato correttamente<br>Riavviare il sistema e verificare nuovamente "
                                "CODE:3</P>");
      break;
    default:
      testo = QT_TRANSLATE_NOOP(
          "Cockpit",
          "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il Can Bus non è "
          "inizializzato correttamente<br>Riavviare il sistema e verificare nuovamente</P>");
  }
  // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens here, and its
  // context must match the one in the marks.
  return QCoreApplication::translate("Cockpit", testo);
}

}  // namespace

CanMerge::CanMerge(gestorecanbus& can, ChannelTable& tabella, Azioni azioni)
    : can_(can), tabella_(tabella), azioni_(std::move(azioni)) {
  // The queue never holds more than six packets, so this one allocation lasts.
  coda_.reserve(kCodaPacchetti);
  ultimoValoreCan_ = azioni_.trascorsoMs();
  ultimoStato_ = ultimoValoreCan_;
}

bool CanMerge::giriDaCan() { return daCan(1); }

// The format must take exactly one unsigned long, the time in hundredths.
void CanMerge::log(const char* formato) {
  // The CAN notes carry the time in hundredths: the low 32 bits of the ms since 1970, over 10.
  const auto centesimi = static_cast<unsigned long>(static_cast<std::uint32_t>(azioni_.adessoMs()) / 10u);
  azioni_.logString(QString::asprintf(formato, centesimi));
}

void CanMerge::unisciCanali(const SensorDataPacket& p) {
  tabella_.leggiValoriCan(p);

  const std::int64_t adesso = azioni_.trascorsoMs();
  const bool registrazione = azioni_.registrazioneAttiva();
  // Between the last traffic and the 7 s limit neither branch runs, so a short gap leaves
  // canVisto_ true. It starts false, which makes the bus count as quiet until the first traffic.
  if (can_.getCanAttivo()) {
    canVisto_ = true;
    notaSilenzio_ = false;
    ultimoValoreCan_ = adesso;
  } else if (adesso - ultimoValoreCan_ > kSilenzioCanMs) {
    canVisto_ = false;
    // One note per silence, and only while recording; a recording that starts during a silence not
    // yet noted gets it at its next packet.
    if (registrazione && !notaSilenzio_) {
      log("Cockpit:  can non attivo %lu");
      notaSilenzio_ = true;
    }
  }

  // This pointer is still in use after chiudiElencoPacchetto below. consegna then hands it to the
  // logger or deletes it, so an early return in between would leak the groups.
  std::vector<DatiTempoT*>* gruppi = can_.getElencoPacchetti();
  // Both flags must be read before resetConnessioneCan starts the next period, or the page and the
  // bus watch would lose the state of the one just ended.
  const bool can1 = can_.getCan1Connesso();
  const bool can2 = can_.getCan2Connesso();
  if (adesso - ultimoStato_ > kPeriodoStatoMs) {
    ultimoStato_ = adesso;
    can_.resetConnessioneCan();
    if (azioni_.pagina() == PageId::kCanPageKelvra3Complete) azioni_.statoCanPagina(can1, can2);
    statoUnaVoltaAlSecondo(can1);
  }

  auto& g = tabella_.grezzi;
  // The zeros go in before the channel loop, so a CAN value other than -1 found there replaces
  // them.
  if (!canVisto_) {
    // Quiet CAN: engine speed and speed 1 read 0 instead of their last values.
    if (daCan(1)) g[ChannelTable::kGiri] = 0;
    if (daCan(3)) g[ChannelTable::kVelocita1] = 0;
  }

  // Inputs assigned to CAN are skipped here. When the CAN has nothing for them (-1) they keep
  // their last value instead of jumping to the board's word.
  for (int j = 0; j < 8; ++j)
    if (!canSettings.isMDPresente(j)) g[std::size_t(j)] = parola(p, 9, j);
  for (int j = 0; j < 8; ++j) {
    const int v = can_.getValoreCanaleMD(j);
    if (v != -1 && canSettings.isMDPresente(j)) g[std::size_t(j)] = v;
  }

  // CAN settings channels 1..6 and the board word each one can replace.
  static const struct {
    int canale;
    int grezzo;
    int parola;
  } kCanali[] = {{1, ChannelTable::kGiri, SensorSample::MOTORE},
                 {2, ChannelTable::kVelocita2, SensorSample::VELOCITA_2},
                 {3, ChannelTable::kVelocita1, SensorSample::VELOCITA_1},
                 {4, ChannelTable::kAcqua, SensorSample::ACQUA},
                 {5, ChannelTable::kOlio, SensorSample::OLIO},
                 {6, ChannelTable::kBenzina, SensorSample::ULTERIORE}};
  // A channel whose source is CAN never falls back to the board: on -1 the old raw value stays.
  // Any other type takes the board's word from sample 0.
  for (const auto& c : kCanali) {
    const int tipo = canSettings.getTipoCanale(c.canale);
    const bool preset = tipo == 0 && canSettings.isDefaultPresente(c.canale);
    if (preset || tipo == 2) {
      const int v = can_.getValoreCanale(c.canale);
      if (v != -1) g[std::size_t(c.grezzo)] = v;
    } else {
      g[std::size_t(c.grezzo)] = parola(p, 0, c.parola);
    }
  }

  g[ChannelTable::kBatteria] = parola(p, 0, SensorSample::BATTERIA);
  // The MULTIPLEX word means something different in each sample: 0 and 3 bring the pressures for
  // raw channels 15 and 17, 1 and 4 the temperatures for 16 and 18, 6 and 7 the RSSI pair, and 9
  // the board's gear, used further down.
  g[15] = parola(p, 0, SensorSample::MULTIPLEX);
  g[16] = parola(p, 1, SensorSample::MULTIPLEX);
  g[17] = parola(p, 3, SensorSample::MULTIPLEX);
  g[18] = parola(p, 4, SensorSample::MULTIPLEX);
  tabella_.setRssi(parola(p, 6, SensorSample::MULTIPLEX), parola(p, 7, SensorSample::MULTIPLEX));

  const int tipoMarcia = canSettings.getTipoCanale(7);
  const int marciaCan = can_.getValoreCanale(7);
  if (tipoMarcia == 0 && canSettings.isDefaultPresente(7)) {
    if (marciaCan != -1) g[ChannelTable::kMarcia] = marciaCan;
  } else if (tipoMarcia == 2) {
    if (marciaCan != -1) {
      // The user's decoding: gain and offset over the raw word, less its bias.
      const float minimo = canSettings.getMinimo(7);
      const float massimo = canSettings.getMassimo(7);
      const int formato = canSettings.getFormato(7);
      const float bias = formato == 1 ? 128.0f : formato == 2 ? 32768.0f : 0.0f;
      // getMinimo serves as the gain and getMassimo as the offset. With format 1, gain 0.5, offset
      // 0 and word 134 this is 0 + 67 - 64 = 3. The cast drops any fraction.
      g[ChannelTable::kMarcia] =
          static_cast<std::int32_t>(massimo + float(marciaCan) * minimo - bias * minimo);
    }
  } else {
    g[ChannelTable::kMarcia] = parola(p, 9, SensorSample::MULTIPLEX);
  }

  // Inputs 8 to 11 land on raw channels 20 to 23, again from CAN or from the board.
  for (int j = 8; j < kCanaliMd; ++j) {
    if (canSettings.isMDPresente(j)) {
      const int v = can_.getValoreCanaleMD(j);
      if (v != -1) g[std::size_t(12 + j)] = v;
    } else {
      g[std::size_t(12 + j)] = parola(p, 9, j);
    }
  }
  // Raw channels 24 to 31 repeat inputs 0 to 7 straight from the board, even where CAN has
  // replaced the first copy; ChannelTable::valoreCanaleCan reads them.
  for (int j = 0; j < 8; ++j) g[std::size_t(24 + j)] = parola(p, 9, j);

  for (int i = 8; i < 8 + ChannelTable::kCanaliCan; ++i) {
    const int v = can_.getValoreCanale(i);
    if (v != -1) tabella_.can[std::size_t(i - 8)] = v;
  }

  can_.chiudiElencoPacchetto();
  consegna(gruppi, p);
}

// riavvioInCorso_ only picks the wording of the notes: first restart, repeated restart or end. The
// restart itself is asked for again at each call while can0 stays silent.
void CanMerge::statoUnaVoltaAlSecondo(bool can1) {
  const bool registrazione = azioni_.registrazioneAttiva();
  if (can1) {
    if (riavvioInCorso_) {
      riavvioInCorso_ = false;
      if (registrazione) log("Cockpit: fine riavvio can %lu");
    }
    can_.resetRiavvii();
    return;
  }
  // Until the start-up check is confirmed, verificaCanBus alone restarts the bus, which keeps the
  // two from asking at the same time.
  if (!can_.getListaPiena() || azioni_.inStandby() || !controlloConfermato_) return;
  if (registrazione) {
    if (riavvioInCorso_) {
      log("Cockpit: riavvio can %lu");
    } else {
      riavvioInCorso_ = true;
      log("Cockpit: Inizio riavvio can %lu");
    }
  }
  can_.riavviaCanBus(false);
}

// Takes ownership of the groups. Without a recording nobody receives them, so the list and its
// records are freed here.
void CanMerge::consegna(std::vector<DatiTempoT*>* gruppi, const SensorDataPacket& packet) {
  if (!azioni_.registrazioneAttiva()) {
    if (gruppi != nullptr)
      for (DatiTempoT* record : *gruppi) delete record;
    delete gruppi;
    return;
  }
  coda_.push_back(packet);
  // Packets 1 to 5 only queue, and their groups go out alone. Packet 6 sends packet 1 together
  // with the groups of packet 6, leaving five queued, so from then on each packet reaches the
  // logger five packets late.
  if (coda_.size() >= kCodaPacchetti) {
    azioni_.nuoviDati(gruppi, coda_.front());
    coda_.erase(coda_.begin());
  } else {
    azioni_.nuoviDatiCan(gruppi);
  }
}

void CanMerge::scaricaCoda() {
  for (const SensorDataPacket& packet : coda_) azioni_.nuoviDati(nullptr, packet);
  coda_.clear();
}

void CanMerge::aggiornaRpm() {
  can_.leggiCan();
  auto& g = tabella_.grezzi;
  // Only values above 0 are taken, so this path can change engine speed and gear but cannot set
  // them to 0.
  if (can_.getRpmCan() > 0) g[ChannelTable::kGiri] = can_.getRpmCan();
  if (daCan(7) && can_.getMarciaCan() > 0) g[ChannelTable::kMarcia] = can_.getMarciaCan();
}

// Works in two passes. The first confirms a working bus or asks for one restart; the second,
// reached through verificaRiavvioCanBus, confirms in either case and warns if the bus is still
// dead. In stand-by it returns without using up a pass.
void CanMerge::verificaCanBus() {
  qDebug("DEBUG: verifica can bus %d", msDelGiornoDi(azioni_.adessoMs()));
  if (azioni_.inStandby()) return;
  if (!primoControllo_) {
    primoControllo_ = true;
    if (can_.getCanFunzionante()) {
      controlloConfermato_ = true;
      return;
    }
    // The restart ends with CanBusRiavviato, which brings the check back here.
    can_.riavviaCanBus(true);
    return;
  }
  // Set even for a dead bus: the check is over, and the restarts of statoUnaVoltaAlSecondo may
  // begin.
  controlloConfermato_ = true;
  if (can_.getCanFunzionante()) return;
  azioni_.azzeraOpzione();
  if (avvisoMostrato_) return;
  avvisoMostrato_ = true;
  azioni_.avviso(testoAvviso(codiceRiavvio_));
}

// The code is stored because the notice is built only after the delay. Codes 1 to 3 appear in its
// text, others give the text without a code.
void CanMerge::verificaRiavvioCanBus(int errore) {
  codiceRiavvio_ = errore;
  azioni_.dopo(kAttesaVerificaMs, [this] { verificaCanBus(); });
}

void CanMerge::ripresa() {
  primoControllo_ = false;
  controlloConfermato_ = false;
  avvisoMostrato_ = false;
}
