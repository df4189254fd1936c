/*
 * Shows the recording settings as ten rows and edits copies of them, while the prefix text lives
 * in its EditableLabel. loadPageData fills the copies, modifica changes the one on the current row
 * and aggiornaValori redraws the values. rigaCorrente and inModifica decide what a key does: while
 * browsing, the short keys move the cursor and DN long opens an edit or runs a link row; during an
 * edit the short keys step the value, and UP long ends it and saves. The session reset stands
 * apart and writes to the settings at once.
 */
#include "pages/setup/AcquisizionePage.h"

#include <QLabel>

#include "acquisition/DataFileManager.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// The numbers are the row indexes in PageRows, so the constructor must add its rows in this order;
// the cursor wraps at kUltimaRiga.
enum Riga {
  kRegistrazione,
  kMemoria,
  kFrequenza,
  kVelocitaMinima,
  kAutostart,
  kPrefisso,
  kVideo,
  kMostraSessioni,
  kDownload,
  kResetSessioni,
  kUltimaRiga = kResetSessioni,
};

constexpr int kGapAbove = 2;
constexpr int kGapBelow = 0;
constexpr int kLarghezzaDidascalia = 480;
constexpr int kLarghezzaValore = 265;
constexpr int kPassoVelocita = 5;
constexpr int kVelocitaMassima = 95;
// With the limit above and steps of 5, a value on the grid runs 10, 15 and so on up to 95 km/h.
constexpr int kVelocitaPiuBassa = 10;
constexpr int kAutostartUltimo = 4;
constexpr unsigned kFrequenzaAlta = 100;
constexpr unsigned kFrequenzaBassa = 10;
constexpr int kAvvisoResetMs = 2000;
// The share of the session store, in percent, from which it reads full.
constexpr float kPieno = 100.0f;
constexpr float kMegabyteDueDecimali = 100.0f;

// Indexed by frequenza, which holds 0 or 1 and not the rate itself.
const char* const kFrequenze[] = {"10 Hz", "100 Hz"};

}  // namespace

AcquisizionePage::AcquisizionePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                                   DataFileManager* fileManager)
    : Page(tr("Acquisizione dati e Video  "), controller, parent),
      cockpit(cockpit),
      fileManager(fileManager),
      righe(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)),
      prefisso(new EditableLabel(QStringLiteral(" "), this)) {
  const char* const didascalie[] = {QT_TR_NOOP("Registrazione:"), QT_TR_NOOP("Memoria utilizzata"),
                                    QT_TR_NOOP("Frequenza campionamento"), QT_TR_NOOP("Velocita minima"),
                                    QT_TR_NOOP("Canale autostart:")};
  for (const char* d : didascalie) righe->addValueRow(tr(d), QStringLiteral(" "));
  righe->addRowWithValue(tr("Prefisso file:"), prefisso);
  righe->addLinkRow(tr("Acquisizione & Download Video"));
  righe->addValueRow(tr("Mostra singole sessioni:"), QStringLiteral(" "));
  righe->addLinkRow(tr("Download"));
  righe->addLinkRow(tr("Reset ID sessione"));
  for (int r :
       {kRegistrazione, kMemoria, kFrequenza, kVelocitaMinima, kAutostart, kPrefisso, kMostraSessioni})
    PagePattern::setRowWidths(*righe, r, kLarghezzaDidascalia, kLarghezzaValore);
  righe->setRowCursor(rigaCorrente);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
}

void AcquisizionePage::loadPageData() {
  registrazioneAttiva = acquisitionSettings.getRecordingActive();
  prefisso->setText(QString::fromStdString(acquisitionSettings.getPrefisso()));
  mostraSessioni = acquisitionSettings.getMostraSessioni();
  // Any stored rate other than 100 counts as 10 Hz, and the next save writes it back as 10.
  frequenza = acquisitionSettings.getAcquisitionFrequency() == kFrequenzaAlta ? 1 : 0;
  velocitaMinima = int(acquisitionSettings.getMinSpeed());
  autostart = int(acquisitionSettings.getAutoStartCriteria());
  // Carried through unchanged: no row shows it, and savePageData returns the loaded value.
  compresso = acquisitionSettings.getCompresso();
  aggiornaValori();
}

void AcquisizionePage::savePageData() {
  acquisitionSettings.setRecordingActive(registrazioneAttiva);
  acquisitionSettings.setMostraSessioni(mostraSessioni);
  acquisitionSettings.setAcquisitionFrequency(frequenza == 1 ? kFrequenzaAlta : kFrequenzaBassa);
  acquisitionSettings.setMinSpeed(unsigned(velocitaMinima));
  acquisitionSettings.setAutoStartCriteria(unsigned(autostart));
  acquisitionSettings.setPrefisso(prefisso->text().toStdString());
  acquisitionSettings.setCompresso(compresso);
  if (!acquisitionSettings.save()) SetupNotices::salvataggioFallito(this);
  cockpit->inviaPrefisso();
}

// Leaves out the prefix, whose label keeps its own text. carica() is called before the used share
// and the megabytes are read, and since modifica ends here, this happens after each step of an
// edit too.
void AcquisizionePage::aggiornaValori() {
  righe->setValue(kRegistrazione, registrazioneAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  fileManager->carica();
  const float percento = fileManager->frazioneUsata() * 100.0f;
  QLabel* memoria = righe->valueLabel(kMemoria);
  if (percento >= kPieno) {
    memoria->setText(tr("FULL"));
    PagePattern::setTextColour(memoria, Qt::red);
  } else {
    const float megabyte = fileManager->megabyteUsati();
    // Up to 100 MB the figures are finer: 12.34 and 56.7 read 12.34%(56.7Mb), while 45.6 and 234.6
    // read 45.6%(235Mb).
    memoria->setText(megabyte <= kMegabyteDueDecimali
                         ? QString::asprintf("%2.2f%%(%3.1fMb)", double(percento), double(megabyte))
                         : QString::asprintf("%2.1f%%(%3.0fMb)", double(percento), double(megabyte)));
    // Undoes the red of the other branch: without it, a line once shown as FULL would stay red
    // after space is freed.
    PagePattern::setTextColour(memoria, Qt::white);
  }
  righe->setValue(kVelocitaMinima, QString::asprintf("%4d kmh", velocitaMinima));
  righe->setValue(kFrequenza, QString::fromLatin1(kFrequenze[frequenza]));
  const QString nomiAutostart[] = {QStringLiteral("---"), QStringLiteral("GPS"), tr("Vel1"), tr("GPS/Vel1"),
                                   QStringLiteral("RPM")};
  // A stored number outside 0 to 4 is shown like 0, which keeps the index inside nomiAutostart.
  righe->setValue(kAutostart, autostart >= 0 && autostart <= kAutostartUltimo ? nomiAutostart[autostart]
                                                                              : QStringLiteral("---"));
  righe->setValue(kMostraSessioni, mostraSessioni ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void AcquisizionePage::modifica(bool su) {
  switch (rigaCorrente) {
    case kRegistrazione:
      registrazioneAttiva = !registrazioneAttiva;
      break;
    case kFrequenza:
      frequenza = 1 - frequenza;
      break;
    case kVelocitaMinima:
      // Steps of 5 that stop at their ends; a value off the grid keeps its offset.
      if (su && velocitaMinima < kVelocitaMassima) velocitaMinima += kPassoVelocita;
      if (!su && velocitaMinima > kVelocitaPiuBassa) velocitaMinima -= kPassoVelocita;
      break;
    case kAutostart:
      // Goes round instead of stopping: up from 4 gives 0, down from 0 gives 4.
      autostart = su ? (autostart >= kAutostartUltimo ? 0 : autostart + 1)
                     : (autostart <= 0 ? kAutostartUltimo : autostart - 1);
      break;
    case kPrefisso:
      if (su) {
        prefisso->nextChar();
      } else {
        prefisso->prevChar();
      }
      break;
    case kMostraSessioni:
      mostraSessioni = !mostraSessioni;
      break;
    default:
      break;
  }
  aggiornaValori();
}

// While browsing, row 0 wraps to row 9. From row 2 the cursor first reaches 1, the memory row, and
// is sent on to 0.
void AcquisizionePage::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  rigaCorrente = rigaCorrente == kRegistrazione ? kUltimaRiga : rigaCorrente - 1;
  // The memory line is never selected.
  if (rigaCorrente == kMemoria) rigaCorrente = kRegistrazione;
  righe->setRowCursor(rigaCorrente);
}

void AcquisizionePage::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  rigaCorrente = rigaCorrente == kUltimaRiga ? kRegistrazione : rigaCorrente + 1;
  if (rigaCorrente == kMemoria) rigaCorrente = kFrequenza;
  righe->setRowCursor(rigaCorrente);
}

void AcquisizionePage::handleKeyDownLong() {
  if (inModifica) {
    if (rigaCorrente == kPrefisso) prefisso->nextPos();
    return;
  }
  // Link rows act at once and return, so inModifica stays false for them; only rows with an
  // editable value get past the switch.
  switch (rigaCorrente) {
    case kVideo:
      controller->goToPage(PageId::kVideoMenuPage);
      return;
    case kDownload:
      controller->goToPage(PageId::kDownloadPage);
      return;
    case kResetSessioni:
      resetSessioni();
      return;
    case kMemoria:
      return;
    default:
      break;
  }
  inModifica = true;
  aggiornaValori();
  righe->setEditing(rigaCorrente, true);
  if (rigaCorrente == kPrefisso) prefisso->startEdit();
}

void AcquisizionePage::handleKeyUpLong() {
  if (!inModifica) {
    cockpit->calcolaSpazioLibero();
    controller->back();
    return;
  }
  // Comes before savePageData, which reads the prefix text from the label.
  if (rigaCorrente == kPrefisso) prefisso->endEdit();
  inModifica = false;
  righe->setEditing(rigaCorrente, false);
  savePageData();
}

// Both stores are written and their results kept before either is checked, so a failure of the
// first does not stop the second. The confirmation appears only when both succeeded; otherwise the
// failure notice takes its place.
void AcquisizionePage::resetSessioni() {
  const bool contatori = contatoriSettings.setNumeroSessione();
  acquisitionSettings.setUltimaSessioneSalvata(0);
  const bool acquisizione = acquisitionSettings.save();
  if (!contatori || !acquisizione) {
    SetupNotices::salvataggioFallito(this);
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><br>ID sessioni resettato</P>"), this, kAvvisoResetMs, false);
}
