#include "pages/video/DownloadVideoPage.h"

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
#include <exception>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "ui/VideoIndexAccess.h"

namespace {

constexpr int kColonne = 4;
constexpr int kColonnaPosizione = 3;
constexpr int kLarghezze[kColonne] = {300, 200, 240, 0};
constexpr int kBarraScorrimento = 50;
constexpr int kEsitoMs = 1500;
constexpr int kFallitaMs = 4000;
const char* const kTestiAzioni[] = {"download", "cancella", "download tutto   ", "cancella tutto"};
enum Azione { kDownload, kCancella, kDownloadTutto, kCancellaTutto };

QFrame* spazio(QWidget* pagina, int larghezza, int altezza) {
  auto* cornice = new QFrame(pagina);
  cornice->setFrameShape(QFrame::NoFrame);
  cornice->setFixedSize(larghezza, altezza);
  return cornice;
}

QTableWidgetItem* cella(const QString& testo) {
  auto* voce = new QTableWidgetItem(testo);
  voce->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return voce;
}

// While it lives the page takes no key: a copy or a deletion runs.
class Occupato {
 public:
  explicit Occupato(bool& flag) : flag_(flag) { flag_ = true; }
  ~Occupato() { flag_ = false; }
  Occupato(const Occupato&) = delete;
  Occupato& operator=(const Occupato&) = delete;

 private:
  bool& flag_;
};

}  // namespace

DownloadVideoPage::DownloadVideoPage(QWidget* parent, GuiController* controller, VideoIndexAccess* video,
                                     CockpitAccess* cockpit)
    : Page(tr("Download Video "), controller, parent), video(video), cockpit(cockpit) {
  tabella = new QTableWidget(this);
  tabella->setColumnCount(kColonne);
  for (int c = 0; c < kColonne; ++c) tabella->setColumnWidth(c, kLarghezze[c]);
  tabella->setHorizontalHeaderLabels({tr("Data"), tr("Circuito"), tr("Dimensione")});
  tabella->horizontalHeader()->setFont(font20BoldItalic);
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabella->verticalScrollBar()->setFixedWidth(kBarraScorrimento);
  tabella->setStyleSheet("background: rgb(255,255,255);color:rgb(0,0,0);");
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  QPalette tavolozza = tabella->palette();
  tavolozza.setColor(QPalette::Highlight, Qt::yellow);
  tavolozza.setColor(QPalette::HighlightedText, Qt::black);
  tabella->setPalette(tavolozza);
  tabella->setFont(font22Bold);
  tabella->setFocusPolicy(Qt::NoFocus);

  auto* intestazione = new QLabel(
      QStringLiteral("  Data                                    Circuito                 Dimensione"), this);
  intestazione->setFont(font20BoldItalic);
  etichettaSelezione = new QLabel(tr("File Selezionato: "), this);
  etichettaSelezione->setFont(font20BoldItalic);
  // A file name is shown as it is, never read as markup.
  etichettaSelezione->setTextFormat(Qt::PlainText);
  auto* rigaAzioni = new QHBoxLayout;
  for (int i = 0; i < kAzioni; ++i) {
    azioni[i] = new QLabel(tr(kTestiAzioni[i]), this);
    azioni[i]->setFont(font20BoldItalic);
    rigaAzioni->addWidget(azioni[i]);
  }
  auto* contenitoreAzioni = new QWidget(this);
  contenitoreAzioni->setLayout(rigaAzioni);

  layout->addWidget(spazio(this, 5, 5));
  layout->addWidget(intestazione);
  auto* rigaTabella = new QHBoxLayout;
  rigaTabella->addWidget(spazio(this, 5, 3));
  rigaTabella->addWidget(tabella);
  rigaTabella->addWidget(spazio(this, 5, 3));
  layout->addLayout(rigaTabella);
  layout->addWidget(etichettaSelezione);
  layout->addWidget(contenitoreAzioni);
  addHint(tr("Premere Up a lungo per uscire"));
  azzeraSelzioni();
  loadPageData();
}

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
    tabella->setItem(r, kColonnaPosizione, cella(QString::asprintf("%2d", r)));
  }
  rigaSelezionata = -1;
  azioneCorrente = -1;
  modoAzioni = false;
  // The date and time text sorts as time does: the newest first.
  tabella->sortItems(0, Qt::DescendingOrder);
}

void DownloadVideoPage::azzeraSelzioni() {
  for (int i = 0; i < kAzioni; ++i) evidenzia(i, false);
}

void DownloadVideoPage::evidenzia(int azione, bool acceso) {
  if (azione < 0 || azione >= kAzioni) return;
  PagePattern::setTextColour(azioni[azione], acceso ? Qt::yellow : Qt::white);
  azioni[azione]->setText(acceso ? azioni[azione]->text().toUpper() : azioni[azione]->text().toLower());
}

void DownloadVideoPage::handleKeyUpShort() {
  if (occupato) return;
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
  const int riga = tabella->currentRow();
  if (tabella->rowCount() == 0 || riga <= 0) return;
  tabella->setCurrentCell(riga - 1, 0);
}

void DownloadVideoPage::handleKeyDownShort() {
  if (occupato) return;
  if (confermaInAttesa != 0) {
    cancellaConfermata();
    return;
  }
  if (modoAzioni) {
    if (azioneCorrente >= kCancellaTutto) return;
    evidenzia(azioneCorrente, false);
    evidenzia(++azioneCorrente, true);
    return;
  }
  const int riga = tabella->currentRow();
  if (tabella->rowCount() == 0 || riga >= tabella->rowCount() - 1) return;
  tabella->setCurrentCell(riga + 1, 0);
}

void DownloadVideoPage::handleKeyUpLong() {
  if (occupato || confermaInAttesa != 0) return;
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

void DownloadVideoPage::handleKeyDownLong() {
  if (occupato || confermaInAttesa != 0) return;
  if (modoAzioni)
    eseguiAzione();
  else
    seleziona();
}

void DownloadVideoPage::seleziona() {
  if (tabella->rowCount() == 0) return;
  if (rigaSelezionata == -1) {
    rigaSelezionata = tabella->currentRow() >= 0 ? tabella->currentRow() : 0;
    tabella->setCurrentCell(rigaSelezionata, 0);
  }
  const int riga = tabella->currentRow();
  if (riga == rigaSelezionata) {
    azioneCorrente = kDownload;
    modoAzioni = true;
    evidenzia(kDownload, true);
  }
  rigaSelezionata = riga;
  voceSelezionata = tabella->item(riga, kColonnaPosizione)->text().trimmed().toInt();
  const std::vector<VideoEntry> lista = video->getLista();
  const auto i = static_cast<std::size_t>(voceSelezionata);
  if (i < lista.size())
    etichettaSelezione->setText(
        tr("File Selezionato: %1").arg(QString::fromStdString(video->nomeFile(lista[i]))));
}

void DownloadVideoPage::scriviSelezione(const QString& testo, bool inCorso) {
  etichettaSelezione->setText(testo);
  PagePattern::setTextColour(etichettaSelezione, inCorso ? Qt::yellow : Qt::white);
}

void DownloadVideoPage::eseguiAzione() {
  switch (azioneCorrente) {
    case kDownload:
    case kDownloadTutto: {
      if (azioneCorrente == kDownload && rigaSelezionata == -1) return;
      const QString selezione = etichettaSelezione->text();
      scriviSelezione(tr("Copia ancora in corso, attendere... "), true);
      copiaSuChiavetta(voceSelezionata, azioneCorrente == kDownloadTutto);
      scriviSelezione(selezione, false);
      break;
    }
    case kCancella:
    case kCancellaTutto:
      mostraConferma(true);
      confermaInAttesa = azioneCorrente == kCancella ? 1 : 2;
      break;
    default:
      break;
  }
}

void DownloadVideoPage::mostraConferma(bool mostra) {
  if (mostra) {
    dialogoConferma = PagePattern::showConfirmation(
        this, dialogoConferma,
        tr("<P ALIGN=CENTER> Cancellare definitivamente?<br>DN per confermare UP per annullare</P>"));
  } else if (dialogoConferma != nullptr) {
    dialogoConferma->hide();
  }
}

void DownloadVideoPage::cancellaConfermata() {
  mostraConferma(false);
  const bool tutto = confermaInAttesa == 2;
  if (tutto || rigaSelezionata != -1) {
    const Occupato occupa(occupato);
    const QString selezione = etichettaSelezione->text();
    scriviSelezione(tr("Cancellazione in corso... "), true);
    bool cancellato = false;
    try {
      cancellato =
          tutto ? video->cancellaTutti() : video->cancella(static_cast<std::size_t>(voceSelezionata));
    } catch (const std::exception&) {
      cancellato = false;
    }
    if (cancellato) {
      TimeoutMessageDialog(
          tutto ? tr("<P ALIGN=CENTER>File cancellati") : tr("<P ALIGN=CENTER>File cancellato"), this,
          kEsitoMs, true);
      scriviSelezione(tr("File Selezionato: "), false);
      loadPageData();
      azzeraSelzioni();
    } else {
      TimeoutMessageDialog(
          tutto ? tr("<P ALIGN=CENTER>Si e' verificato un errore") : tr("Si e' verificato un errore"), this,
          kEsitoMs, true);
      scriviSelezione(selezione, false);
    }
  }
  evidenzia(kCancellaTutto, false);
  confermaInAttesa = 0;
}

void DownloadVideoPage::copiaSuChiavetta(int posizione, bool tutto) {
  const Occupato occupa(occupato);
  if (montaChiavettaConAvviso(this) != 0) return;
  ::mkdir(PATH_USB_VIDEO.str().c_str(), 0775);
  auto* progresso = new QProgressDialog(this);
  video->setProgressDialog(progresso);
  std::string errore;
  EsitoCopiaVideo esito = EsitoCopiaVideo::kFallito;
  try {
    esito = tutto ? video->scaricaTutto(errore)
                  : video->scaricaVideo(static_cast<std::size_t>(posizione), errore);
  } catch (const std::exception& e) {
    errore = e.what();
  }
  // The index must not keep a window that goes with this copy.
  video->setProgressDialog(nullptr);
  progresso->deleteLater();
  switch (esito) {
    case EsitoCopiaVideo::kCopiato:
      TimeoutMessageDialog(tutto ? tr("<P ALIGN=CENTER>File copiati") : tr("<P ALIGN=CENTER>File copiato"),
                           this, kEsitoMs, true);
      break;
    case EsitoCopiaVideo::kSpazioInsufficiente:
      TimeoutMessageDialog(tr("<P ALIGN=CENTER>Spazio su chiavetta insufficiente"), this, kEsitoMs, true);
      break;
    case EsitoCopiaVideo::kFallito:
      TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non "
                              "riuscita<br>%1</P>")
                               .arg(QString::fromStdString(errore).toHtmlEscaped()),
                           this, kFallitaMs, false);
      break;
  }
  smontaChiavettaConLog(true);
}
