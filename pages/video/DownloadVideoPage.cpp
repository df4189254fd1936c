/*
 * Lists the recorded videos and copies them to a USB key or deletes them, one or all at once.
 * loadPageData() fills the table from the index and sorts it newest first, so a row number no
 * longer tells the video's place in the index; a hidden column carries that place. Deleting and
 * copying both go through the index object, turn its exceptions into a failure notice and use the
 * state and notices of DownloadListPage.
 */
#include "pages/video/DownloadVideoPage.h"

#include <sys/stat.h>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QTableWidget>
#include <exception>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "core/Style.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "ui/VideoIndexAccess.h"

namespace {

constexpr int kColonne = 4;
constexpr int kColonnaPosizione = 3;
// Width 0 hides the last column, which holds the position in the index for the code and not for
// the user.
constexpr int kLarghezze[kColonne] = {300, 200, 240, 0};
const char* const kTestiAzioni[] = {"download", "cancella", "download tutto   ", "cancella tutto"};

}  // namespace

DownloadVideoPage::DownloadVideoPage(QWidget* parent, GuiController* controller, VideoIndexAccess* video,
                                     CockpitAccess* cockpit)
    : DownloadListPage(tr("Download Video "), controller, parent, kColonne, kColonnaPosizione, kTestiAzioni,
                       true),
      video(video),
      cockpit(cockpit) {
  for (int c = 0; c < kColonne; ++c) tabella->setColumnWidth(c, kLarghezze[c]);
  tabella->setHorizontalHeaderLabels({tr("Data"), tr("Circuito"), tr("Dimensione")});
  tabella->horizontalHeader()->setFont(font20BoldItalic);
  intestazione->setText(
      QStringLiteral("  Data                                    Circuito                 Dimensione"));
  // A file name is shown as it is, never read as markup.
  etichettaSelezione->setTextFormat(Qt::PlainText);
  loadPageData();
}

// Run again after a deletion, since the positions stored in the table are valid only for the list
// they were read from.
void DownloadVideoPage::loadPageData() {
  video->load();
  const std::vector<VideoEntry> lista = video->getLista();
  tabella->clearContents();
  tabella->setRowCount(static_cast<int>(lista.size()));
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const VideoEntry& v = lista[static_cast<std::size_t>(r)];
    tabella->setItem(r, 0,
                     cella(" " + QString::fromStdString(v.date.toString(6)) + "  " +
                           QString::fromStdString(v.time.toString(4))));
    tabella->setItem(r, 1, cella("  " + QString::fromStdString(v.circuit)));
    tabella->setItem(r, 2, cella(QStringLiteral("  %1 KB").arg(v.size)));
    // Written before the sort, so it travels with its row: if the newest of three videos has index
    // 2, it moves to row 0 and its hidden cell still says 2.
    tabella->setItem(r, kColonnaPosizione, cella(QString::asprintf("%2d", r)));
  }
  azzeraStato();
  // The date and time text sorts as time does: the newest first.
  tabella->sortItems(0, Qt::DescendingOrder);
}

void DownloadVideoPage::mostraSelezione(int indice) {
  const std::vector<VideoEntry> lista = video->getLista();
  const auto i = static_cast<std::size_t>(indice);
  // A negative index becomes a huge unsigned number and fails this test too; the label then keeps
  // its text.
  if (i < lista.size())
    etichettaSelezione->setText(
        tr("File Selezionato: %1").arg(QString::fromStdString(video->nomeFile(lista[i]))));
}

QString DownloadVideoPage::testoCopia() const { return tr("Copia ancora in corso, attendere... "); }

void DownloadVideoPage::cancellaConfermata() {
  mostraConferma(false);
  // 2 stands for deleting everything, which needs no selected row. Read before the field is
  // cleared at the end.
  const bool tutto = confermaInAttesa == 2;
  if (tutto || rigaSelezionata != -1) {
    const Occupato occupa(occupato);
    // The label doubles as the progress message, so its text is kept to be put back if the
    // deletion fails.
    const QString selezione = etichettaSelezione->text();
    scriviSelezione(tr("Cancellazione in corso... "), true);
    bool cancellato = false;
    try {
      cancellato =
          tutto ? video->cancellaTutti() : video->cancella(static_cast<std::size_t>(indiceSelezionato));
    } catch (const std::exception&) {
      // An exception counts as a failed deletion, and the page carries on with its list unchanged.
      cancellato = false;
    }
    if (cancellato) {
      avvisaCancellato(tutto);
      scriviSelezione(tr("File Selezionato: "), false);
      loadPageData();
      azzeraSelzioni();
    } else {
      avvisaCancellazioneFallita(tutto);
      scriviSelezione(selezione, false);
    }
  }
  // Reached on every path, also when no row was selected, so that no confirmation stays pending.
  evidenzia(kCancellaTutto, false);
  confermaInAttesa = 0;
}

// posizione is used only when tutto is false. If mounting fails the function ends before the copy
// and the unmount.
void DownloadVideoPage::copiaSuChiavetta(int posizione, bool tutto) {
  const Occupato occupa(occupato);
  if (montaChiavettaConAvviso(this) != 0) return;
  ::mkdir(PATH_USB_VIDEO.str().c_str(), 0775);
  auto* progresso = new QProgressDialog(this);
  video->setProgressDialog(progresso);
  std::string errore;
  // Starts as failed, so an exception leaves the failure outcome in place and only has to supply
  // its text.
  EsitoCopiaVideo esito = EsitoCopiaVideo::kFallito;
  try {
    esito = tutto ? video->scaricaTutto(errore)
                  : video->scaricaVideo(static_cast<std::size_t>(posizione), errore);
  } catch (const std::exception& e) {
    errore = e.what();
  }
  // The index must not keep a window that goes with this copy.
  video->setProgressDialog(nullptr);
  // deleteLater() puts the deletion off until control is back in the event loop, after the index
  // has let go of the pointer.
  progresso->deleteLater();
  switch (esito) {
    case EsitoCopiaVideo::kCopiato:
      avvisaCopiato(tutto);
      break;
    case EsitoCopiaVideo::kSpazioInsufficiente:
      TimeoutMessageDialog(tr("<P ALIGN=CENTER>Spazio su chiavetta insufficiente"), this, kEsitoMs, true);
      break;
    case EsitoCopiaVideo::kFallito:
      avvisaCopiaFallita(errore);
      break;
  }
  // Past the mount, every outcome of the switch comes through here, so a failed copy unmounts the
  // key as well.
  smontaChiavettaConLog(true);
}
