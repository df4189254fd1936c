/*
 * Lists the recorded data as single sessions or as whole days, and deletes or copies the selected
 * entry or everything. Each load takes the mode from the settings into mostraSessioni, and
 * selecting, deleting and copying then use a row index against the file manager's list for that
 * mode. The mode, the table and that list therefore have to change together, which is why
 * loadPageData refreshes all three. Exceptions caught around deleting and copying become notices
 * to the user.
 */
#include "pages/setup/DownloadPage.h"

#include <sys/stat.h>
#include <QLabel>
#include <QProgressDialog>
#include <QTableWidget>
#include <stdexcept>
#include <string>

#include "acquisition/DataFileManager.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "ui/UsbKeyNotice.h"

namespace {

constexpr int kColumns = 6;
constexpr int kIndexColumn = 4;
// A width of 0 collapses a column. The index column (4) is collapsed in both modes, and day mode
// also collapses columns 1 and 5, which it leaves unfilled.
constexpr int kSessionWidths[kColumns] = {160, 140, 180, 175, 0, 85};
constexpr int kDayWidths[kColumns] = {250, 0, 250, 240, 0, 0};
const char* const kActionTexts[] = {"download", "cancella", "download tutto", "cancella tutto"};

}  // namespace

DownloadPage::DownloadPage(QWidget* parent, GuiController* controller, DataFileManager* fileManager)
    : DownloadListPage(tr("Download dati "), controller, parent, kColumns, kIndexColumn, kActionTexts, false),
      fileManager(fileManager) {
  // Must follow the base constructor and the fileManager initialiser, because loading uses the
  // table, the labels and the manager.
  loadPageData();
}

void DownloadPage::impostaModalita(bool sessioni) {
  mostraSessioni = sessioni;
  intestazione->setText(
      sessioni
          ? QStringLiteral(
                "  Data                  Ora                  Circuito            Dimensione       ID")
          : QStringLiteral("  Data                             Circuito                       Dimensione"));
  const int* widths = sessioni ? kSessionWidths : kDayWidths;
  for (int c = 0; c < kColumns; ++c) tabella->setColumnWidth(c, widths[c]);
  tabella->setHorizontalHeaderLabels(sessioni ? QStringList{"Data", "Ora", "Circuito", "Dimensione"}
                                              : QStringList{"Data", "Circuito", "Dimensione"});
}

void DownloadPage::loadPageData() {
  // Sets mostraSessioni, which the rest of the load depends on, so it has to come first.
  impostaModalita(acquisitionSettings.getMostraSessioni());
  fileManager->carica();
  etichettaSelezione->setText(mostraSessioni ? tr("File Selezionato: ") : tr("Evento Selezionato:"));
  tabella->clearContents();
  try {
    if (mostraSessioni) {
      const auto& eventi = fileManager->eventi();
      tabella->setRowCount(static_cast<int>(eventi.size()));
      for (int r = 0; r < tabella->rowCount(); ++r) {
        const EventEntry& e = eventi[static_cast<std::size_t>(r)];
        tabella->setItem(r, 0, cella(" " + QString::fromStdString(e.date.toString(6))));
        tabella->setItem(r, 1, cella(" " + QString::fromStdString(e.startTime.toString(16))));
        tabella->setItem(r, 2, cella("  " + QString::fromStdString(e.circuit)));
        tabella->setItem(r, 3, cella(QStringLiteral("  %1 KB").arg(e.sizeKb)));
        // The row number is also the entry's position in eventi(), so rows must be added in the
        // manager's order, without sorting or skipping.
        tabella->setItem(r, kIndexColumn, cella(QString::asprintf("%2d", r)));
        tabella->setItem(r, 5, cella(QString::asprintf("%d", e.session)));
      }
    } else {
      const auto& giorni = fileManager->giorni();
      tabella->setRowCount(static_cast<int>(giorni.size()));
      for (int r = 0; r < tabella->rowCount(); ++r) {
        const DayEntry& d = giorni[static_cast<std::size_t>(r)];
        tabella->setItem(r, 0, cella(" " + QString::fromStdString(d.date.toString(6))));
        tabella->setItem(r, 2, cella("  " + QString::fromStdString(d.circuit)));
        tabella->setItem(r, 3, cella(QStringLiteral("  %1 KB").arg(d.sizeKb)));
        tabella->setItem(r, kIndexColumn, cella(QString::asprintf("%2d", r)));
      }
    }
  } catch (const std::runtime_error&) {
    // Leaves the rows filled so far in place and does not reach azzeraStato.
    return;
  }
  azzeraStato();
}

void DownloadPage::mostraSelezione(int indice) {
  // An index of -1 becomes a huge unsigned value, fails both size checks and leaves the label as
  // it was.
  const auto i = static_cast<std::size_t>(indice);
  if (mostraSessioni && i < fileManager->eventi().size()) {
    etichettaSelezione->setText(
        tr("File Selezionato: %1")
            .arg(QString::fromStdString(DataFileManager::nomeEvento(fileManager->eventi()[i]))));
  } else if (!mostraSessioni && i < fileManager->giorni().size()) {
    etichettaSelezione->setText(
        tr("Evento Selezionato: %1")
            .arg(QString::fromStdString(DataFileManager::nomeGiorno(fileManager->giorni()[i]))));
  }
}

QString DownloadPage::testoCopia() const { return tr("Copia in corso... "); }

void DownloadPage::cancellaConfermata() {
  mostraConferma(false);
  // Kept before the progress text is written, so that a failed deletion can put the selection text
  // back.
  const QString selezione = etichettaSelezione->text();
  // A pending value of 2 means delete everything, which needs no selected row.
  const bool tutto = confermaInAttesa == 2;
  // Deleting one entry needs a row, and -1 means none is selected. The pending request is cleared
  // here too, so it does not outlive this call.
  if (!tutto && rigaSelezionata == -1) {
    confermaInAttesa = 0;
    return;
  }
  scriviSelezione(tr("Cancellazione in corso... "), true);
  try {
    if (tutto)
      fileManager->cancellaTutto();
    else
      fileManager->cancella(static_cast<std::size_t>(indiceSelezionato), mostraSessioni);
    avvisaCancellato(tutto);
    scriviSelezione(etichettaSelezione->text(), false);
    // Positions shift after a deletion: with entry 1 of 0 to 2 gone, the former entry 2 becomes 1.
    // The list is read again and the selection is reset before another index is used.
    loadPageData();
    azzeraSelzioni();
  } catch (const std::runtime_error&) {
    // On failure the table is not reloaded and the selection is not reset.
    avvisaCancellazioneFallita(tutto);
    scriviSelezione(selezione, false);
  }
  confermaInAttesa = 0;
}

void DownloadPage::copiaSuChiavetta(int indice, bool tutto) {
  // A nonzero result ends the command before the folder, the progress window or any copy is
  // started.
  if (montaChiavettaConAvviso(this) != 0) return;
  ::mkdir(PATH_USB_DATI.str().c_str(), 0775);
  auto* progresso = new QProgressDialog(this);
  fileManager->setProgressDialog(progresso);
  std::string errore;
  bool copiato = false;
  try {
    const auto i = static_cast<std::size_t>(indice);
    // With tutto set the index is not used; otherwise the mode decides whether it counts sessions
    // or days.
    copiato = tutto            ? fileManager->scaricaTutto(errore)
              : mostraSessioni ? fileManager->scaricaEvento(i, errore)
                               : fileManager->scaricaGiorno(i, errore);
  } catch (const std::exception& e) {
    // Catching every standard exception lets the clean-up below run after a failed copy too;
    // copiato is still false, so the failure notice is shown with this text.
    errore = e.what();
  }
  // The index must not keep a window that goes with this command.
  fileManager->setProgressDialog(nullptr);
  // The window is destroyed later by the event loop, after the manager's pointer to it has been
  // cleared.
  progresso->deleteLater();
  if (copiato)
    avvisaCopiato(tutto);
  else
    avvisaCopiaFallita(errore);
  // Runs after success and failure alike, once the copy has ended and the result has been
  // announced.
  smontaChiavettaConLog(true);
}
