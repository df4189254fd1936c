/*
 * Copies the settings files between the device and a USB key, with one row for the import and one
 * for the export. Both operations mark their row as working, mount the key, do the transfer,
 * restore the row, report the result and unmount the key. The import has two phases: it prepares
 * all files and stops at that point if one is bad, then installs them one by one and passes the
 * new settings on to the board, the cockpit and the connections. The caption saved by startWorking
 * belongs to currentRow, which has to stay the same until the row is restored.
 */
#include "pages/menus/ImportaEsportaSettaggiPage.h"

#include <unistd.h>
#include <QDebug>
#include <QLabel>
#include <string>
#include <vector>

#include "acquisition/I2C.h"
#include "acquisition/SettingsTransfer.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values are row indexes and must match the order in which the constructor adds the rows.
enum Row { kRowImport, kRowExport };
constexpr int kCaptionWidth = 700;
constexpr int kGapAbove = 5;
constexpr int kGapBelow = 265;
constexpr int kDoneMs = 2000;
constexpr int kIncompleteMs = 3000;

// Export order.
const std::vector<SettingsTransfer::File> kExport = {
    {"conversionSettings.cfg"}, {"contatoriSettings.cfg"},    {"acquisitionSettings.cfg"},
    {"alarmSettings.cfg"},      {"visualSettingsStrada.cfg"}, {"visualSettingsPista.cfg"},
    {"opzioniSettings.cfg"},    {"canSettings.cfg"},          {"modalitaGlobale.cfg"},
    {"sbkSettings.cfg"},
};

// Import order; the log line of a file missing from the key.
struct ImportFile {
  SettingsTransfer::File file;
  const char* missingLog;
};
// The flag says whether a missing file stops the import: the counters, modalitaGlobale.cfg and
// sbkSettings.cfg may be absent, the others may not. A null log entry means that nothing is logged
// for that file. Installation follows this order too.
const ImportFile kImport[] = {
    {{"conversionSettings.cfg", true}, nullptr}, {{"acquisitionSettings.cfg", true}, "1"},
    {{"alarmSettings.cfg", true}, "2"},          {{"contatoriSettings.cfg", false}, "3"},
    {{"visualSettingsPista.cfg", true}, "4"},    {{"visualSettingsStrada.cfg", true}, "5"},
    {{"opzioniSettings.cfg", true}, "6"},        {{"canSettings.cfg", true}, "7"},
    {{"modalitaGlobale.cfg", false}, nullptr},   {{"sbkSettings.cfg", false}, "9"},
};

}  // namespace

ImportaEsportaSettaggiPage::ImportaEsportaSettaggiPage(QWidget* parent, GuiController* controller,
                                                       CockpitAccess* cockpit, I2C* board)
    : Page(tr("Importa/Esporta settaggi "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)),
      cockpit(cockpit),
      board(board) {
  PagePattern::setRowSpacing(*rows, 0);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Importa settaggi da USB")), kCaptionWidth);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Esporta settaggi su USB")), kCaptionWidth);
  importLabel = rows->captionLabel(kRowImport);
  exportLabel = rows->captionLabel(kRowExport);
  rows->setRowCursor(currentRow);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
}

void ImportaEsportaSettaggiPage::handleKeyUpShort() {
  currentRow = PagePattern::rowAbove(currentRow, kRowImport, kRowExport);
  rows->setRowCursor(currentRow);
}

void ImportaEsportaSettaggiPage::handleKeyDownShort() {
  currentRow = PagePattern::rowBelow(currentRow, kRowImport, kRowExport);
  rows->setRowCursor(currentRow);
}

// Puts the cursor back on the import row before leaving, so the page does not come back with the
// export selected.
void ImportaEsportaSettaggiPage::handleKeyUpLong() {
  currentRow = kRowImport;
  rows->setRowCursor(currentRow);
  controller->back();
}

void ImportaEsportaSettaggiPage::handleKeyDownLong() {
  if (currentRow == kRowImport)
    importaSettaggi();
  else
    esportaSettaggi();
}

// Keeps the caption in savedCaption, which holds one text only: each call needs its restore before
// the next one, or the working text would be saved as the caption.
void ImportaEsportaSettaggiPage::startWorking(const QString& text) {
  QLabel* caption = rows->captionLabel(currentRow);
  savedCaption = caption->text();
  caption->setText(text);
  PagePattern::setTextColour(caption, Qt::yellow);
}

void ImportaEsportaSettaggiPage::restoreRow() {
  QLabel* caption = rows->captionLabel(currentRow);
  caption->setText(savedCaption);
  PagePattern::setTextColour(caption, Qt::white);
}

void ImportaEsportaSettaggiPage::warnIncomplete(const std::string& failure) {
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Almeno un file non "
                          "valido<br>%1</P>")
                           .arg(QString::fromStdString(failure)),
                       this, kIncompleteMs, false);
}

// The error text stays empty until something fails, and exported turns true only if the save and
// the copy both succeed.
void ImportaEsportaSettaggiPage::esportaSettaggi() {
  startWorking(tr("Esportazione in corso..."));
  qDebug("Esporto");
  // A result other than 0 means no key is mounted, so there is nothing to unmount and only the row
  // is restored.
  if (montaChiavettaConAvviso(this) != 0) {
    restoreRow();
    return;
  }
  std::string error;
  bool exported = false;
  // An exception is turned into an error text, so the row is still restored, the failure shown and
  // the key unmounted.
  try {
    // The vehicle file must hold the values in use: a copy of an older one
    // is no export of them.
    if (!conversionSettings.salva()) {
      error = "conversionSettings.cfg: memoria interna non scrivibile";
    } else {
      ::sync();
      exported = SettingsTransfer::esporta(kExport, error);
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  restoreRow();
  if (exported) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Settaggi esportati correttamente.</P>"), this, kDoneMs, false);
  } else {
    qDebug("Esportazione settaggi non riuscita: %s", error.c_str());
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Esportazione non "
                            "riuscita<br>%1</P>")
                             .arg(QString::fromStdString(error)),
                         this, kIncompleteMs, false);
  }
  // Reached after success and failure alike, as the key is mounted in both cases.
  smontaChiavettaConLog(true);
}

void ImportaEsportaSettaggiPage::importaSettaggi() {
  startWorking(tr("Importazione in corso..."));
  if (montaChiavettaConAvviso(this) != 0) {
    restoreRow();
    return;
  }
  std::vector<SettingsTransfer::Preparato> prepared;
  std::string failure;
  // The loop goes on after a failure, so each further missing file with a log entry is still
  // logged, but failure keeps the first cause. Without acquisitionSettings.cfg it logs 1 and the
  // notice reads "acquisitionSettings.cfg: file mancante".
  for (const ImportFile& entry : kImport) {
    SettingsTransfer::Preparato file;
    std::string reason;
    switch (SettingsTransfer::prepara(entry.file.nome, file, reason)) {
      case SettingsTransfer::Esito::Pronto:
        prepared.push_back(file);
        break;
      case SettingsTransfer::Esito::Assente:
        if (entry.missingLog != nullptr) qDebug("%s", entry.missingLog);
        if (entry.file.richiesto && failure.empty()) failure = entry.file.nome + ": file mancante";
        break;
      case SettingsTransfer::Esito::NonValido:
        // Unlike a missing file, an invalid one stops the import even when it is optional.
        if (failure.empty()) failure = reason;
        break;
    }
  }
  if (!failure.empty()) {
    // Nothing of a partial set replaces the device's configuration.
    for (const SettingsTransfer::Preparato& file : prepared) SettingsTransfer::scarta(file);
    qDebug("Importazione settaggi annullata: %s", failure.c_str());
    rows->captionLabel(currentRow)->setText(savedCaption);
    warnIncomplete(failure);
    smontaChiavettaConLog(true);
    PagePattern::setTextColour(rows->captionLabel(currentRow), Qt::white);
    return;
  }
  // Declared outside the loop because it is needed afterwards: it is the number of files in place
  // and, after a break, the index of the one that failed.
  std::size_t installed = 0;
  for (; installed < prepared.size(); ++installed) {
    const SettingsTransfer::Preparato& file = prepared[installed];
    const bool counters = file.nome == "contatoriSettings.cfg";
    if (counters) qDebug("importo contatori");
    if (!SettingsTransfer::installa(file, failure)) break;
    if (counters) qDebug("count a=%f", static_cast<double>(contatoriSettings.getContA()));
    // The credentials and the prefix are sent as soon as their file is in place, so they go out
    // even if a later file then fails.
    if (file.nome == "acquisitionSettings.cfg") {
      cockpit->inviaCredenziali();
      cockpit->inviaPrefisso();
    }
  }
  // Drops the prepared files that were not reached. If index 3 of 10 fails, files 0 to 2 stay
  // installed and 4 to 9 are discarded; after a full run i starts past the end and nothing is
  // dropped.
  for (std::size_t i = installed + 1; i < prepared.size(); ++i) SettingsTransfer::scarta(prepared[i]);
  restoreRow();
  // Fewer files installed than prepared means that the loop broke off. This path still renews the
  // connections and the background, but does not send the settings to the board or rebuild the
  // address list.
  if (installed < prepared.size()) {
    qDebug("Importazione settaggi interrotta: %s", failure.c_str());
    // The files in place so far are whole: the objects follow them. The
    // rider must know that the set is not the key's.
    warnIncomplete(failure);
    smontaChiavettaConLog(true);
    applyConnections();
    cockpit->aggiornaSfondo();
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER>Settaggi importati correttamente.</P>"), this, kDoneMs, false);
  // Only after the whole set is in place, so the board is not given a mix of old and new settings.
  board->inviaTuttiSettaggi();
  cockpit->creaElencoIndirizzi();
  smontaChiavettaConLog(true);
  applyConnections();
  cockpit->aggiornaSfondo();
}

// Called after a full and after an interrupted installation, since either may have replaced the
// file with the credentials.
void ImportaEsportaSettaggiPage::applyConnections() {
  // The Bluetooth-only edition has neither a WiFi client nor mail.
  if constexpr (Edition::bluetoothOnly) return;
  cockpit->scriviConfigurazioneWifi(PATH_CONNMAN_WIFI_CONFIG.boardText());
  cockpit->ricaricaCredenzialiMail();
}
