/*
 * Turns four key presses into row moves, a selection and one of four actions, and leaves copying,
 * deleting and the wording of the selection to the derived page. The state is shared by the
 * handlers: occupato blocks every key, then confermaInAttesa, then modoAzioni decide what a key
 * means, so the handlers test them in that order. A long DN goes through seleziona, which fixes
 * rigaSelezionata and indiceSelezionato, and later through eseguiAzione, which uses them. The
 * derived page fills the table and calls azzeraStato after each refill, because the stored row
 * number refers to the old rows.
 */
#include "pages/DownloadListPage.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kScrollBarWidth = 50;
// A failed copy stays readable longer than the 1500 ms of the other outcomes, since it carries an
// error text.
constexpr int kFallitaMs = 4000;

QFrame* gap(QWidget* page, int width, int height) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(width, height);
  return frame;
}

}  // namespace

DownloadListPage::DownloadListPage(const QString& titleText, GuiController* controller, QWidget* parent,
                                   int colonne, int colonnaIndice, const char* const (&testiAzioni)[kAzioni],
                                   bool actionsInBox)
    : Page(titleText, controller, parent), colonnaIndice(colonnaIndice) {
  tabella = new QTableWidget(this);
  tabella->setColumnCount(colonne);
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
  // The table takes no keyboard focus: the current row is moved by the key handlers through
  // setCurrentCell.
  tabella->setFocusPolicy(Qt::NoFocus);

  intestazione = new QLabel(this);
  intestazione->setFont(font20BoldItalic);
  etichettaSelezione = new QLabel(tr("File Selezionato: "), this);
  etichettaSelezione->setFont(font20BoldItalic);
  auto* rigaAzioni = new QHBoxLayout;
  // The labels are indexed by Azione, so testiAzioni must list its texts in the order of that
  // enum: 0 download, 1 cancella, 2 download tutto, 3 cancella tutto.
  for (int i = 0; i < kAzioni; ++i) {
    azioni[i] = new QLabel(tr(testiAzioni[i]), this);
    azioni[i]->setFont(font20BoldItalic);
    rigaAzioni->addWidget(azioni[i]);
  }
  QWidget* riquadroAzioni = nullptr;
  if (actionsInBox) {
    riquadroAzioni = new QWidget(this);
    riquadroAzioni->setLayout(rigaAzioni);
  }

  layout->addWidget(gap(this, 5, 5));
  layout->addWidget(intestazione);
  auto* rigaTabella = new QHBoxLayout;
  rigaTabella->addWidget(gap(this, 5, 3));
  rigaTabella->addWidget(tabella);
  rigaTabella->addWidget(gap(this, 5, 3));
  layout->addLayout(rigaTabella);
  layout->addWidget(etichettaSelezione);
  if (riquadroAzioni != nullptr)
    layout->addWidget(riquadroAzioni);
  else
    layout->addLayout(rigaAzioni);
  addHint(tr("Premere Up a lungo per uscire"));
  // Needs the four labels to exist: it gives them their resting look, lower case and white.
  azzeraSelzioni();
}

QTableWidgetItem* DownloadListPage::cella(const QString& testo) {
  auto* voce = new QTableWidgetItem(testo);
  voce->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return voce;
}

void DownloadListPage::avvisaCopiato(bool tutto) {
  TimeoutMessageDialog(tutto ? tr("<P ALIGN=CENTER>File copiati") : tr("<P ALIGN=CENTER>File copiato"), this,
                       kEsitoMs, true);
}

// The error text is escaped because the notice is rich text: a "<" in it would otherwise be read
// as markup.
void DownloadListPage::avvisaCopiaFallita(const std::string& errore) {
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Copia non "
                          "riuscita<br>%1</P>")
                           .arg(QString::fromStdString(errore).toHtmlEscaped()),
                       this, kFallitaMs, false);
}

void DownloadListPage::avvisaCancellato(bool tutto) {
  TimeoutMessageDialog(tutto ? tr("<P ALIGN=CENTER>File cancellati") : tr("<P ALIGN=CENTER>File cancellato"),
                       this, kEsitoMs, true);
}

void DownloadListPage::avvisaCancellazioneFallita(bool tutto) {
  TimeoutMessageDialog(
      tutto ? tr("<P ALIGN=CENTER>Si e' verificato un errore") : tr("Si e' verificato un errore"), this,
      kEsitoMs, true);
}

// Resets only the state variables. A label that is still highlighted stays so until azzeraSelzioni
// is called.
void DownloadListPage::azzeraStato() {
  rigaSelezionata = -1;
  azioneCorrente = -1;
  modoAzioni = false;
}

void DownloadListPage::azzeraSelzioni() {
  for (int i = 0; i < kAzioni; ++i) evidenzia(i, false);
}

// Highlighting changes both the colour and the case of the text, so switching off rewrites the
// label in lower case whatever case it was given. An index outside 0 to 3, such as the -1 of
// azioneCorrente when no action is open, is ignored.
void DownloadListPage::evidenzia(int azione, bool acceso) {
  if (azione < 0 || azione >= kAzioni) return;
  PagePattern::setTextColour(azioni[azione], acceso ? Qt::yellow : Qt::white);
  azioni[azione]->setText(acceso ? azioni[azione]->text().toUpper() : azioni[azione]->text().toLower());
}

void DownloadListPage::handleKeyUpShort() {
  if (occupato) return;
  if (confermaInAttesa != 0) {
    mostraConferma(false);
    confermaInAttesa = 0;
    return;
  }
  if (modoAzioni) {
    // The action row does not wrap around: UP on the first action stays there, as DN does on the
    // last.
    if (azioneCorrente <= kDownload) return;
    evidenzia(azioneCorrente, false);
    evidenzia(--azioneCorrente, true);
    return;
  }
  const int riga = tabella->currentRow();
  if (tabella->rowCount() == 0 || riga <= 0) return;
  tabella->setCurrentCell(riga - 1, 0);
}

void DownloadListPage::handleKeyDownShort() {
  if (occupato) return;
  // DN leaves confermaInAttesa and the dialog untouched. The override of cancellaConfermata has to
  // clear both, otherwise the next short key would answer the same question again.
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
  // With no current row riga is -1, which passes this test when there are rows, so the first DN
  // goes to row 0.
  if (tabella->rowCount() == 0 || riga >= tabella->rowCount() - 1) return;
  tabella->setCurrentCell(riga + 1, 0);
}

void DownloadListPage::handleKeyUpLong() {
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
  // The cursor returns to the top but rigaSelezionata keeps the old choice, which is what
  // seleziona compares with next.
  tabella->setCurrentCell(0, 0);
}

void DownloadListPage::handleKeyDownLong() {
  if (occupato || confermaInAttesa != 0) return;
  if (modoAzioni)
    eseguiAzione();
  else
    seleziona();
}

// Actions open when the current row is already the selected one. The first time, rigaSelezionata
// is -1 and is set to the current row, so the test below succeeds at once. Later, with row 2
// selected and the cursor on row 4, one long DN only moves the selection to 4 and a second one
// opens the actions.
void DownloadListPage::seleziona() {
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
  // The cell in this column must exist in every row and hold a number: toInt gives 0 for other
  // text, which would point at the first entry of the page's list.
  indiceSelezionato = tabella->item(riga, colonnaIndice)->text().trimmed().toInt();
  mostraSelezione(indiceSelezionato);
}

void DownloadListPage::scriviSelezione(const QString& testo, bool inCorso) {
  etichettaSelezione->setText(testo);
  PagePattern::setTextColour(etichettaSelezione, inCorso ? Qt::yellow : Qt::white);
}

void DownloadListPage::eseguiAzione() {
  switch (azioneCorrente) {
    case kDownload:
    case kDownloadTutto: {
      if (azioneCorrente == kDownload && rigaSelezionata == -1) return;
      // The text is kept because the copy message takes its place, and it comes back as soon as
      // copiaSuChiavetta returns.
      const QString selezione = etichettaSelezione->text();
      scriviSelezione(testoCopia(), true);
      copiaSuChiavetta(indiceSelezionato, azioneCorrente == kDownloadTutto);
      scriviSelezione(selezione, false);
      break;
    }
    case kCancella:
    case kCancellaTutto:
      mostraConferma(true);
      // From here the short keys answer the question and the long keys are ignored.
      confermaInAttesa = azioneCorrente == kCancella ? 1 : 2;
      break;
    default:
      break;
  }
}

void DownloadListPage::mostraConferma(bool mostra) {
  if (mostra) {
    // The dialog is handed back in and the result stored, and cancelling only hides it, so the
    // same pointer serves the next question.
    dialogoConferma = PagePattern::showConfirmation(
        this, dialogoConferma,
        tr("<P ALIGN=CENTER> Cancellare definitivamente?<br>DN per confermare UP per annullare</P>"));
  } else if (dialogoConferma != nullptr) {
    dialogoConferma->hide();
  }
}
