/*
 * Edits a working copy of settings that live in two places, the vehicle settings and the
 * acquisition settings, and offers to view, clear or export the table in matrice. loadPageData
 * fills the copy and the list of channel names, modifica changes the copy, and savePageData writes
 * it back when the page is left or the table page is opened, not when an edit ends. The channels
 * are indices into nomiCanali: the analog inputs first, the CAN channels after them and one blank
 * entry at the end.
 */
#include "pages/setup/StechioPage.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "acquisition/UsbKeyMount.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Date.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "pages/setup/AfrCsv.h"
#include "pages/setup/AfrMatrix.h"
#include "pages/setup/SetupNotices.h"
#include "platform/AtomicFile.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "ui/WarningText.h"
#include "vehicle/ConversionSettings.h"

namespace {

enum Riga {
  kAnalisi,
  kTps,
  kLambda,
  kTabella,
  kAzzera,
  kEsporta,
  kIngresso5,
  kZr5,
  kUltimaRiga = kIngresso5
};

constexpr int kAnalogici = 12;
constexpr int kUltimoCan = 139;
// One past the last CAN index, with an empty name. Stepping never lands on it; it comes only from
// stored settings.
constexpr int kNessuno = 140;
// The CAN channel of an analysis index is the CAN settings record index - 4.
constexpr int kScartoCan = 4;
constexpr int kGapAbove = 0;
constexpr int kGapBelow = 0;
constexpr int kLarghezzaDidascalia = 440;
constexpr int kLarghezzaValore = 305;
constexpr int kConfermaMs = 1500;
constexpr int kEsitoMs = 2000;
constexpr int kFallitoMs = 4000;

// Only for indices from kAnalogici up: index 12 is CAN record 8, while an index below 4 would ask
// for a negative record.
bool spento(int indice) { return canSettings.getTipoCanale(indice - kScartoCan) == 0; }

// Skips the CAN channels that are off and wraps to 0 past the last one. With only index 20 on, it
// goes from 11 to 20 and then to 0.
int successivo(int i) {
  ++i;
  if (i >= kAnalogici)
    while (i <= kUltimoCan && spento(i)) ++i;
  return i >= kNessuno ? 0 : i;
}

// Down from 0 it enters at index 139 and keeps going back while the channel is off; with no CAN
// channel on it ends at 11, the last analog input.
int precedente(int i) {
  --i;
  if (i >= 0 && i <= kAnalogici) return i;
  if (i < 0) i = kUltimoCan;
  while (i >= kAnalogici && spento(i)) --i;
  return i;
}

// Compared while still unsigned, so that a huge stored value becomes 0 rather than a negative
// index into nomiCanali.
int indiceValido(unsigned indice) { return indice <= unsigned(kNessuno) ? int(indice) : 0; }

}  // namespace

// The value rows stay blank until loadPageData runs; the constructor does not call it.
StechioPage::StechioPage(QWidget* parent, GuiController* controller, CockpitAccess* /*cockpit*/,
                         AfrMatrix* matrice)
    : Page(tr("Carburazione "), controller, parent),
      matrice(matrice),
      righe(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)) {
  const char* const valori[] = {QT_TR_NOOP("Analisi rapporti:"), QT_TR_NOOP("Canale TPS:"),
                                QT_TR_NOOP("Canale Lambda:")};
  for (const char* d : valori) righe->addValueRow(tr(d), QStringLiteral(" "));
  righe->addLinkRow(tr("Visualizza tabella risultati"));
  righe->addLinkRow(tr("Azzera dati"));
  righe->addLinkRow(tr("Esporta dati"));
  righe->addValueRow(tr("Ingresso Analog5:"), QStringLiteral(" "));
  righe->addValueRow(tr("Attiva Zr5 su can2:"), QStringLiteral(" "));
  for (int r : {kAnalisi, kTps, kLambda, kIngresso5, kZr5})
    PagePattern::setRowWidths(*righe, r, kLarghezzaDidascalia, kLarghezzaValore);
  PagePattern::setBackground(this, ":gui/res/stechio.png");
  layout->addStretch();
  righe->setRowCursor(rigaCorrente);
}

void StechioPage::loadPageData() {
  for (int n = 1; n <= kAnalogici; ++n)
    nomiCanali[n - 1] =
        QString(10, QLatin1Char(' ')) + QString::fromStdString(conversionSettings.canaleAnalogico(n).nome);
  for (int i = kAnalogici; i <= kUltimoCan; ++i)
    nomiCanali[i] = QString::fromStdString(canSettings.getNomeCanale(i - kScartoCan));
  nomiCanali[kNessuno] = QString();
  rigaCorrente = kAnalisi;
  righe->setRowCursor(rigaCorrente);
  // rigaCorrente has already been reset, so the row left in edit is no longer known and all of
  // them are closed.
  if (inModifica) {
    inModifica = false;
    for (int r = 0; r <= kZr5; ++r) righe->setEditing(r, false);
  }
  canaleTps = indiceValido(conversionSettings.getCanaleTps());
  canaleLambda = indiceValido(conversionSettings.getCanaleLambda());
  analisi = conversionSettings.isStechioAttiva() ? 1 : 0;
  // The loaded value is kept apart so that savePageData rewrites input 5 only when its source
  // changed; otherwise a scale set elsewhere would be lost at every save.
  lambdaInterna = lambdaInternaCaricata = conversionSettings.leggiLambdaInterna();
  zr5 = acquisitionSettings.getAttivaZr5();
  aggiornaValori();
}

void StechioPage::savePageData() {
  conversionSettings.setCanaleLambda(unsigned(canaleLambda));
  conversionSettings.setCanaleTps(unsigned(canaleTps));
  conversionSettings.setStechioAttiva(analisi == 1);
  conversionSettings.setLambdaInterna(lambdaInterna);
  if (lambdaInterna != lambdaInternaCaricata) {
    // Input 5 follows its source: the built-in lambda's scale, or the plain raw one.
    DatiCanaleAnalogico dati;
    dati.nome = lambdaInterna ? "Lambda int." : "Analog5";
    dati.minimo = lambdaInterna ? 8.0f : 0.0f;
    dati.massimo = lambdaInterna ? 22.0f : 1023.0f;
    conversionSettings.setCanaleAnalogico(5, dati);
  }
  acquisitionSettings.setAttivaZr5(zr5);
  // Both saves run before either result is tested, so one that fails does not hold back the other.
  const bool veicolo = conversionSettings.salva();
  const bool acquisizione = acquisitionSettings.save();
  if (!veicolo || !acquisizione) SetupNotices::salvataggioFallito(this);
}

void StechioPage::aggiornaValori() {
  righe->setValue(kAnalisi, analisi == 1 ? tr("ATTIVA") : tr("NON ATTIVA"));
  righe->setValue(kTps, nomiCanali[canaleTps]);
  righe->setValue(kLambda, nomiCanali[canaleLambda]);
  righe->setValue(kIngresso5, lambdaInterna ? tr("LAMBDA INT.") : tr("ESTERNO"));
  righe->setValue(kZr5, zr5 ? tr("ATTIVA") : tr("NON ATTIVA"));
}

void StechioPage::modifica(bool su) {
  switch (rigaCorrente) {
    case kAnalisi:
      analisi = analisi == 1 ? 0 : 1;
      break;
    case kTps:
      canaleTps = su ? successivo(canaleTps) : precedente(canaleTps);
      break;
    case kLambda:
      canaleLambda = su ? successivo(canaleLambda) : precedente(canaleLambda);
      break;
    case kIngresso5:
      lambdaInterna = !lambdaInterna;
      break;
    case kZr5:
      zr5 = !zr5;
      break;
    default:
      break;
  }
  aggiornaValori();
}

void StechioPage::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  rigaCorrente = rigaCorrente == 0 ? kUltimaRiga : rigaCorrente - 1;
  righe->setRowCursor(rigaCorrente);
}

void StechioPage::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  rigaCorrente = rigaCorrente == kUltimaRiga ? 0 : rigaCorrente + 1;
  righe->setRowCursor(rigaCorrente);
}

void StechioPage::handleKeyDownLong() {
  if (inModifica) return;
  switch (rigaCorrente) {
    case kTabella:
      // Saved first because this way out does not go through handleKeyUpLong.
      savePageData();
      controller->goToPage(PageId::kTabellaStechioPage);
      return;
    case kAzzera:
      matrice->clear();
      TimeoutMessageDialog(tr("<P ALIGN=CENTER> Dati cancellati </P>"), this, kConfermaMs, true);
      return;
    case kEsporta:
      esportaDati();
      return;
    default:
      inModifica = true;
      righe->setEditing(rigaCorrente, true);
      return;
  }
}

// The first long UP only ends the edit; the new values reach the settings with the next one, which
// saves and leaves.
void StechioPage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    righe->setEditing(rigaCorrente, false);
    aggiornaValori();
    return;
  }
  rigaCorrente = kAnalisi;
  righe->setRowCursor(rigaCorrente);
  savePageData();
  controller->back();
}

void StechioPage::esportaDati() {
  QLabel* didascalia = righe->captionLabel(kEsporta);
  const QString prima = didascalia->text();
  didascalia->setText(tr("Esportazione in corso..."));
  PagePattern::setTextColour(didascalia, Qt::yellow);
  // The row's caption doubles as the progress text, so each way out has to call this to give back
  // its wording and colour.
  const auto ripristina = [&] {
    didascalia->setText(prima);
    PagePattern::setTextColour(didascalia, Qt::white);
  };
  if (montaChiavettaConAvviso(this) != 0) {
    ripristina();
    return;
  }
  QString motivo;
  bool scritto = false;
  // An exception while the table is built must not skip the lines below, which restore the caption
  // and unmount the key.
  try {
    scritto = scriviTabellaCsv(motivo);
  } catch (const std::exception& e) {
    motivo = QString::fromLocal8Bit(e.what());
  }
  ripristina();
  if (scritto) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Tabella AFR esportata correttamente.</P>"), this, kEsitoMs,
                         false);
  } else {
    qDebug("Esportazione tabella AFR non riuscita: %s", qPrintable(motivo));
    TimeoutMessageDialog(warningText(tr("Tabella AFR non esportata<br>%1").arg(motivo)), this, kFallitoMs,
                         false);
  }
  smontaChiavettaConLog(true);
}

// The file writer lives only inside this function, so it is gone before esportaDati unmounts the
// key.
bool StechioPage::scriviTabellaCsv(QString& motivo) {
  const std::string percorso = PATH_USB_MOUNT + AfrCsv::nomeFile(Date().toString(1));
  const std::string csv =
      AfrCsv::testo(*matrice, tr("Tabella rapporti stechiometrici ").toStdString(),
                    tr("ATTENZIONE: usare il '.' come separatore decimale ").toStdString());
  // Written beside its name and renamed when whole: a key pulled or full
  // midway leaves no partial table.
  AtomicFileWriter file(percorso);
  // The three steps stop at the first failure, and motivo is filled only then.
  if (file.open() && file.write(csv.data(), csv.size()) && file.commit()) return true;
  motivo = QString::fromStdString(UsbKeyMount::motivoErrore(file.error()));
  return false;
}
