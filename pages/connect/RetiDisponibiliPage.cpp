/*
 * Lists the WiFi networks connman knows and stores the one the rider picks. One ExternalProgram
 * runs twice per listing, and fase tells fineProgramma which run has ended: after the scan it
 * starts the services listing, after the listing it fills the table. The output passes through
 * nomiReti and pulisciStringa to become plain names, which mostraReti indents and
 * handleKeyDownLong strips of the indent again before storing.
 */
#include "pages/connect/RetiDisponibiliPage.h"

#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "platform/ExternalProgram.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kLarghezzaColonna = 750;
constexpr int kLarghezzaBarra = 50;
constexpr int kColonnaNome = 4;
// Lines longer than this are taken to end with a service identifier; see pulisciStringa.
constexpr std::size_t kRigaCorta = 25;
// Put before each name in the table. handleKeyDownLong cuts off the same number of characters, so
// both sides must go on using this constant.
const QString kRientro = QStringLiteral("    ");

}  // namespace

RetiDisponibiliPage::RetiDisponibiliPage(QWidget* parent, GuiController* controller)
    : Page(tr("Reti WiFi disponibili "), controller, parent),
      tabella(new QTableWidget(0, 1, this)),
      processo(new ExternalProgram(this)),
      limite(new QTimer(this)) {
  tabella->setObjectName("reti");
  tabella->setFont(font36Bold);
  tabella->setColumnWidth(0, kLarghezzaColonna);
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabella->verticalScrollBar()->setFixedWidth(kLarghezzaBarra);
  tabella->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella->setSelectionMode(QAbstractItemView::SingleSelection);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table must not take the keyboard focus; the selection is moved by the page's own key
  // handlers.
  tabella->setFocusPolicy(Qt::NoFocus);
  tabella->setStyleSheet(
      "QTableWidget { background-color: white; color: black; }"
      "QTableWidget::item:selected { background-color: yellow; color: black; }"
      // A style sheet on the table draws its scroll bar itself, at its own width.
      "QScrollBar:vertical { width: 50px; }");
  layout->addWidget(tabella);
  addHint(tr("Premere Up a lungo per uscire Dn a lungo per selezionare la rete"));

  processo->keepOutput();
  limite->setSingleShot(true);
  // connman that does not answer: its output so far is what there is.
  connect(limite, &QTimer::timeout, processo, &ExternalProgram::kill);
  connect(processo, &ExternalProgram::finished, this, &RetiDisponibiliPage::fineProgramma);
  // The search starts as soon as the page is built. A further loadPageData call while it runs does
  // nothing.
  loadPageData();
}

bool RetiDisponibiliPage::isRicercaInCorso() const { return fase != Fase::Ferma; }

// For example "*AO Rete Box", five blanks and "wifi_001122_managed_psk" make 40 characters. The
// last blank is at index 16, so 12 characters are taken from index 4, and trimming leaves "Rete
// Box".
std::string RetiDisponibiliPage::pulisciStringa(const std::string& s) {
  std::string riga = s;
  while (!riga.empty() && (riga.back() == '\n' || riga.back() == '\r')) riga.pop_back();
  if (riga.size() > kRigaCorta) {
    // The name runs from after the flags to the blanks before the service's
    // identifier, however long it is.
    const std::size_t ultimo = riga.find_last_of(' ');
    // Only the last blank of the line counts, so blanks inside a name survive. If there is none
    // after the flags, the rest of the line is the name. The substr calls cannot throw, as the
    // line is longer than 25 characters here.
    riga = ultimo != std::string::npos && ultimo > kColonnaNome
               ? riga.substr(kColonnaNome, ultimo - kColonnaNome)
               : riga.substr(kColonnaNome);
  }
  while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
  return riga;
}

void RetiDisponibiliPage::loadPageData() {
  // Both phases share one process and one timer, so a second start would upset the running
  // listing.
  if (isRicercaInCorso()) return;
  qDebug("creo processo");
  fase = Fase::Scansione;
  // Drops anything left from an earlier run, so it cannot mix with the new output.
  processo->takeOutput();
  processo->start(kConnmanctl, {QStringLiteral("scan"), QStringLiteral("wifi")});
  limite->start(kAttesaMassimaMs);
}

void RetiDisponibiliPage::fineProgramma() {
  // Stopped first, or the time limit of the ended program could kill the next one. Each program
  // gets its own full limit.
  limite->stop();
  if (fase == Fase::Scansione) {
    // The scan's output is thrown away; the names come from the services listing alone.
    processo->takeOutput();
    fase = Fase::Servizi;
    processo->start(kConnmanctl, {QStringLiteral("services")});
    limite->start(kAttesaMassimaMs);
    return;
  }
  qDebug("finito");
  // Back at rest, so loadPageData can start a new listing.
  fase = Fase::Ferma;
  mostraReti(processo->takeOutput());
}

QStringList RetiDisponibiliPage::nomiReti(const QByteArray& elenco) {
  QStringList nomi;
  for (QByteArray riga : elenco.split('\n')) {
    const int nul = riga.indexOf('\0');
    // The rest of the line after a NUL is dropped; a line that starts with one becomes empty and
    // is skipped.
    if (nul >= 0) riga.truncate(nul);
    if (riga.isEmpty()) continue;
    qDebug("letto=%s", riga.constData());
    const std::string nome = pulisciStringa(riga.toStdString());
    if (!nome.empty()) nomi << QString::fromUtf8(nome.data(), int(nome.size()));
  }
  return nomi;
}

void RetiDisponibiliPage::mostraReti(const QByteArray& elenco) {
  QStringList reti;
  for (const QString& nome : nomiReti(elenco)) reti << kRientro + nome;
  tabella->clearContents();
  tabella->setRowCount(reti.size());
  for (int r = 0; r < reti.size(); ++r) {
    auto* voce = new QTableWidgetItem(reti[r]);
    // Measured with the indent included and 10 pixels short of the column, so a long name gets
    // smaller letters.
    voce->setFont(PagePattern::fittingFont(font36Bold, reti[r], kLarghezzaColonna - 10));
    // The table takes ownership of the item.
    tabella->setItem(r, 0, voce);
  }
  tabella->resizeRowsToContents();
  // Gives the keys a current row to start from. With no networks nothing is selected, and DN long
  // does nothing.
  if (!reti.isEmpty()) tabella->selectRow(0);
}

void RetiDisponibiliPage::handleKeyUpShort() {
  const int r = tabella->currentRow();
  // currentRow is -1 when no cell is current, so this test covers that as well as the top row.
  if (tabella->rowCount() == 0 || r <= 0) return;
  tabella->selectRow(r - 1);
}

void RetiDisponibiliPage::handleKeyDownShort() {
  const int r = tabella->currentRow();
  if (tabella->rowCount() == 0 || r >= tabella->rowCount() - 1) return;
  tabella->selectRow(r + 1);
}

void RetiDisponibiliPage::handleKeyUpLong() { controller->back(); }

void RetiDisponibiliPage::handleKeyDownLong() {
  if (tabella->rowCount() == 0 || tabella->currentRow() < 0) return;
  const QString riga = tabella->item(tabella->currentRow(), 0)->text();
  qDebug("DEBUG: riga=%s", qUtf8Printable(riga));
  // The indent belongs to the display only: "    Rete Box" is stored as "Rete Box". The dialog
  // below escapes the name because its text is HTML.
  const QString nome = riga.mid(kRientro.size());
  // Stays false both when save reports failure and when an exception is thrown, so either way the
  // rider sees the failure notice.
  bool salvata = false;
  try {
    acquisitionSettings.setNomeRete(nome.toStdString());
    salvata = acquisitionSettings.save();
  } catch (const std::exception& e) {
    qDebug("RetiDisponibiliPage: rete non salvata: %s", e.what());
  }
  // The network is told as chosen once it is stored.
  if (salvata)
    TimeoutMessageDialog(tr("<P ALIGN=CENTER> Rete:  ") + nome.toHtmlEscaped() + tr("  selezionata</P>"),
                         this, kAvvisoMs, false);
  else
    SetupNotices::salvataggioFallito(this);
  controller->back();
}
