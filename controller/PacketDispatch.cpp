/*
 * Turns each sensor packet into one pass over the dashboard, handleSensorData, with scriviRpm as
 * the tick in between. The merge by unisciCanali comes before the first read of speed or revs from
 * tabella_, so the steps after it work on this packet's values. Two pieces of state link the
 * steps: pitArmato_, which decides when the race and pit pages swap, and registrazione_, whose
 * time windows start and stop recording. pagina() is asked afresh between the steps, since some of
 * them change the page. scriviRpm learns from pacchettoVisto_ whether a packet came since its last
 * tick.
 */
#include "controller/PacketDispatch.h"

#include <QDebug>
#include <algorithm>
#include <utility>

#include "controller/CanMerge.h"
#include "controller/ChannelTable.h"
#include "controller/RecordingState.h"
#include "controller/SerialLine2.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/Edition.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

constexpr double kNodiKmh = 1.852;
// Compared with a speed in km/h whatever unit the settings show, so the pit page swaps at the same
// real speed for a display in mph.
constexpr float kVelocitaBoxKmh = 10;
// In nautical miles like the counters it is compared with: 2.69 * 1.852 is about 4.98 km.
constexpr float kRiservaDimenticata = 2.69f;
constexpr float kGiriMotoreAvviato = 900;
constexpr int kEventoPit = 3;

// For these models e is word 7 instead of words 4 and 5, and it also drives counter B. Model 38 is
// here but not in kContatoreEcu, because contatori() gives it a branch of its own.
constexpr InsiemeModelli kEcuDucati = {38, 39, 51, 52, 61, 82, 85, 87, 88, 92, 93, 97, 98, 104, 105};
constexpr InsiemeModelli kParametriBmw = {76, 106, 107};
constexpr InsiemeModelli kTransponder = {71, 99, 91, 89};
constexpr InsiemeModelli kDiagnosiR1 = {44, 45};
constexpr InsiemeModelli kContatoreKawasaki = {14, 22, 69};
// Counter A: the distance ridden plus the ECU's odometer.
constexpr InsiemeModelli kContatoreEcu = {15, 16, 19, 20, 39, 43, 51,  52,  61,  76,  82, 85,
                                          87, 88, 92, 93, 97, 98, 104, 105, 106, 107, 108};

// Speed 1 in the unit of the settings, km/h or mph.
float inUnita(float nodi) { return nodi * DisplayItem::fattoreUnita(currentVisualSettings->getUnitaVel()); }

}  // namespace

// The two logs capture this and call azioni_ for the time, so the object must stay at one address,
// and azioni_ must remain declared before them. The elapsed-time clock is already called here and
// has to be usable by then.
PacketDispatch::PacketDispatch(const ChannelTable& tabella, Contatori& contatori, SerialLine2& seriale2,
                               RecordingState& registrazione, Azioni azioni)
    : tabella_(tabella),
      contatori_(contatori),
      seriale2_(seriale2),
      registrazione_(registrazione),
      azioni_(std::move(azioni)),
      mancatoDaCan_("COCKPIT: Mancato aggiornamento HandleSensor, aggiorno",
                    [this] { return azioni_.trascorsoMs(); }),
      mancato_("COCKPIT: Mancato aggiornamento HandleSensor", [this] { return azioni_.trascorsoMs(); }) {
  // Starts the interval at construction; otherwise the first packet would be measured from zero
  // and counted as late.
  ultimoPacchetto_ = azioni_.trascorsoMs();
}

void PacketDispatch::handleSensorData(const SensorDataPacket& p) {
  const std::int64_t inizio = azioni_.adessoMs();
  pacchettoVisto_ = true;
  if (invioSettaggiPrenotato_) inviaSettaggi();

  const unsigned modello = conversionSettings.getTipoMoto();
  // The request stays booked while the line is closed or mute, and is cleared only when the
  // sentence really goes out, so one request gives one sentence.
  if (kParametriBmw.contiene(modello) && richiestaBmw_ && seriale2_.isAperta() && !seriale2_.isMuto()) {
    richiestaBmw_ = false;
    seriale2_.invia(azioni_.fraseBmw());
  }

  if (azioni_.pagina() == PageId::kRaceWidgetQuor) transponder(p);

  // ultimoModello_ starts at 0, so the first packet with any other model also sets the CAN
  // frequency.
  if (modello != ultimoModello_) {
    ultimoModello_ = modello;
    azioni_.aggiornaFrequenzaCan();
    qDebug("DEBUG: aggiorno frequenza can bus");
  }

  azioni_.unisciCanali(p);
  // Not on the R1's self-diagnosis page, whose ECU words are no ride.
  if (conversionSettings.isStechioAttiva() && azioni_.pagina() != PageId::kAutodiagnosiR1Page)
    azioni_.campioneAfr();
  azioni_.caricamentoTempi();
  azioni_.controllaVideo();
  azioni_.qualitaGps();
  azioni_.aggiornaSpie();
  azioni_.gestisciAllarmi();
  azioni_.inviaFamLed();
  azioni_.inoltraModello(p);

  // Evaluated at the call, not here, so it sees the page as it is at that moment.
  const auto fuoriDaGara = [this] {
    return azioni_.pagina() != PageId::kRaceWidgetQuor && !azioni_.videoDaGara();
  };
  // The data logger records whatever page is shown.
  if (!Edition::dataLogger && registrazione_.attiva &&
      (!acquisitionSettings.getRecordingActive() || fuoriDaGara()))
    azioni_.fermaRegistrazione();

  const float nodi = tabella_.valoreCanale(ChannelTable::kVelocita1);
  // Metres covered in one 0.1 s period: 100 knots are 185.2 km/h, which adds about 5.14 m per
  // packet. A late packet still counts as a single period.
  distanza_ += float(nodi * kNodiKmh * 0.1 * 1000.0 / 3600.0);
  azioni_.gestisciComandiMoto(p, distanza_);

  // Must follow the merge, since it reads the revs from the table; during start-up the counters
  // stand still.
  if (!azioni_.avvioInCorso()) contatori(p, nodi);
  dipendeDallaPagina(nodi);

  if (registrazione_.attiva && registrazione_.byteLiberi <= 0) azioni_.fermaRegistrazione();

  // The page is read again because dipendeDallaPagina may just have swapped it; the screen
  // refreshed is the one now showing.
  if (const int pagina = azioni_.pagina(); pagina == PageId::kRaceWidgetQuor) {
    azioni_.controllaGps();
    azioni_.aggiornaSchermo(p);
    if (currentVisualSettings->getTipoVel() == 1) azioni_.velocita(unsigned(inUnita(nodi)));
  } else {
    azioni_.aggiornaPagina(pagina, p);
  }

  // Comes after the refresh, so a page change asked for here is drawn with the next packet's data.
  diagnosiEcu(p);
  tempiPacchetto(inizio);
}

void PacketDispatch::inviaSettaggi() {
  invioSettaggiPrenotato_ = false;
  azioni_.inviaSettaggi();
}

void PacketDispatch::transponder(const SensorDataPacket& p) {
  const unsigned tipo = conversionSettings.getTransponder();
  // Other models, and transponder settings outside 4 to 6, leave ultimoEvento_ untouched.
  if (!kTransponder.contiene(conversionSettings.getTipoMoto()) || tipo < 4 || tipo > 6) return;
  // ultimoEvento_ starts at 0, so a code of 0 at the start fires nothing. The same event can fire
  // again only after a different code has come in between.
  const int codice = int(p.parola(1, SensorSample::DATO_SCHEDA));
  // An event fires once, on the first packet that carries its code.
  if (codice != ultimoEvento_) {
    ultimoEvento_ = codice;
    evento(p, codice, tipo);
  }
  azioni_.comunicazioniX2(p.parola(5, SensorSample::DATO_SCHEDA), p.parola(6, SensorSample::DATO_SCHEDA),
                          p.parola(7, SensorSample::DATO_SCHEDA), p.parola(8, SensorSample::DATO_SCHEDA),
                          p.parola(9, SensorSample::DATO_SCHEDA), p.parola(1, SensorSample::BATTERIA));
}

// The pit code counts for each of the types 4 to 6; type 6 takes nothing else from here. An
// unlisted code sends no sentence, yet the caller has already stored it as seen.
void PacketDispatch::evento(const SensorDataPacket& p, int codice, unsigned tipo) {
  if (codice == kEventoPit) {
    azioni_.tempoPit();
    return;
  }
  if (tipo == 6) return;
  // Three words put together with the lowest first: 16, 39 and 1 give 16 + 9984 + 65536 = 75536.
  const unsigned valore = p.parola(2, SensorSample::DATO_SCHEDA) +
                          256 * p.parola(3, SensorSample::DATO_SCHEDA) +
                          65536 * p.parola(4, SensorSample::DATO_SCHEDA);
  const char* formato = nullptr;
  switch (codice) {
    case 22:
      formato = "$X2T_SPLIT1,%u";
      break;
    case 24:
      formato = "$X2T_SPLIT2,%u";
      break;
    case 26:
      formato = "$X2T_SPLIT3,%u";
      break;
    case 30:
      formato = "$X2T_FINISH,%u";
      break;
    case 34:
      formato = "$X2T_LAP,%u";
      break;
    default:
      return;
  }
  azioni_.loopReceived(QString::asprintf(formato, valore));
}

// One call stands for 0.1 s, and the distances are in nautical miles. Counter A has a source per
// model; B, C, the reserve pair and the engine hours follow common rules.
void PacketDispatch::contatori(const SensorDataPacket& p, float nodi) {
  const unsigned modello = conversionSettings.getTipoMoto();
  // Knots times 0.1 s in hours: 100 knots add 100 / 36000, about 0.0028 nautical miles.
  const float miglia = nodi / 36000.0f;
  const float w4 = float(p.parola(4, SensorSample::ACQUA));
  const float w5 = float(p.parola(5, SensorSample::ACQUA));
  const float w6 = float(p.parola(6, SensorSample::ACQUA));
  // The ECU's distance, and its odometer with the opposite byte order.
  const float e = kEcuDucati.contiene(modello) ? float(p.parola(7, SensorSample::ACQUA)) : w5 + 256.0f * w4;
  // With w4 = 1, w5 = 2 and w6 = 0 this gives 513, while e built from the same words gives 258.
  const float d = w4 + 256.0f * w5 + 65536.0f * w6;
  Contatori& c = contatori_;
  // The first matching branch wins. Dividing d by 1.852 brings it to the unit of the other
  // counters. Where A is set from d it is overwritten on each packet, and contBmw holds the part
  // that has to be accumulated.
  if (kContatoreKawasaki.contiene(modello)) {
    c.setContA(c.getContA() + e * 1e-7f);
  } else if (modello == 70) {
    c.setContA(e);
  } else if (modello == 38) {
    c.setContBmw(c.getContBmw() + miglia);
    c.setContA(d / 1.852f);
  } else if (kContatoreEcu.contiene(modello)) {
    c.setContBmw(c.getContBmw() + miglia);
    c.setContA(c.getContBmw() + d / 1.852f);
  } else {
    c.setContA(c.getContA() + miglia);
  }

  // On this page counter A has already been updated; the others stop, so the ECU's diagnosis words
  // do not reach B.
  if (azioni_.pagina() == PageId::kAutodiagnosiR1Page) return;
  c.setContB(c.getContB() + (kEcuDucati.contiene(modello) ? e * 1e-5f : miglia));
  c.setContC(c.getContC() + miglia);
  // With the lamp on, R grows and NR is held at 0. With it off, R keeps its value while NR grows,
  // so a lamp that flickers does not lose the reserve distance.
  if (azioni_.spiaBenzina()) {
    c.setContR(c.getContR() + miglia);
    c.setContNR(0);
  } else {
    c.setContNR(c.getContNR() + miglia);
  }
  // Distance on reserve is forgotten after 2.69 nautical miles without the lamp.
  if (c.getContNR() > kRiservaDimenticata) {
    c.setContR(0);
    c.setContNR(0);
  }
  if (tabella_.valoreCanale(ChannelTable::kGiri) > 0) {
    // A tenth of a second in hours; both engine timers run only while the revs are above 0.
    c.setMot1Time(c.getMot1Time() + 1.0f / 36000.0f);
    c.setMot2Time(c.getMot2Time() + 1.0f / 36000.0f);
  }
}

void PacketDispatch::dipendeDallaPagina(float nodi) {
  const float kmh = float(nodi * kNodiKmh);
  const bool box = visualSettingsPista.getPaginabox() != 0;
  const unsigned cambio = visualSettingsPista.getCambio();

  // Leaving the pit page takes two steps: below 10 km/h disarms, then above 10 returns to the race
  // screen and arms again. Exactly 10 changes nothing, and a page opened at speed while armed
  // stays until the bike has slowed once.
  if (azioni_.pagina() == PageId::kMeccanicoPage && box && cambio == 1) {
    if (kmh < kVelocitaBoxKmh && pitArmato_) pitArmato_ = false;
    if (kmh > kVelocitaBoxKmh && !pitArmato_) {
      azioni_.vaiAPagina(PageId::kRaceWidgetQuor);
      pitArmato_ = true;
    }
  }

  const int pagina = azioni_.pagina();
  if (pagina == PageId::kRaceWidgetQuor || azioni_.videoDaGara()) {
    const float r = tabella_.valoreCanale(ChannelTable::kGiri);
    const float rpmMax = float(currentVisualSettings->getRpmMax());
    // Adds half of the last change: 7800 then 8000 predicts 8100. At or above the full scale the
    // prediction is the full scale itself.
    giriPrevisti_ = rpmMax > r ? int(r + (r - float(ultimiGiri_)) * 0.5f) : int(rpmMax);
    ultimiGiri_ = int(r);

    // Only setting 1 arms here, above 10 km/h; 0 and 2 need pitArmato_ to be set already. versoBox
    // disarms, so at most one of these lines changes the page per packet.
    if (box) {
      const auto versoBox = [this] {
        azioni_.vaiAPagina(PageId::kMeccanicoPage);
        pitArmato_ = false;
      };
      if (cambio == 2 && pitArmato_) versoBox();
      if (cambio == 1 && kmh > kVelocitaBoxKmh && !pitArmato_) pitArmato_ = true;
      if (cambio == 1 && kmh < kVelocitaBoxKmh && pitArmato_) versoBox();
      if (cambio == 0 && azioni_.statoGiro() == 0 && pitArmato_) versoBox();
    }
    // On the pit page, without a race video, neither branch runs: the lap session and the windows
    // are left as they are.
    registrazioneSensori(nodi);
  } else if (pagina != PageId::kMeccanicoPage) {
    // Leaving the race screen for a menu ends the lap session.
    azioni_.fineSessione();
    // Runs on each packet while such a page shows, so a window begun on the race screen cannot
    // expire after a visit to a menu.
    registrazione_.finestraSensori.ferma();
    registrazione_.finestraGps.ferma();
  }
}

// Recording starts after the value has held at or above the minimum for 3 s, and stops after it
// has stayed below for 3 s, or 30 s when Dravok is set. One window serves both countdowns, and
// crossing the minimum cancels the one running.
void PacketDispatch::registrazioneSensori(float nodi) {
  const unsigned criterio = acquisitionSettings.getAutoStartCriteria();
  if (criterio < 2 || criterio > 4) return;
  const float minimo = float(acquisitionSettings.getMinSpeed());
  float x = inUnita(nodi);
  // Turns the revs into a value on either side of the minimum, so the same comparisons serve: with
  // a minimum of 50, above 900 rpm gives 51, otherwise 0.
  if (criterio == 4) x = tabella_.valoreCanale(ChannelTable::kGiri) > kGiriMotoreAvviato ? minimo + 1 : 0;
  const std::int64_t adesso = azioni_.trascorsoMs();
  TimeWindow& finestra = registrazione_.finestraSensori;
  if (registrazione_.attiva) {
    if (x >= minimo) {
      finestra.ferma();
    } else if (!finestra.attiva) {
      finestra.avvia(adesso, conversionSettings.getDravok() != 0 ? kFinestraDravokMs : kFinestraMs);
    } else if (finestra.scaduta(adesso) && (criterio != 3 || !registrazione_.partenzaGps)) {
      // Under criterion 3 a recording the GPS started stops once the GPS agrees.
      azioni_.fermaRegistrazione();
      finestra.ferma();
    }
    return;
  }
  if (!acquisitionSettings.getRecordingActive() || azioni_.avvioInCorso() || registrazione_.erroreLogger ||
      registrazione_.chiusuraFileInCorso)
    return;
  if (x < minimo) {
    finestra.ferma();
  } else if (!finestra.attiva) {
    finestra.avvia(adesso, kFinestraMs);
  } else if (finestra.scaduta(adesso)) {
    azioni_.avviaRegistrazione();
    // Frees the shared window, so the stop countdown begins from its own start time.
    finestra.ferma();
  }
}

void PacketDispatch::diagnosiEcu(const SensorDataPacket& p) {
  // Both words have to match; either one alone counts as no marker and, on the diagnosis page,
  // leads back to the race screen.
  const bool marcatore =
      p.parola(0, SensorSample::VELOCITA_1) == 48000 && p.parola(0, SensorSample::MOTORE) == 480;
  if (azioni_.pagina() != PageId::kAutodiagnosiR1Page) {
    // While the marker lasts a page that did not open (the page on screen
    // refused it) is asked for again, once a second rather than on every packet.
    if (!marcatore) richiestaDiagnosi_ = false;
    const std::int64_t adesso = azioni_.trascorsoMs();
    if (kDiagnosiR1.contiene(conversionSettings.getTipoMoto()) && !azioni_.avvioInCorso() && marcatore &&
        (!richiestaDiagnosi_ || adesso - ultimaRichiestaDiagnosi_ >= kRipetiDiagnosiMs)) {
      qDebug("Vado in diagnosi");
      richiestaDiagnosi_ = true;
      ultimaRichiestaDiagnosi_ = adesso;
      azioni_.vaiAPagina(PageId::kAutodiagnosiR1Page);
    }
    return;
  }
  // On the page: leaving it while the marker lasts asks for it again.
  richiestaDiagnosi_ = false;
  if (!marcatore) {
    qDebug("Esco  diagnosi R1");
    azioni_.vaiAPagina(PageId::kRaceWidgetQuor);
  }
}

void PacketDispatch::tempiPacchetto(std::int64_t inizio) {
  const std::int64_t adesso = azioni_.trascorsoMs();
  // Only intervals above 200 ms enter the drift, each with its excess over 100: 350 ms adds 250,
  // while 150 ms adds nothing. The interval is taken on the elapsed-time clock, the two stamps in
  // the log on the time of day.
  if (adesso - ultimoPacchetto_ > kPacchettoInRitardoMs) {
    const int intervallo = int(adesso - ultimoPacchetto_);
    deriva_ += intervallo - int(kPeriodoMs);
    if (registrazione_.attiva)
      azioni_.logString(QString::asprintf("Handle:%d  R:%d  %d ms I=%d", intervallo, deriva_,
                                          msDelGiornoDi(azioni_.adessoMs()), msDelGiornoDi(inizio)));
  }
  ultimoPacchetto_ = adesso;
}

// While recording, or without the dual processor, the tick draws the revs on the race screen with
// background 5 or 6, from CAN or from the prediction; elsewhere it steps in only when a packet
// failed to come. Otherwise it draws the CAN revs at each tick, and does nothing without them.
void PacketDispatch::scriviRpm() {
  const bool daCan = CanMerge::giriDaCan();
  const auto aggiornaDaCan = [this] {
    azioni_.aggiornaRpmCan();
    azioni_.giri(unsigned(tabella_.valoreCanale(ChannelTable::kGiri)));
  };
  if (registrazione_.attiva || !azioni_.processoreDual()) {
    const unsigned sfondo = currentVisualSettings->getColoreSfondo();
    if ((sfondo == 5 || sfondo == 6) && azioni_.pagina() == PageId::kRaceWidgetQuor) {
      if (daCan)
        aggiornaDaCan();
      else
        azioni_.giri(unsigned(std::max(0, giriPrevisti_)));  // a falling engine can predict below 0
    } else if (!pacchettoVisto_ && daCan) {
      aggiornaDaCan();
      // Alarms normally run with the packet; with none since the last tick they are run here on
      // the fresh revs.
      azioni_.gestisciAllarmi();
      mancatoDaCan_.fallimento();
    }
  } else if (daCan) {
    aggiornaDaCan();
    if (!pacchettoVisto_) mancato_.fallimento();
  }
  // A packet since the last tick ends the run of misses in both logs, whichever branch was taken.
  if (pacchettoVisto_) {
    mancatoDaCan_.successo();
    mancato_.successo();
  }
  // Cleared last, since the branches above still read it; the next packet sets it again.
  pacchettoVisto_ = false;
}
