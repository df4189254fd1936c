/*
 * Switches the corner-by-corner setting on or off and moves its table between the device and a USB
 * key. The activation is edited in kdsAttiva and reaches the vehicle settings only through
 * savePageData, which a long press of the up key calls on the way out. Import and export act at
 * once: each mounts the key, does its work, tells the result in a timed message and unmounts. The
 * table itself stays with the cockpit, and the page holds only its name.
 */
#include "pages/vehicles/kds/CurvaCurvaPage.h"

#include <QDebug>
#include <QFileInfo>
#include <optional>
#include <string>

#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "platform/AtomicFile.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"
#include "vehicle/KdsFile.h"

namespace {

constexpr int kGapAbove = 10;
constexpr int kGapBelow = 140;
constexpr int kCaptionWidth = 500;
constexpr int kValueWidth = 250;
constexpr int kLinkWidth = 600;
constexpr int kAvvisoMs = 2000;
constexpr int kAttenzioneMs = 4000;
// The export's name on the key; the import reads PATH_USB_DYNAMIC_MAP.
const char* const kFileEsportato = "DynamicMapKelvra.kds";

// Model codes whose hint names the maps in which the setting works. Code 44 gets the C and D hint,
// 85 the Sport hint, and 47, which is in neither set, a blank one.
constexpr InsiemeModelli kSoloMappeCD = {44, 45, 63, 72, 73, 81};
constexpr InsiemeModelli kSoloMappaSport = {61, 85, 87, 88, 93, 97, 98, 104, 105};

}  // namespace

CurvaCurvaPage::CurvaCurvaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Kaspen Dynamic Setting "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)),
      nomeSetting(QStringLiteral("vuoto")) {
  // The four rows are added in the order of Riga, whose values are used as row indexes below.
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Kaspen Dynamic Setting:")), kCaptionWidth,
                            kValueWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Nome setting attuale:")), kCaptionWidth,
                            kValueWidth);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Importa settaggio...")), kLinkWidth);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Esporta settaggio...")), kLinkWidth);
  // Chosen once: the modes in which the motorcycle takes the sections.
  const unsigned tipo = conversionSettings.getTipoMoto();
  if (kSoloMappeCD.contiene(tipo))
    addHint(tr("KDS attivo solo in mappa C e D"));
  else if (kSoloMappaSport.contiene(tipo))
    addHint(tr("KDS attivo solo in mappa Sport"));
  else
    addHint(QStringLiteral("  "));
  rows->setRowCursor(kAttivazione);
  aggiornaValori();
}

void CurvaCurvaPage::loadPageData() {
  kdsAttiva = conversionSettings.isKdsAttiva();
  nomeSetting = QString::fromStdString(conversionSettings.leggiNomeKds());
  aggiornaValori();
}

void CurvaCurvaPage::savePageData() {
  conversionSettings.setKdsAttiva(kdsAttiva);
  conversionSettings.salva();
  // The name is read again after the save.
  cockpit->leggiNomeKds();
}

void CurvaCurvaPage::aggiornaValori() {
  rows->setValue(kAttivazione, kdsAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kNome, nomeSetting);
}

// While the activation is being edited, both short keys do the same thing and flip it. Otherwise
// up runs from activation to export, import and back to activation.
void CurvaCurvaPage::handleKeyUpShort() {
  if (inModifica) {
    kdsAttiva = !kdsAttiva;
    aggiornaValori();
    return;
  }
  // The name row is never selected.
  riga = riga == kAttivazione ? kEsporta : riga == kEsporta ? kImporta : kAttivazione;
  rows->setRowCursor(riga);
}

void CurvaCurvaPage::handleKeyDownShort() {
  if (inModifica) {
    kdsAttiva = !kdsAttiva;
    aggiornaValori();
    return;
  }
  // The reverse of the up key's cycle: activation, import, export, activation.
  riga = riga == kAttivazione ? kImporta : riga == kImporta ? kEsporta : kAttivazione;
  rows->setRowCursor(riga);
}

// Starts an edit on the activation row but runs import and export directly, so inModifica is only
// ever true with the cursor on kAttivazione. The other handlers rely on this when they name that
// row.
void CurvaCurvaPage::handleKeyDownLong() {
  if (inModifica) return;
  switch (riga) {
    case kAttivazione:
      inModifica = true;
      rows->setEditing(kAttivazione, true);
      break;
    case kImporta:
      importa();
      break;
    case kEsporta:
      esporta();
      break;
    default:
      break;
  }
}

// The first long press only closes an open edit and keeps the new value. With no edit open it
// returns the cursor to the first row, stores and leaves the page.
void CurvaCurvaPage::handleKeyUpLong() {
  if (inModifica) {
    // The activation is stored when the page is left.
    aggiornaValori();
    rows->setEditing(kAttivazione, false);
    inModifica = false;
    return;
  }
  riga = kAttivazione;
  rows->setRowCursor(riga);
  savePageData();
  controller->back();
}

void CurvaCurvaPage::importa() {
  // Without a mounted key there is nothing to undo, so this exit skips the unmounting that the
  // later ones do.
  if (montaChiavettaConAvviso(this) != 0) return;
  const auto nonImportato = [this](const QString& motivo) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>%1:<br>non importato.</P>").arg(motivo),
        this, kAttenzioneMs, false);
  };
  const std::optional<std::string> testo = KdsFile::testo(PATH_USB_DYNAMIC_MAP);
  if (!testo) {
    // A file that is there but could not be taken (far too large, unreadable) is no table.
    if (QFileInfo::exists(PATH_USB_DYNAMIC_MAP.qstr()))
      nonImportato(tr("Settaggio KDS non valido"));
    else
      TimeoutMessageDialog(tr("<P ALIGN=CENTER>File non trovato.</P>"), this, kAvvisoMs, false);
    smontaChiavettaConLog(true);
    return;
  }
  // Checked before it takes the place of the device's file: a file that
  // would be refused leaves the table in use as it is.
  const KdsFile::Lettura lettura = KdsFile::leggi(*testo, conversionSettings.getTipoMoto());
  if (lettura.rifiutata()) {
    nonImportato(lettura.esito == KdsFile::Esito::kAltraMoto ? tr("Settaggio KDS di un'altra moto")
                                                             : tr("Settaggio KDS non valido"));
  } else if (writeFileAtomically(PATH_DYNAMIC_MAP, *testo)) {
    // The cockpit loads the file only after it has been written, and loadPageData then brings the
    // new name onto the page.
    cockpit->caricaFileKds();
    cockpit->leggiNomeKds();
    loadPageData();
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Settaggio KDS importato correttamente.</P>"), this, kAvvisoMs,
                         false);
  }
  smontaChiavettaConLog(true);
}

void CurvaCurvaPage::esporta() {
  // The table is copied before the key is mounted, so the file is built from this one copy.
  const std::vector<SettaggioKDS> tabella = cockpit->copiaDatiKds();
  if (montaChiavettaConAvviso(this) != 0) return;
  const std::string testo =
      KdsFile::scrivi(nomeSetting.toUtf8().toStdString(), conversionSettings.getTipoMoto(), tabella);
  AtomicFileWriter file(PATH_USB_MOUNT + kFileEsportato);
  // Each step runs only if the one before it succeeded, and success is reported only after commit.
  // The failure branch takes its reason from the same writer.
  if (file.open() && file.write(testo.data(), testo.size()) && file.commit()) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Settaggio KDS esportato correttamente.</P>"), this, kAvvisoMs,
                         false);
  } else {
    qDebug("Esportazione KDS non riuscita: %s", file.errorText().c_str());
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Esportazione non "
                            "riuscita<br>%1</P>")
                             .arg(QString::fromStdString(UsbKeyMount::motivoErrore(file.error()))),
                         this, kAttenzioneMs, false);
  }
  smontaChiavettaConLog(true);
}
