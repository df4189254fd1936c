/*
 * Draws two kinds of Ducati box, V4 and Panigale, from one set of fields; the model decides which
 * drawing runs. A packet is decoded into locals, compared with the fields, stored and drawn only
 * if something differs. The setMappa methods instead fill the fields from the stored settings of a
 * mode, ahead of any packet. While a mode change is pending the main texts are red, and the next
 * packet settles it by saving the mode, sending its settings and restoring the colours.
 */
#include "display/ecu/BoxDucati.h"

#include <QLabel>
#include <QPixmap>
#include <QtDebug>

#include "display/ecu/EtichetteEcu.h"
#include "display/ecu/StatoEcu.h"
#include "ui/CockpitAccess.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr InsiemeModelli kV4 = {61, 85, 87, 88, 92, 93, 97, 98, 104, 105};
// RaceA, RaceB, Sport, Street.
constexpr InsiemeModelli kQuattroModi = {97, 98, 104, 105};
// The S versions, with semi-active suspension.
constexpr InsiemeModelli kVersioniS = {85, 88, 98, 105};
constexpr InsiemeModelli kPitLimiter = {97, 104};
constexpr InsiemeModelli kPanigaleR = {51, 52, 82};
constexpr int kPaginaLaunch = 5;

// A level of 0 reads "OFF".
QString livello(const char* nome, int valore) {
  return valore == 0 ? QString("%1 OFF").arg(nome) : QString::asprintf("%s  %d", nome, valore);
}

// Gives an empty string for a mode outside the table; both drawings then leave the previous name
// on the label.
QString nomeModo(int mappa, bool quattroModi) {
  static const char* const kQuattro[] = {"RaceA", "RaceB", "Sport", "Street"};
  static const char* const kTre[] = {"Race", "Sport", " Wet"};
  if (quattroModi) return mappa >= 0 && mappa < 4 ? kQuattro[mappa] : QString();
  return mappa >= 0 && mappa < 3 ? kTre[mappa] : QString();
}

}  // namespace

BoxDucati::BoxDucati(const Ambiente& ambiente)
    : EcuBox(ambiente, {38, 39, 51, 52, 82, 61, 85, 87, 88, 92, 93, 97, 98, 104, 105}),
      ecu01_(etichetta("labelEcu01")),
      ecu02_(etichetta("labelEcu02")),
      ecu08_(etichetta("labelEcu08")),
      ecu21_(etichetta("labelEcu21")),
      ecu36_(etichetta("labelEcu36")),
      ecu37_(etichetta("labelEcu37")),
      ecu39_(etichetta("labelEcu39")),
      ecu40_(etichetta("labelEcu40")),
      ecu41_(etichetta("labelEcu41")),
      ecu56_(etichetta("labelEcu56")),
      ecu59_(etichetta("labelEcu59")),
      ecu61_(etichetta("labelEcu61")),
      dqsLabel_(etichetta("labelDqs")),
      ddaLabel_(etichetta("labelDda")),
      dynLabel_(etichetta("labelDyn")),
      pitPronto_(etichetta("labelPitV4Pronto")),
      pitAttivo_(etichetta("labelPitV4Attivo")),
      pitErrore_(etichetta("labelPitV4Errore")) {}

void BoxDucati::dopoLayout(unsigned modello) {
  if (kV4.contiene(modello))
    aggiornaBoxV4();
  else
    aggiornaBoxPanigale();
}

void BoxDucati::setMappaPanigaleTemporanea(bool temporanea) {
  if (temporanea == mappaTemporanea_) return;
  // Only the colours change here. The flag stays up until a parameter packet arrives or the caller
  // withdraws it.
  mappaTemporanea_ = temporanea;
  if (kV4.contiene(modello()))
    aggiornaBoxV4();
  else
    aggiornaBoxPanigale();
}

void BoxDucati::setMappaV4(int mappa) {
  int& attuale = stato().mappaDucati;
  if (mappa == attuale) return;
  if (attuale > (kQuattroModi.contiene(modello()) ? 3 : 2)) return;
  attuale = mappa;
  const unsigned m = static_cast<unsigned>(mappa);
  // These values come from the settings saved for the mode, not from the ECU; the next packet
  // replaces whatever differs.
  dqs_ = conversionSettings.leggiDqsPanigale(m) != 0;
  abs_ = int(conversionSettings.leggiAbsPanigale(m));
  dtc_ = int(conversionSettings.leggiDtcPanigale(m));
  ebc_ = int(conversionSettings.leggiEbcPanigale(m));
  dwc_ = int(conversionSettings.leggiDwcPanigale(m));
  dsc_ = int(conversionSettings.leggiDscPanigale(m));
  des_ = int(conversionSettings.getDesPanigale(m));
  aggiornaBoxV4();
}

void BoxDucati::setMappaPanigale(int mappa) {
  int& attuale = stato().mappaDucati;
  if (mappa == attuale) return;
  if (attuale > 2) return;
  attuale = mappa;
  const unsigned m = static_cast<unsigned>(mappa);
  ebc_ = int(conversionSettings.leggiEbcPanigale(m));
  dtc_ = int(conversionSettings.leggiDtcPanigale(m));
  abs_ = int(conversionSettings.leggiAbsPanigale(m));
  dwc_ = int(conversionSettings.leggiDwcPanigale(m));
  dqs_ = conversionSettings.leggiDqsPanigale(m) != 0;
  dda_ = conversionSettings.leggiDdaPanigale(m) != 0;
  // The same setting is kept twice, as a flag and as a number, because the R versions tell 1 (UP)
  // from 2 (U-D) while the others only need on or off.
  modoDqs_ = int(conversionSettings.leggiDqsPanigale(m));
  aggiornaBoxPanigale();
}

void BoxDucati::setParametriV4(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint dato6,
                               uint dato7, uint dato8) {
  const int modo = int(dato1 & 3);
  // Bit 6 switches ABS off whatever the level bits say; otherwise 0..3 become 1..4. With dato1 =
  // 0x12 the mode is 2 and ABS 3, while 0x52 gives the same mode with ABS off.
  const int abs = bit(dato1, 6) ? 0 : int((dato1 >> 3) & 3) + 1;
  const int modoAbs = int((dato1 >> 5) & 3);
  // Bit 3 enables the level in the three bits below it, keeping off apart from the lowest level:
  // dato2 = 0x0A gives DTC 3, 0x08 gives 1 and 0x02 gives 0. EBC works the same way with bit 6.
  const int dtc = bit(dato2, 3) ? int(dato2 & 7) + 1 : 0;
  const int ebc = bit(dato2, 6) ? int((dato2 >> 4) & 3) + 1 : 0;
  const bool dqs = bit(dato2, 7);
  const int dwc = int((dato3 >> 4) & 15);
  const int calibrazione = int(dato3 & 7);
  const int dsc = int(dato4 & 7);
  const int pagina = int((dato4 >> 4) & 15);
  // The packet does not carry this one; it is read from the settings of the mode just reported, so
  // a change in the settings also leads to a redraw.
  const int des = int(conversionSettings.getDesPanigale(unsigned(modo)));

  if (mappaTemporanea_) {
    // The ECU has taken the new mode: keep it and push its settings.
    conversionSettings.setMappaPanigale(unsigned(modo));
    conversionSettings.salva();
    ambiente().cockpit->inviaModoPanigaleB();
    mappaTemporanea_ = false;
    // Needed even though another redraw may follow: if the packet matches the stored fields, the
    // method returns below and the red would stay on screen. The flag has to be cleared first,
    // since the drawing takes its colours from it.
    aggiornaBoxV4();
  }
  mappaTemporanea_ = false;
  int& mappa = stato().mappaDucati;
  // A value added to the decoding must join both this comparison and the assignments below, or its
  // changes will not reach the screen.
  if (modo == mappa && ebc == ebc_ && dtc == dtc_ && abs == abs_ && dqs == dqs_ && modoAbs == modoAbs_ &&
      dwc == dwc_ && calibrazione == calibrazione_ && des == des_ && int(dato6) == statoDes_ &&
      int(dato7) == evidenza_ && int(dato8) == pit_ && pagina == pagina_ && dsc == dsc_ &&
      int(dato5) == launch_) {
    return;
  }
  mappa = modo;
  ebc_ = ebc;
  dtc_ = dtc;
  abs_ = abs;
  dqs_ = dqs;
  modoAbs_ = modoAbs;
  dwc_ = dwc;
  calibrazione_ = calibrazione;
  des_ = des;
  statoDes_ = int(dato6);
  evidenza_ = int(dato7);
  pit_ = int(dato8);
  launch_ = int(dato5);
  pagina_ = pagina;
  // The launch page is not one of the five settings pages. Keeping the last other page lets the
  // three rows stay in place while launch data is shown.
  if (pagina != kPaginaLaunch) paginaVista_ = pagina;
  dsc_ = dsc;
  // The V4 words hold no DDA flag, and the field is shared with the Panigale drawing.
  dda_ = false;
  aggiornaBoxV4();
}

void BoxDucati::setParametriPanigale(uint dato1, uint dato2, uint dato3) {
  const unsigned tipo = modello();
  const bool versioneR = kPanigaleR.contiene(tipo);
  const int modo = int(dato1 & 3);
  const int modoAbs = int((dato1 >> 5) & 3);
  int abs = int((dato1 >> 3) & 3) + 1;
  // The ABS mode is coded differently: on the R versions 2 and 3 mean off, on the others only 1
  // does.
  if (versioneR ? modoAbs >= 2 : modoAbs == 1) abs = 0;
  const int dtc = bit(dato2, 3) ? int(dato2 & 7) + 1 : 0;
  const int ebc = bit(dato2, 6) ? int((dato2 >> 4) & 3) + 1 : 0;
  const bool dqs = bit(dato2, 7);
  const int dwc = int((dato3 >> 4) & 15);
  int modoDqs = modoDqs_;
  // Other versions keep the number they had, so it never counts as a change for them. On the R,
  // dato2 = 0x80 with bit 3 of dato3 clear gives 1, and with it set gives 2.
  if (versioneR) modoDqs = bit(dato2, 7) ? int((dato3 >> 3) & 1) + 1 : 0;
  // Shown only when the ECU reports it and the settings of that mode have it on.
  const bool dda = bit(dato1, 7) && conversionSettings.getDdaPanigale(unsigned(modo)) != 0;
  const int calibrazione = versioneR ? int(dato3 & 3) : 0;

  if (mappaTemporanea_) {
    conversionSettings.setMappaPanigale(unsigned(modo));
    conversionSettings.salva();
    qDebug("invio settaggi");
    ambiente().cockpit->inviaModoPanigaleA();
    mappaTemporanea_ = false;
    // As on the V4, this clears the red even when the packet brings no other change.
    aggiornaBoxPanigale();
  }
  mappaTemporanea_ = false;
  int& mappa = stato().mappaDucati;
  if (modo == mappa && modoAbs == modoAbs_ && abs == abs_ && dtc == dtc_ && ebc == ebc_ && dqs == dqs_ &&
      dwc == dwc_ && modoDqs == modoDqs_ && dda == dda_ && calibrazione == calibrazione_) {
    return;
  }
  mappa = modo;
  modoAbs_ = modoAbs;
  abs_ = abs;
  dtc_ = dtc;
  ebc_ = ebc;
  dqs_ = dqs;
  dwc_ = dwc;
  modoDqs_ = modoDqs;
  dda_ = dda;
  calibrazione_ = calibrazione;
  aggiornaBoxPanigale();
}

// Writes setting k, in the order ABS, DTC, EBC, DWC, DSC, into one row. Each setting but ABS has
// two bits in evidenza_, where 1 colours the row yellow and 2 red. With evidenza_ = 0x20 the DTC
// bits read 2, so that row turns red wherever it is drawn.
void BoxDucati::rigaV4(QLabel* label, int k, const QPalette& normale) const {
  const unsigned tipo = modello();
  QString testo;
  int spostamento = -1;  // of the setting's two highlight bits
  switch (k) {
    case 0:
      testo = livello("ABS", abs_);
      break;
    case 1:
      testo = livello("DTC", dtc_);
      spostamento = 4;
      break;
    case 2:
      // Models 92 and 93 show the level one higher, so 0 reads 1 and never OFF.
      testo = tipo == 92 || tipo == 93 ? QString::asprintf("EBC  %d", ebc_ + 1) : livello("EBC", ebc_);
      spostamento = 6;
      break;
    case 3:
      testo = livello("DWC", dwc_);
      spostamento = 2;
      break;
    default:
      testo = tipo == 92 ? QString(" ") : livello("DSC", dsc_);
      spostamento = 0;
      break;
  }
  // Puts the plain colour back first, since the label may still carry the highlight of an earlier
  // setting.
  label->setPalette(normale);
  if (spostamento >= 0) {
    const int evidenza = (evidenza_ >> spostamento) & 3;
    if (evidenza == 1) colora(label, Qt::yellow);
    if (evidenza == 2) colora(label, Qt::red);
  }
  scrivi(label, testo);
}

void BoxDucati::aggiornaBoxV4() {
  const unsigned tipo = modello();
  const QPalette principale = paletta(mappaTemporanea_ ? Qt::red : Qt::white);
  const QPalette laterale = paletta(mappaTemporanea_ ? Qt::red : Qt::gray);
  const QPalette rossa = paletta(Qt::red);

  // The launch view and the normal view use different labels out of this group, so all are hidden
  // before either one is drawn.
  for (QLabel* l : {dqsLabel_, ecu36_, ecu61_, ecu21_, ecu37_}) l->hide();
  if (pagina_ == kPaginaLaunch) {
    for (QLabel* l : {ecu36_, ecu21_, ecu61_, ecu37_}) l->setPalette(rossa);
    if ((launch_ & 7) == 0) {
      scrivi(ecu36_, "NO LAUNCH");
      ecu36_->show();
    } else if ((launch_ & 0xC0) == 0) {
      scrivi(ecu36_, "LAUNCH OFF");
      ecu36_->show();
    } else {
      // launch_ = 0x83 gets here: its low three bits show 3 after "N." and its top two bits give L
      // 2.
      scrivi(ecu21_, "N.");
      scrivi(ecu61_, QString::asprintf("%d", launch_ & 7));
      scrivi(ecu37_, QString::asprintf("L  %d", (launch_ >> 6) & 3));
      for (QLabel* l : {ecu21_, ecu61_, ecu37_}) l->show();
    }
  } else {
    dqsLabel_->setPalette(principale);
    if (dqs_) {
      scrivi(dqsLabel_, "U-D");
      dqsLabel_->show();
      // Bits 8 and 9 highlight this label; the eight bits below them belong to the rows drawn by
      // rigaV4.
      if ((evidenza_ & 0x300) == 0x100) colora(dqsLabel_, Qt::yellow);
      if ((evidenza_ & 0x300) == 0x200) colora(dqsLabel_, Qt::red);
    }
    ecu08_->setPalette(principale);
    const QString modo = nomeModo(stato().mappaDucati, kQuattroModi.contiene(tipo));
    if (!modo.isEmpty()) scrivi(ecu08_, modo);
    if (kVersioniS.contiene(tipo)) {
      if (mappaTemporanea_)
        colora(dynLabel_, Qt::red);
      else
        colora(dynLabel_, statoDes_ == 2                     ? Qt::red
                          : statoDes_ == 1 || statoDes_ == 3 ? Qt::yellow
                                                             : Qt::white);
      // A value above 1 reads FIX, anything else DYN. State 1 adds an exclamation mark, and state
      // 3 shows DES in either case.
      const bool fisso = des_ > 1;
      if (statoDes_ == 1)
        scrivi(dynLabel_, fisso ? "FIX!" : "DYN!");
      else if (statoDes_ == 3)
        scrivi(dynLabel_, "DES");
      else
        scrivi(dynLabel_, fisso ? "FIX" : "DYN");
    }
  }

  const int k = paginaVista_;
  if (k < 0 || k > 4) {
    for (QLabel* l : {ecu01_, ecu02_, ecu56_}) scrivi(l, QString());
  } else {
    rigaV4(ecu01_, k, principale);
    // The neighbours wrap around the five settings. At k = 0 the rows are ABS with DSC and DTC
    // beside it; adding 4 rather than subtracting 1 keeps the remainder from going negative.
    rigaV4(ecu02_, (k + 4) % 5, laterale);
    rigaV4(ecu56_, (k + 1) % 5, laterale);
  }

  messaggiV4();

  // Hidden for every model, so at most one of the three is visible, and none outside models 97 and
  // 104.
  for (QLabel* l : {pitPronto_, pitAttivo_, pitErrore_}) l->hide();
  if (kPitLimiter.contiene(tipo)) {
    if (pit_ == 1) pitPronto_->show();
    if (pit_ == 2) pitAttivo_->show();
    if (pit_ == 3) pitErrore_->show();
  }
}

// Shows one message at a time. A calibration in progress takes precedence, and the launch state is
// looked at only when there is none.
void BoxDucati::messaggiV4() {
  for (QLabel* l : {ecu39_, ecu40_, ecu41_}) l->hide();
  if (calibrazione_ == 0) {
    const int s = launch_ & 0x38;
    QString testo;
    bool istruzioni = false;
    // The error bit is tested on its own and first, so it wins whatever the two lower bits hold:
    // 0x28 reads as an error, not as waiting.
    if ((s & 0x20) != 0) {
      testo = "... ERROR IN LAUNCH ...";
    } else if (s == 0x08) {
      testo = "... Waiting Launch....";
      istruzioni = true;
    } else if (s == 0x10) {
      testo = "... Ready to Launch....";
    } else if (s == 0x18) {
      testo = "... Launch in progress....";
    }
    if (!testo.isEmpty()) {
      scrivi(ecu39_, testo);
      ecu39_->show();
    }
    // Called with false as well as true, so the instructions are withdrawn once the launch leaves
    // the waiting state.
    if (ambiente().istruzioniLaunch) ambiente().istruzioniLaunch(istruzioni);
    return;
  }
  QString testo;
  QColor colore = Qt::red;
  switch (calibrazione_) {
    case 1:
      testo = "... Waiting Cal....";
      break;
    case 2:
      testo = "... Calibrating ...";
      colore = Qt::green;
      break;
    case 3:
      testo = " Calibration done  ";
      colore = Qt::green;
      break;
    case 7:
      testo = " Calibration failed";
      break;
    // Codes without a text leave all three labels hidden.
    default:
      return;
  }
  colora(ecu41_, colore);
  scrivi(ecu41_, testo);
  ecu41_->show();
  ecu40_->show();
}

void BoxDucati::aggiornaBoxPanigale() {
  const bool versioneR = kPanigaleR.contiene(modello());
  ecu59_->hide();
  if (modoAbs_ >= 1 && modoAbs_ <= 3) {
    // Follows the same coding as the decoder: mode 1 is the ABS picture on the R versions and the
    // off picture on the others, while 2 and 3 are the reverse. Mode 0 shows no picture.
    const bool badgeAbs = (modoAbs_ == 1) == versioneR;
    ecu59_->setPixmap(QPixmap(badgeAbs ? ":gui/res/absTrasp.png" : ":gui/res/abs_offTrasp.png"));
    ecu59_->adjustSize();
    ecu59_->show();
  }

  ddaLabel_->hide();
  dqsLabel_->hide();
  const QPalette p = paletta(mappaTemporanea_ ? Qt::red : Qt::white);
  for (QLabel* l : {ddaLabel_, dqsLabel_, ecu02_, ecu01_, ecu56_, ecu08_, ecu21_}) l->setPalette(p);
  if (dda_) ddaLabel_->show();
  if (versioneR) {
    // 0 means the quickshifter is off and leaves the label hidden.
    if (modoDqs_ == 1 || modoDqs_ == 2) {
      scrivi(dqsLabel_, modoDqs_ == 1 ? " UP" : "U-D");
      dqsLabel_->show();
    }
  } else {
    scrivi(dqsLabel_, "DQS");
    if (dqs_) dqsLabel_->show();
  }
  scrivi(ecu02_, livello("ABS", abs_));
  scrivi(ecu01_, livello("DTC", dtc_));
  scrivi(ecu56_, livello("EBC", ebc_));
  // Model 82 gets six blanks in place of the DWC level, which clears any older text.
  scrivi(ecu21_, modello() == 82 ? QString(6, ' ') : livello("DWC", dwc_));
  const QString modo = nomeModo(stato().mappaDucati, false);
  if (!modo.isEmpty()) scrivi(ecu08_, modo);
}
