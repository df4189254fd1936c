/*
 * Runs the calibration as a chain of states: a long DN on the start row opens the first prompt,
 * each short DN then calls passo for the next step and a short UP calls annulla. Every step takes
 * its reading at the press, before the next prompt shows. fondoScala carries the scale from the
 * second step to the third, which turns it into a minimum and a maximum and saves them. Until that
 * last step conversionSettings is untouched, so a cancelled run changes nothing stored.
 */
#include "pages/setup/PotenziometriPage.h"

#include <QDialog>
#include <cmath>

#include "core/Style.h"
#include "pages/setup/CalibrationSteps.h"
#include "pages/setup/SetupNotices.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

enum Riga { kNominale, kMisurata, kInizio };

const char* const kNomiNominali[] = {"50mm", "75mm", "100mm", "150mm", "175mm"};
// Runs parallel to kNomiNominali, with kUltimoNominale as the last index of both; a new length
// needs an entry in each.
constexpr float kNominali[] = {50, 75, 100, 150, 175};
constexpr int kUltimoNominale = 4;
constexpr double kPassoMisura = 0.1;
constexpr float kMisuraMassima = 200;
constexpr float kGrezzoMassimo = 1023;
constexpr float kFondoScalaIniziale = 150;
constexpr int kAvvisoMs = 2000;
constexpr int kGapAbove = 10;
constexpr int kGapBelow = 60;
constexpr int kLarghezzaDidascalia = 420;
constexpr int kLarghezzaValore = 325;
constexpr int kLarghezzaTitoli = 770;

}  // namespace

PotenziometriPage::PotenziometriPage(QWidget* parent, GuiController* controller, I2C* /*i2c*/,
                                     CockpitAccess* cockpit)
    : Page(tr("Calibrazione potenziometri "), controller, parent),
      cockpit(cockpit),
      righe(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)) {
  const CalibrationSteps::Step passi[] = {
      {tr("1) Inserire la lunghezza nominale del potenziometro"), tr("Lunghezza nominale:")},
      {tr("2) Inserire la lunghezza misurata del potenziometro"), tr("Lunghezza misurata:")},
      {tr("3) Procedere con la calibrazione:"), tr("Inizio calibrazione:")}};
  CalibrationSteps::add(*righe, this, layout, passi, kLarghezzaTitoli, kLarghezzaDidascalia,
                        kLarghezzaValore);
  righe->setRowCursor(rigaCorrente);
  aggiornaValori();
}

void PotenziometriPage::loadPageData() { aggiornaValori(); }

void PotenziometriPage::aggiornaValori() {
  righe->setValue(kNominale, QString::fromLatin1(kNomiNominali[nominale]));
  righe->setValue(kMisurata, QString::asprintf("%.1fmm", double(misurata)));
}

// The auto-calibration value is the input number counted from 0, the same number that passo raises
// by one for the settings.
float PotenziometriPage::lettura() const {
  return float(cockpit->getValoreIntero(unsigned(cockpit->getValoreAutocalibrazione())));
}

void PotenziometriPage::passo() {
  switch (stato) {
    case 2:
      fondoScala = kFondoScalaIniziale;
      esteso = kGrezzoMassimo;
      compresso = lettura();
      richiesta = PagePattern::showConfirmation(
          this, richiesta,
          tr("<P ALIGN=CENTER><br>Estendere completamente il potenziometro<br>e premere DN (UP per "
             "annullare)<br></P>"));
      stato = 3;
      return;
    case 3: {
      const float e = lettura();
      float span = kGrezzoMassimo;
      if (e == compresso) {
        // Both ends at one reading: the whole raw range stands for the stroke.
        compresso = 0;
        esteso = kGrezzoMassimo;
      } else {
        // Which end reads higher does not matter: 900 then 100 gives the same span of 800 as 100
        // then 900.
        span = std::fabs(e - compresso);
        esteso = std::fmax(e, compresso);
        compresso = std::fmin(e, compresso);
      }
      // Millimetres over the full raw range: 100 mm measured across a span of 800 gives 100 / 800
      // * 1023 = 127.875. With the span at 1023 it is the measured length itself.
      fondoScala = misurata / span * kGrezzoMassimo;
      richiesta = PagePattern::showConfirmation(
          this, richiesta,
          tr("<P ALIGN=CENTER><br>Premere DN per fissare lo zero<br>UP per annullare<br></P>"));
      stato = 4;
      return;
    }
    default: {
      const float z = lettura();
      // Shifts the scale so that the zero reading gives 0 mm: with fondoScala at 127.875 and a
      // reading of 300, the minimum is -37.5 and the maximum 90.375.
      const float minimo = float((-double(z) / 1023.0) * double(fondoScala));
      const int n = cockpit->getValoreAutocalibrazione() + 1;
      // Read back first so that the input keeps its name; only the scale is replaced. The settings
      // count inputs from 1.
      DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(n);
      dati.minimo = minimo;
      dati.massimo = fondoScala + minimo;
      conversionSettings.setCanaleAnalogico(n, dati);
      // After the calibration the two readings hold the stored scale.
      compresso = dati.minimo;
      esteso = dati.massimo;
      const bool salvato = conversionSettings.salva();
      // The prompt closes and the page is back in browsing whether or not the save worked; only
      // the message that follows differs.
      richiesta->hide();
      setFocus(Qt::OtherFocusReason);
      stato = 0;
      righe->setRowCursor(rigaCorrente);
      if (!salvato) {
        SetupNotices::salvataggioFallito(this);
        return;
      }
      TimeoutMessageDialog(tr("<P ALIGN=CENTER><br> Sensore  configurato <br></P>"), this, kAvvisoMs, false);
      return;
    }
  }
}

void PotenziometriPage::annulla() {
  if (richiesta != nullptr) richiesta->hide();
  setFocus(Qt::OtherFocusReason);
  stato = 0;
  righe->setRowCursor(rigaCorrente);
}

void PotenziometriPage::handleKeyUpShort() {
  switch (stato) {
    case 0:
      rigaCorrente = righe->selectAbove(rigaCorrente);
      return;
    case 1:
      if (rigaCorrente == kNominale && nominale < kUltimoNominale) ++nominale;
      if (rigaCorrente == kMisurata && misurata < kMisuraMassima)
        misurata = float(double(misurata) + kPassoMisura);
      aggiornaValori();
      return;
    default:
      annulla();
      return;
  }
}

void PotenziometriPage::handleKeyDownShort() {
  switch (stato) {
    case 0:
      rigaCorrente = righe->selectBelow(rigaCorrente);
      return;
    case 1:
      if (rigaCorrente == kNominale && nominale > 0) --nominale;
      if (rigaCorrente == kMisurata && misurata > 0) misurata = float(double(misurata) - kPassoMisura);
      aggiornaValori();
      return;
    default:
      passo();
      return;
  }
}

void PotenziometriPage::handleKeyDownLong() {
  if (stato != 0) return;
  if (rigaCorrente == kInizio) {
    richiesta = PagePattern::showConfirmation(
        this, richiesta,
        tr("<P ALIGN=CENTER><br>Comprimere completamente il potenziometro<br>e premere DN (UP per "
           "annullare)<br></P>"));
    stato = 2;
    return;
  }
  stato = 1;
  righe->setEditing(rigaCorrente, true);
}

// Ends an edit or leaves the page; a long UP during the calibration is ignored. Ending the edit of
// the nominal row also resets the measured length, so 100mm replaces an earlier 98.5, and the
// measured row has to be set after it.
void PotenziometriPage::handleKeyUpLong() {
  if (stato == 0) {
    rigaCorrente = 0;
    righe->setRowCursor(rigaCorrente);
    controller->back();
    return;
  }
  if (stato != 1) return;
  // The nominal length is the measured one until the rider measures it.
  if (rigaCorrente == kNominale) misurata = kNominali[nominale];
  righe->setEditing(rigaCorrente, false);
  stato = 0;
  aggiornaValori();
}
