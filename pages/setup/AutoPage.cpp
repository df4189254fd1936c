/*
 * Turns live raw readings of an analog input into a linear scale, or those of a level sensor into
 * a threshold and a direction. The keys drive the state held in stato: rows are browsed in 0 and
 * edited in 1, a long DN on the last row starts the chosen calibration, and the prompts of 2 and 3
 * take readings in conferma or end in annulla. The calculating methods store and save their result
 * and return whether the save worked, which fine and fissa turn into a notice. ingresso and tipo
 * have to match before a calibration starts, and the end of an edit brings them into line.
 */
#include "pages/setup/AutoPage.h"

#include <QDebug>
#include <QDialog>
#include <algorithm>

#include "core/Style.h"
#include "pages/setup/CalibrationSteps.h"
#include "pages/setup/SetupNotices.h"
#include "pages/setup/SetupNumbers.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

// These are PageRows indexes, in the order of the three steps built in the constructor, so both
// must change together.
enum Riga { kCanale, kTipo, kInizio };

// The inputs: 0..7 analog inputs 1..8, then the two level sensors.
constexpr int kBenzina = 8;
constexpr int kOlio = 9;
constexpr int kUltimoIngresso = kOlio;
// A level sensor's raw channel is not its input number: input 8 is read on channel 13 and input 9
// on channel 12, so ingresso cannot be given to grezzo for them.
constexpr unsigned kGrezzoOlio = 12;
constexpr unsigned kGrezzoBenzina = 13;

// The order is relied on: each value indexes kNomiTipo, and the four potentiometers must stay
// first because spanPotenziometro indexes by them and conZero and conferma test with tipo <=
// kPot75.
enum Tipo {
  kPot175,
  kPot150,
  kPot100,
  kPot75,
  kTps,
  kFreno50,
  kGomme,
  kLambdaAim,
  kLambdaOstrel,
  kLivelloBenzina,
  kLivelloOlio,
  kPotenziometro,
  kAzzera,
  kFreno100,
  kUltimoTipo = kFreno100,
};

// Indexes kRichieste, so a new prompt needs its text at the same position.
enum Richiesta { kZero, kGasChiuso, kGasAperto, kOlioBasso, kOlioAlto, kRiserva, kPieno };

// The two blanks hold the places of the level types, so that later names keep their index and the
// type row looks empty for a level input.
const char* const kNomiTipo[] = {
    QT_TRANSLATE_NOOP("AutoPage", "Potenziometro 175mm"),
    QT_TRANSLATE_NOOP("AutoPage", "Potenziometro 150mm"),
    QT_TRANSLATE_NOOP("AutoPage", "Potenziometro 100mm"),
    QT_TRANSLATE_NOOP("AutoPage", "Potenziometro 75mm"),
    QT_TRANSLATE_NOOP("AutoPage", "TPS"),
    QT_TRANSLATE_NOOP("AutoPage", "Pressione freno 50bar"),
    QT_TRANSLATE_NOOP("AutoPage", "Temperatura gomme Ostrel"),
    QT_TRANSLATE_NOOP("AutoPage", "Sonda Lambda AIM"),
    QT_TRANSLATE_NOOP("AutoPage", "Sonda Lambda Ostrel"),
    " ",
    " ",
    QT_TRANSLATE_NOOP("AutoPage", "Calibrazione potenziometro"),
    QT_TRANSLATE_NOOP("AutoPage", "Azzera canale"),
    QT_TRANSLATE_NOOP("AutoPage", "Pressione freno 100bar"),
};

const char* const kRichieste[] = {
    QT_TRANSLATE_NOOP("AutoPage",
                      "<P ALIGN=CENTER><br>Premere DN per fissare lo zero<br>UP per annullare<br></P>"),
    QT_TRANSLATE_NOOP(
        "AutoPage",
        "<P ALIGN=CENTER><br>Chiudere completamente il gas<br>e premere DN (UP per annullare)<br></P>"),
    QT_TRANSLATE_NOOP(
        "AutoPage",
        "<P ALIGN=CENTER><br>Aprire completamente il gas<br>e premere DN (UP per annullare)<br></P>"),
    QT_TRANSLATE_NOOP(
        "AutoPage", "<P ALIGN=CENTER><br>Livello basso dell'olio<br> premere DN (UP per annullare)<br></P>"),
    QT_TRANSLATE_NOOP("AutoPage",
                      "<P ALIGN=CENTER><br>Livello alto dell'olio<br> premere DN (UP per annullare)<br></P>"),
    QT_TRANSLATE_NOOP(
        "AutoPage",
        "<P ALIGN=CENTER><br>Mettere la moto in riserva<br>e premere DN (UP per annullare)<br></P>"),
    QT_TRANSLATE_NOOP("AutoPage",
                      "<P ALIGN=CENTER><br>riempire il serbatoio<br>e premere DN (UP per annullare)<br></P>"),
};

// The span of the potentiometers' zero prompt, by type.
float spanPotenziometro(int tipo) {
  // There is no range check: the type must be 0 to 3, which conferma makes sure of before calling.
  const float span[] = {175, 150, 100, 75};
  return span[tipo];
}

// These types are done after one reading; the others that open a prompt, the throttle and the two
// levels, need a second one.
bool conZero(int tipo) { return tipo <= kPot75 || tipo == kAzzera || tipo == kFreno100; }

// Steps over the two level types, which belong to the level inputs: from 8 it goes to 11, and from
// 13 it wraps to 0.
int tipoSuccessivo(int tipo) {
  if (tipo == kLambdaOstrel) return kPotenziometro;
  return tipo >= kUltimoTipo ? kPot175 : tipo + 1;
}

// The same ring backwards: 11 goes to 8 and 0 goes to 13.
int tipoPrecedente(int tipo) {
  if (tipo == kPotenziometro) return kLambdaOstrel;
  return tipo <= kPot175 ? kUltimoTipo : tipo - 1;
}

constexpr int kAvvisoMs = 2000;
constexpr int kGapAbove = 10;
constexpr int kGapBelow = 60;
constexpr int kLarghezzaDidascalia = 330;
constexpr int kLarghezzaValore = 415;
constexpr int kLarghezzaTitoli = 745;
// Within this many raw counts (about 100 mV) the two levels cannot be told apart.
constexpr int kDifferenzaMinima = 19;

}  // namespace

AutoPage::AutoPage(QWidget* parent, GuiController* controller, I2C* /*i2c*/, CockpitAccess* cockpit)
    : Page(tr("Autocalibrazione "), controller, parent),
      cockpit(cockpit),
      righe(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)) {
  const CalibrationSteps::Step passi[] = {
      {tr("1) Selezionare il canale su cui procedere:"), tr("Canale:")},
      {tr("2) Selezionare il tipo di sensore:"), tr("Tipologia di sensore:")},
      {tr("3) Procedere con la calibrazione:"), tr("Inizio calibrazione:")}};
  CalibrationSteps::add(*righe, this, layout, passi, kLarghezzaTitoli, kLarghezzaDidascalia,
                        kLarghezzaValore);
  // The rows must exist before the cursor is placed and loadPageData writes the texts into them.
  righe->setRowCursor(rigaCorrente);
  loadPageData();
}

void AutoPage::loadPageData() {
  for (int n = 1; n <= 12; ++n)
    nomi[n - 1] = QString::fromStdString(conversionSettings.canaleAnalogico(n).nome);
  aggiornaTesti();
}

void AutoPage::aggiornaTesti() {
  // The key handlers keep ingresso within 0 to 9, so one of the three tests below settles the
  // text.
  QString canale = nomi[0];
  if (ingresso < kBenzina) canale = nomi[ingresso];
  if (ingresso == kBenzina) canale = tr("Livello benzina");
  if (ingresso == kOlio) canale = tr("Livello Olio");
  righe->setValue(kCanale, canale);
  righe->setValue(kTipo, tr(kNomiTipo[tipo]));
}

int AutoPage::grezzo(unsigned canale) const { return cockpit->getValoreIntero(canale); }

// The present dialog is passed in and the returned one kept, so that both prompts and the later
// hide go through one pointer.
void AutoPage::mostraRichiesta(int numero) {
  richiesta = PagePattern::showConfirmation(this, richiesta, tr(kRichieste[numero]));
}

void AutoPage::avviso(const QString& testo) {
  TimeoutMessageDialog(testo, this, kAvvisoMs, false);
  if (richiesta != nullptr && richiesta->isVisible()) qDebug("Finestra visibile");
}

void AutoPage::esito(bool salvato, const QString& fatto) {
  if (salvato)
    avviso(fatto);
  else
    SetupNotices::salvataggioFallito(this);
}

bool AutoPage::scala(float minimo, float massimo) {
  // The whole record is read first so that its other fields, such as the name, survive. The
  // settings count channels from 1, ingresso from 0.
  DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(ingresso + 1);
  dati.minimo = minimo;
  dati.massimo = massimo;
  conversionSettings.setCanaleAnalogico(ingresso + 1, dati);
  return conversionSettings.salva();
}

// For sensors with a known scale: no reading is taken and no prompt is open, so fine is not
// needed.
void AutoPage::fissa(float minimo, float massimo, const QString& fatto) {
  const bool salvato = scala(minimo, massimo);
  stato = 0;
  esito(salvato, fatto);
}

// Shifts a scale of the given span so that the present reading becomes zero. With a reading of 341
// and a span of 150 the minimum is -341 / 1023 * 150 = -50 and the maximum 100, so raw 341 gives
// 0.
bool AutoPage::azzeramento(float span) {
  const float r = float(grezzo(unsigned(ingresso)));
  const float minimo = float((-double(r) / 1023.0) * double(span));
  return scala(minimo, minimo + span);
}

bool AutoPage::farfalla(float chiusa, float aperta) {
  // Equal readings would divide by zero below; the channel gets the scale of the plain raw counts
  // instead.
  if (aperta == chiusa) return scala(0, 1023);
  // The input then reads 0 % closed and 100 % open, whichever way the sensor turns.
  const float h = float(102300.0 / double(aperta - chiusa));
  // Closed at 200 and open at 700 give h = 102300 / 500 = 204.6 and a minimum of -40: raw 200 is
  // then 0 and raw 700 is 100. With the readings swapped h is -204.6 and the minimum 140, which
  // again gives 0 closed and 100 open.
  const float minimo = -(chiusa * h) / 1023.0f;
  return scala(minimo, minimo + h);
}

// Puts the threshold halfway between the two readings and keeps which way the sensor moves.
// Reserve at 300 and full at 700 give 500 and rising; 700 and 300 give 500 and falling.
bool AutoPage::livello(bool benzina, float primo, float secondo) {
  const bool sale = secondo > primo;
  const int soglia =
      SetupNumbers::truncated(sale ? primo + (secondo - primo) * 0.5f : secondo + (primo - secondo) * 0.5f);
  if (benzina) {
    // Clamped before the cast, since a negative value would become a huge unsigned threshold.
    conversionSettings.setSogliaBenzina(unsigned(std::max(soglia, 0)));
    conversionSettings.setVersoBenzina(sale);
  } else {
    conversionSettings.setSogliaOlio(unsigned(std::max(soglia, 0)));
    conversionSettings.setVersoOlio(sale);
  }
  // Readings too close together are worth a warning only for a threshold kept.
  if (!conversionSettings.salva()) return false;
  const int differenza = SetupNumbers::truncated(secondo - primo);
  // Readings of 500 and 519 bring the warning, 500 and 520 do not. The threshold stays saved and
  // true is returned, so fine still shows its notice.
  if (differenza >= -kDifferenzaMinima && differenza <= kDifferenzaMinima)
    avviso(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Differenza inferiore ai 100mV !! "
           "<br></P>"));
  return true;
}

// Ends in one of three ways: a fixed scale through fissa, another page, or a first prompt with
// stato 2, after which the short keys mean confirm and cancel.
void AutoPage::avviaCalibrazione() {
  switch (tipo) {
    case kTps:
      mostraRichiesta(kGasChiuso);
      stato = 2;
      return;
    case kFreno50:
      fissa(0, 50, tr("<P ALIGN=CENTER><br> Sensore pressione configurato <br></P>"));
      return;
    case kGomme:
      fissa(-37.5f, 262.5f, tr("<P ALIGN=CENTER><br> Sensore temperatura configurato <br></P>"));
      return;
    case kLambdaAim:
      fissa(0, 1.666f, tr("<P ALIGN=CENTER><br> Sensore Lambda AIM configurato <br></P>"));
      return;
    case kLambdaOstrel:
      fissa(8, 22, tr("<P ALIGN=CENTER><br> Sensore Lambda Ostrel configurato <br></P>"));
      return;
    case kLivelloBenzina:
      mostraRichiesta(kRiserva);
      stato = 2;
      return;
    case kLivelloOlio:
      mostraRichiesta(kOlioBasso);
      stato = 2;
      return;
    case kPotenziometro:
      stato = 0;
      // goToPage carries only the page id, so the input number is left in the cockpit first.
      cockpit->setValoreAutocalibrazione(ingresso);
      controller->goToPage(PageId::kPotenziometriPage);
      return;
    case kFreno100:
      // The 125 bar span is stored at once; the zero prompt shifts it. A
      // span that was not stored leaves nothing to shift.
      if (!scala(-12.5f, 112.5f)) {
        SetupNotices::salvataggioFallito(this);
        return;
      }
      // If the rider cancels now, the scale just stored remains; DN reads its span of 125 back and
      // moves it to the present zero.
      mostraRichiesta(kZero);
      stato = 2;
      return;
    default:
      mostraRichiesta(kZero);
      stato = 2;
      return;
  }
}

// Takes the reading for the prompt on show. In stato 2 the zero types finish at once, while the
// others keep the reading in primaLettura and ask for the second position; stato 3 combines both
// readings.
void AutoPage::conferma() {
  if (stato == 2) {
    if (conZero(tipo)) {
      float span = 0;
      if (tipo <= kPot75) {
        span = spanPotenziometro(tipo);
      } else {
        // The stored scale's own span, with its sign: a sensor mounted the
        // other way keeps reading the other way.
        const DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(ingresso + 1);
        // A stored scale from 100 to -50 has a span of -150; with a reading of 341 it becomes 50
        // to -100, which is 0 at that reading and still falls.
        span = dati.massimo - dati.minimo;
      }
      fine(azzeramento(span));
      return;
    }
    if (tipo == kTps) {
      primaLettura = float(grezzo(unsigned(ingresso)));
      mostraRichiesta(kGasAperto);
    } else {
      // Past the zero types and the throttle only the two level types are left, so whatever is not
      // fuel is oil.
      const bool benzina = tipo == kLivelloBenzina;
      primaLettura = float(grezzo(benzina ? kGrezzoBenzina : kGrezzoOlio));
      mostraRichiesta(benzina ? kPieno : kOlioAlto);
    }
    stato = 3;
    return;
  }
  if (tipo == kTps) {
    fine(farfalla(primaLettura, float(grezzo(unsigned(ingresso)))));
    return;
  }
  const bool benzina = tipo == kLivelloBenzina;
  fine(livello(benzina, primaLettura, float(grezzo(benzina ? kGrezzoBenzina : kGrezzoOlio))));
}

// The prompt is closed and browsing restored before the notice, whether or not the save worked.
void AutoPage::fine(bool salvato) {
  if (richiesta != nullptr) richiesta->hide();
  stato = 0;
  righe->setRowCursor(rigaCorrente);
  esito(salvato, tr("<P ALIGN=CENTER><br> Sensore  configurato <br></P>"));
}

void AutoPage::annulla() {
  if (richiesta != nullptr) richiesta->hide();
  stato = 0;
  righe->setRowCursor(rigaCorrente);
}

void AutoPage::handleKeyUpShort() {
  switch (stato) {
    case 0:
      rigaCorrente = righe->selectAbove(rigaCorrente);
      return;
    case 1:
      if (rigaCorrente == kCanale) ingresso = ingresso >= kUltimoIngresso ? 0 : ingresso + 1;
      // A level input has a fixed type, so on this row the keys do nothing for it.
      if (rigaCorrente == kTipo && ingresso < kBenzina) tipo = tipoSuccessivo(tipo);
      aggiornaTesti();
      return;
    default:
      annulla();
      return;
  }
}

void AutoPage::handleKeyDownShort() {
  switch (stato) {
    case 0:
      rigaCorrente = righe->selectBelow(rigaCorrente);
      return;
    case 1:
      if (rigaCorrente == kCanale) ingresso = ingresso <= 0 ? kUltimoIngresso : ingresso - 1;
      if (rigaCorrente == kTipo && ingresso < kBenzina) tipo = tipoPrecedente(tipo);
      aggiornaTesti();
      return;
    default:
      conferma();
      return;
  }
}

void AutoPage::handleKeyDownLong() {
  // A long DN has no meaning during an edit or a prompt; only the short keys answer a prompt.
  if (stato != 0) return;
  if (rigaCorrente == kInizio) {
    avviaCalibrazione();
    return;
  }
  stato = 1;
  righe->setEditing(rigaCorrente, true);
}

void AutoPage::handleKeyUpLong() {
  if (stato == 0) {
    rigaCorrente = 0;
    righe->setRowCursor(rigaCorrente);
    controller->back();
    return;
  }
  // A prompt also ignores the long UP, so it cannot be left without confirming or cancelling.
  if (stato != 1) return;
  // The level inputs have their own calibration, and only they.
  if (ingresso == kBenzina) tipo = kLivelloBenzina;
  if (ingresso == kOlio) tipo = kLivelloOlio;
  // Going from the fuel input back to a plain one would leave type 9 behind, which the type keys
  // never offer there; it becomes 8, the nearest type before it.
  if (ingresso < kBenzina && (tipo == kLivelloBenzina || tipo == kLivelloOlio)) tipo = kLambdaOstrel;
  aggiornaTesti();
  righe->setEditing(rigaCorrente, false);
  stato = 0;
}
