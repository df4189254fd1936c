#include "pages/setup/DownloadPage.h"

#include <sys/stat.h>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

#include "acquisition/DataFileManager.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"

namespace {

constexpr int kColumns = 6;
constexpr int kIndexColumn = 4;
constexpr int kScrollBarWidth = 50;
constexpr int kCopiedMs = 1500;
constexpr int kFailedMs = 4000;
constexpr int kSessionWidths[kColumns] = {160, 140, 180, 175, 0, 85};
constexpr int kDayWidths[kColumns] = {250, 0, 250, 240, 0, 0};
const char* const kActionTexts[] = {"download", "cancella", "download tutto", "cancella tutto"};
enum Action { kDownload, kDelete, kDownloadAll, kDeleteAll };

QFrame* gap(QWidget* page, int width, int height) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(width, height);
  return frame;
}

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

DownloadPage::DownloadPage(QWidget* parent, GuiController* controller, DataFileManager* fileManager)
    : Page(tr("Download dati "), controller, parent), fileManager(fileManager) {
  tabella = new QTableWidget(this);
  tabella->setColumnCount(kColumns);
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabella->verticalScrollBar()->setFixedWidth(kScrollBarWidth);
  tabella->setStyleSheet("background: rgb(255,255,255);color:rgb(0,0,0);");
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  QPalette palette = tabella->palette();
  palette.setColor(QPalette::Highlight, Qt::yellow);
  palette.setColor(QPalette::HighlightedText, Qt::black);
  tabella->setPalette(palette);
  tabella->setFont(font22Bold);
  tabella->setFocusPolicy(Qt::NoFocus);

  intestazione = new QLabel(this);
  etichettaSelezione = new QLabel(tr("File Selezionato: "), this);
  auto* azioniRow = new QHBoxLayout;
  for (int i = 0; i < kActions; ++i) {
    azioni[i] = new QLabel(tr(kActionTexts[i]), this);
    azioni[i]->setFont(font20BoldItalic);
    azioniRow->addWidget(azioni[i]);
  }
  intestazione->setFont(font20BoldItalic);
  etichettaSelezione->setFont(font20BoldItalic);

  layout->addWidget(gap(this, 5, 5));
  layout->addWidget(intestazione);
  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(gap(this, 5, 3));
  tableRow->addWidget(tabella);
  tableRow->addWidget(gap(this, 5, 3));
  layout->addLayout(tableRow);
  layout->addWidget(etichettaSelezione);
  layout->addLayout(azioniRow);
  addHint(tr("Premere Up a lungo per uscire"));
  azzeraSelzioni();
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
        tabella->setItem(r, 0, cell(" " + QString::fromStdString(e.date.toString(6))));
        tabella->setItem(r, 1, cell(" " + QString::fromStdString(e.startTime.toString(16))));
        tabella->setItem(r, 2, cell("  " + QString::fromStdString(e.circuit)));
        tabella->setItem(r, 3, cell(QStringLiteral("  %1 KB").arg(e.sizeKb)));
        tabella->setItem(r, kIndexColumn, cell(QString::asprintf("%2d", r)));
        tabella->setItem(r, 5, cell(QString::asprintf("%d", e.session)));
      }
    } else {
      const auto& giorni = fileManager->giorni();
      tabella->setRowCount(static_cast<int>(giorni.size()));
      for (int r = 0; r < tabella->rowCount(); ++r) {
        const DayEntry& d = giorni[static_cast<std::size_t>(r)];
        tabella->setItem(r, 0, cell(" " + QString::fromStdString(d.date.toString(6))));
        tabella->setItem(r, 2, cell("  " + QString::fromStdString(d.circuit)));
        tabella->setItem(r, 3, cell(QStringLiteral("  %1 KB").arg(d.sizeKb)));
        tabella->setItem(r, kIndexColumn, cell(QString::asprintf("%2d", r)));
      }
    }
  } catch (const std::runtime_error&) {
    return;
  }
  rigaSelezionata = -1;
  modoAzioni = false;
  azioneCorrente = -1;
}

void DownloadPage::azzeraSelzioni() {
  for (int i = 0; i < kActions; ++i) evidenzia(i, false);
}

void DownloadPage::evidenzia(int azione, bool acceso) {
  if (azione < 0 || azione >= kActions) return;
  PagePattern::setTextColour(azioni[azione], acceso ? Qt::yellow : Qt::white);
  azioni[azione]->setText(acceso ? azioni[azione]->text().toUpper() : azioni[azione]->text().toLower());
}

void DownloadPage::handleKeyUpShort() {
  if (confermaInAttesa != 0) {
    mostraConferma(false);
    confermaInAttesa = 0;
    return;
  }
  if (modoAzioni) {
    if (azioneCorrente <= kDownload) return;
    evidenzia(azioneCorrente, false);
    evidenzia(--azioneCorrente, true);
    return;
  }
  const int row = tabella->currentRow();
  if (tabella->rowCount() == 0 || row <= 0) return;
  tabella->setCurrentCell(row - 1, 0);
}

void DownloadPage::handleKeyDownShort() {
  if (confermaInAttesa != 0) {
    cancellaConfermata();
    return;
  }
  if (modoAzioni) {
    if (azioneCorrente >= kDeleteAll) return;
    evidenzia(azioneCorrente, false);
    evidenzia(++azioneCorrente, true);
    return;
  }
  const int row = tabella->currentRow();
  if (tabella->rowCount() == 0 || row >= tabella->rowCount() - 1) return;
  tabella->setCurrentCell(row + 1, 0);
}

void DownloadPage::handleKeyUpLong() {
  if (confermaInAttesa != 0) return;
  if (!modoAzioni) {
    azzeraSelzioni();
    controller->back();
    return;
  }
  if (tabella->rowCount() == 0) return;
  azzeraSelzioni();
  azioneCorrente = -1;
  modoAzioni = false;
  tabella->setCurrentCell(0, 0);
}

void DownloadPage::handleKeyDownLong() {
  if (confermaInAttesa != 0) return;
  if (modoAzioni)
    eseguiAzione();
  else
    seleziona();
}

void DownloadPage::seleziona() {
  if (tabella->rowCount() == 0) return;
  if (rigaSelezionata == -1) {
    rigaSelezionata = tabella->currentRow() >= 0 ? tabella->currentRow() : 0;
    tabella->setCurrentCell(rigaSelezionata, 0);
  }
  const int row = tabella->currentRow();
  if (row == rigaSelezionata) {
    azioneCorrente = kDownload;
    modoAzioni = true;
    evidenzia(kDownload, true);
  }
  rigaSelezionata = row;
  indiceSelezionato = tabella->item(row, kIndexColumn)->text().trimmed().toInt();
  const auto i = static_cast<std::size_t>(indiceSelezionato);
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

void DownloadPage::scriviSelezione(const QString& testo, bool inCorso) {
  etichettaSelezione->setText(testo);
  PagePattern::setTextColour(etichettaSelezione, inCorso ? Qt::yellow : Qt::white);
}

void DownloadPage::eseguiAzione() {
  switch (azioneCorrente) {
    case kDownload:
    case kDownloadAll: {
      if (azioneCorrente == kDownload && rigaSelezionata == -1) return;
      const QString selezione = etichettaSelezione->text();
      scriviSelezione(tr("Copia in corso... "), true);
      copiaSuChiavetta(indiceSelezionato, azioneCorrente == kDownloadAll);
      scriviSelezione(selezione, false);
      break;
    }
    case kDelete:
    case kDeleteAll:
      mostraConferma(true);
      confermaInAttesa = azioneCorrente == kDelete ? 1 : 2;
      break;
    default:
      break;
  }
}

void DownloadPage::mostraConferma(bool mostra) {
  if (mostra) {
    dialogoConferma = PagePattern::showConfirmation(
        this, dialogoConferma,
        tr("<P ALIGN=CENTER> Cancellare definitivamente?<br>DN per confermare UP per annullare</P>"));
  } else if (dialogoConferma != nullptr) {
    dialogoConferma->hide();
  }
}

void DownloadPage::cancellaConfermata() {
  mostraConferma(false);
  const QString selezione = etichettaSelezione->text();
  const bool tutto = confermaInAttesa == 2;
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
    TimeoutMessageDialog(
        tutto ? tr("<P ALIGN=CENTER>File cancellati") : tr("<P ALIGN=CENTER>File cancellato"), this,
        kCopiedMs, true);
    scriviSelezione(etichettaSelezione->text(), false);
    loadPageData();
    azzeraSelzioni();
  } catch (const std::runtime_error&) {
    TimeoutMessageDialog(
        tutto ? tr("<P ALIGN=CENTER>Si e' verificato un errore") : tr("Si e' verificato un errore"), this,
        kCopiedMs, true);
    scriviSelezione(selezione, false);
  }
  confermaInAttesa = 0;
}

void DownloadPage::copiaSuChiavetta(int indice, bool tutto) {
  if (montaChiavettaConAvviso(this) != 0) return;
  ::mkdir(PATH_USB_DATI.str().c_str(), 0775);
  auto* progresso = new QProgressDialog(this);
  fileManager->setProgressDialog(progresso);
  std::string errore;
  bool copiato = false;
  try {
    const auto i = static_cast<std::size_t>(indice);
    copiato = tutto            ? fileManager->scaricaTutto(errore)
              : mostraSessioni ? fileManager->scaricaEvento(i, errore)
                               : fileManager->scaricaGiorno(i, errore);
  } catch (const std::exception& e) {
    errore = e.what();
  }
  // The index must not keep a window that goes with this command.
  fileManager->setProgressDialog(nullptr);
  progresso->deleteLater();
  if (copiato) {
    TimeoutMessageDialog(tutto ? tr("<P ALIGN=CENTER>File copiati") : tr("<P ALIGN=CENTER>File copiato"),
                         this, kCopiedMs, true);
  } else {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non "
                            "riuscita<br>%1</P>")
                             .arg(QString::fromStdString(errore).toHtmlEscaped()),
                         this, kFailedMs, false);
  }
  smontaChiavettaConLog(true);
}
