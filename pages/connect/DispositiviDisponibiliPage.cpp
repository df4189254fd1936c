/*
 * Lists the devices reported by a scan and stores the text of the chosen row as the strap
 * identifier. loadPageData empties the table, connects the two scan signals and emits
 * avviaScansione; aggiungiDeviceLE then adds rows as devices arrive, and fineScansione marks the
 * stored strap and picks a starting row. The row text is also the data: the address is cut out of
 * it by position whenever rows are compared, so generaIdentificativoDevice and getMacAddress must
 * agree on its layout. savePageData ends the page's interest in the scan.
 */
#include "pages/connect/DispositiviDisponibiliPage.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QBrush>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/StrapClientAccess.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kLarghezzaColonna = 750;
constexpr int kLarghezzaBarra = 50;
constexpr int kAvvisoSceltaMs = 2000;

QFrame* spazio(QWidget* pagina, int larghezza, int altezza) {
  auto* frame = new QFrame(pagina);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(larghezza, altezza);
  return frame;
}

}  // namespace

DispositiviDisponibiliPage::DispositiviDisponibiliPage(QWidget* parent, GuiController* controller,
                                                       CockpitAccess* cockpit)
    : Page(tr("Dispositivi Bluetooth disponibili "), controller, parent), cockpit(cockpit) {
  tabella = new QTableWidget(this);
  tabella->setColumnCount(1);
  tabella->setColumnWidth(0, kLarghezzaColonna);
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabella->verticalScrollBar()->setFixedWidth(kLarghezzaBarra);
  tabella->setStyleSheet("background: rgb(255,255,255);color:rgb(0,0,0);");
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella->setSelectionMode(QAbstractItemView::SingleSelection);
  QPalette palette = tabella->palette();
  palette.setColor(QPalette::Highlight, Qt::yellow);
  palette.setColor(QPalette::HighlightedText, Qt::black);
  tabella->setPalette(palette);
  tabella->setFont(font22Bold);
  tabella->setFocusPolicy(Qt::NoFocus);

  layout->addWidget(spazio(this, 5, 5));
  auto* riga = new QHBoxLayout;
  riga->addWidget(spazio(this, 5, 3));
  riga->addWidget(tabella);
  riga->addWidget(spazio(this, 5, 3));
  layout->addLayout(riga);
  addHint(tr("Premere Up a lungo per uscire Dn a lungo per selezionare la rete"));

  // Shown without blocking, so rows can be added while it is up; fineScansione or savePageData
  // hides it.
  avvisoScansione = new QDialog(this, Qt::CustomizeWindowHint);
  avvisoScansione->setFont(font26Bold);
  avvisoScansione->setPalette(paletteHighlightBlack);
  auto* testo = new QVBoxLayout(avvisoScansione);
  testo->addWidget(
      new QLabel(tr("<P ALIGN=CENTER> Scansione in corso <br>l'operazione durera 20s</P>"), avvisoScansione));
}

// The leading blank matters: it puts the 17 characters of the address at positions 1 to 17, where
// getMacAddress looks for them.
QString DispositiviDisponibiliPage::generaIdentificativoDevice(const QBluetoothDeviceInfo& device) {
  const QString base = QStringLiteral(" %1 %2").arg(device.address().toString(), device.name());
  const bool battito = device.serviceUuids().contains(QBluetoothUuid(QBluetoothUuid::HeartRate));
  return battito ? base + QStringLiteral("  HEART RATE") : base;
}

// Expects a whole row text. A bare 17-character address would lose its first character here, so a
// result must not be passed through again.
std::string DispositiviDisponibiliPage::getMacAddress(const std::string& s) {
  return s.size() > 16 ? s.substr(1, 17) : s;
}

// The mac argument is an address already cut out by getMacAddress, and only the row's text is cut
// here. The row matches when mac begins with that address. The single blank that stands for no
// selection therefore matches no row that begins with a full address.
bool DispositiviDisponibiliPage::corrisponde(int riga, const std::string& mac) const {
  const QTableWidgetItem* item = tabella->item(riga, 0);
  return item != nullptr && mac.rfind(getMacAddress(item->text().toStdString()), 0) == 0;
}

void DispositiviDisponibiliPage::coloraVerde(int riga) {
  tabella->item(riga, 0)->setData(Qt::ForegroundRole, QBrush(Qt::green));
}

void DispositiviDisponibiliPage::loadPageData() {
  cockpit->abilitaBluetooth(false);
  // Read again at each load, so a strap stored since the last visit is the one marked.
  nomeMemorizzato = acquisitionSettings.getNomeBt();
  qDebug("DispositiviDisponibili:Inizio scansione BLE");
  avvisoScansione->show();
  tabella->clearContents();
  tabella->setRowCount(0);
  rigaMemorizzata = -1;
  StrapClientAccess* fascia = cockpit->getFascia();
  if (fascia == nullptr) return;
  // Drops connections left from an earlier load, otherwise each device would be added twice and
  // the end handled twice.
  scollegaScansione();
  trovato = connect(fascia, &StrapClientAccess::deviceDiscovered, this,
                    &DispositiviDisponibiliPage::aggiungiDeviceLE);
  finito = connect(fascia, &StrapClientAccess::finished, this, &DispositiviDisponibiliPage::fineScansione);
  // This connection is never dropped, so it is made once: a second one would make a single
  // avviaScansione start two searches.
  if (!scansioneCollegata) {
    connect(this, &DispositiviDisponibiliPage::avviaScansione, fascia, &StrapClientAccess::deviceSearch);
    scansioneCollegata = true;
  }
  emit avviaScansione();
}

void DispositiviDisponibiliPage::aggiungiDeviceLE(QBluetoothDeviceInfo device) {
  // Devices with classic Bluetooth only are left out, while those that support both kinds pass.
  if (!(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
  const QString identificativo = generaIdentificativoDevice(device);
  const std::string memorizzato = getMacAddress(nomeMemorizzato);
  const int righe = tabella->rowCount();
  // A crowded paddock must not grow the list without end; the stored strap
  // still gets its row.
  const bool eMemorizzata = memorizzato.rfind(getMacAddress(identificativo.toStdString()), 0) == 0;
  if (righe >= kRigheMassime && !eMemorizzata) return;
  tabella->setRowCount(righe + 1);
  tabella->setItem(righe, 0, new QTableWidgetItem(identificativo));
  // The first row of the stored strap is green; a later one changes nothing.
  if (rigaMemorizzata >= 0 || !eMemorizzata) return;
  rigaMemorizzata = righe;
  coloraVerde(righe);
  qDebug("trovato dispositivo:%s", qPrintable(device.name()));
}

// Harmless when nothing is connected: disconnecting an empty or already dropped connection does
// nothing. That lets the load, the end of the scan and the exit all call it.
void DispositiviDisponibiliPage::scollegaScansione() {
  disconnect(trovato);
  disconnect(finito);
}

void DispositiviDisponibiliPage::fineScansione() {
  // Comes first so that a device reported after the end can no longer add a row.
  scollegaScansione();
  avvisoScansione->hide();
  const std::string memorizzato = getMacAddress(nomeMemorizzato);
  bool trovata = false;
  for (int r = 0; r < tabella->rowCount(); ++r) {
    if (!corrisponde(r, memorizzato)) continue;
    // Colours every match, including repeated reports of the stored strap that aggiungiDeviceLE
    // left uncoloured.
    coloraVerde(r);
    trovata = true;
  }
  // A stored text of 4 characters or fewer, such as the initial blank, counts as no strap.
  // Otherwise the strap gets a red row with its full stored text, so it can still be chosen: after
  // a scan with 3 rows it becomes row 3.
  if (!trovata && memorizzato.size() > 4) {
    const int riga = tabella->rowCount();
    tabella->setRowCount(riga + 1);
    auto* item = new QTableWidgetItem(QString::fromStdString(nomeMemorizzato));
    item->setData(Qt::ForegroundRole, QBrush(Qt::red));
    tabella->setItem(riga, 0, item);
  }
  // Goes back to the row the rider moved to during the scan, found by address; the first match is
  // taken if a device has several rows.
  for (int r = 0; r < tabella->rowCount(); ++r) {
    if (!corrisponde(r, macSelezionato)) continue;
    tabella->selectRow(r);
    break;
  }
  // With no such row the first one is selected, so that a long DN works at once.
  if (tabella->selectedItems().isEmpty() && tabella->rowCount() > 0) tabella->setCurrentCell(0, 0);
}

void DispositiviDisponibiliPage::handleKeyUpShort() {
  const int riga = tabella->currentRow();
  if (tabella->rowCount() == 0 || riga <= 0) return;
  tabella->setCurrentCell(riga - 1, 0);
  // The address is remembered rather than the row number, for fineScansione to look up.
  macSelezionato = getMacAddress(tabella->item(riga - 1, 0)->text().toStdString());
}

void DispositiviDisponibiliPage::handleKeyDownShort() {
  const int riga = tabella->currentRow();
  if (tabella->rowCount() == 0 || riga >= tabella->rowCount() - 1) return;
  // With no current row DN starts at row 0.
  const int prossima = riga < 0 ? 0 : riga + 1;
  tabella->setCurrentCell(prossima, 0);
  macSelezionato = getMacAddress(tabella->item(prossima, 0)->text().toStdString());
}

void DispositiviDisponibiliPage::handleKeyDownLong() {
  if (tabella->rowCount() == 0 || tabella->selectedItems().isEmpty() || tabella->currentRow() < 0) return;
  scegliRiga();
}

void DispositiviDisponibiliPage::scegliRiga() {
  const QString testo = tabella->item(tabella->currentRow(), 0)->text();
  // The whole row text is stored, leading blank included, because getMacAddress needs that layout
  // when the page reads it back.
  acquisitionSettings.setNomeBt(testo.toStdString());
  // The strap is told as chosen once it is stored. The name is the
  // device's own: shown as text, never as markup.
  if (acquisitionSettings.save())
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER> Dispositivo:  ") + testo.toHtmlEscaped() + tr("  selezionato</P>"), this,
        kAvvisoSceltaMs, false);
  else
    SetupNotices::salvataggioFallito(this);
  // Runs whether or not the save succeeded; the page is left in both cases.
  savePageData();
  controller->back();
}

void DispositiviDisponibiliPage::handleKeyUpLong() {
  savePageData();
  controller->back();
}

// Writes no settings, since scegliRiga has already done that. It stops listening to the scan,
// forgets the remembered row and hides the notice, which may still be up if the rider leaves
// during a scan.
void DispositiviDisponibiliPage::savePageData() {
  PagePattern::ensureBlankCursor();
  scollegaScansione();
  macSelezionato = " ";
  avvisoScansione->hide();
}
