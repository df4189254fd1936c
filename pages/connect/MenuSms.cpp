/*
 * Shows the message box's state in five rows and lets the rider change the last one, the display
 * time. A line from the box goes through estraiInformazioni into the fields, and aggiornaMenu
 * copies the fields to the rows. The display time takes another path: loadPageData reads its index
 * from the options, the short keys change the page's copy, and savePageData writes it back when UP
 * long leaves the page.
 */
#include "pages/connect/MenuSms.h"

#include <QDebug>
#include <QVBoxLayout>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/OpzioniSettings.h"
#include "core/StringConversions.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

// The values are row indexes, so their order must match the order of the captions added in the
// constructor.
enum Riga { kRigaGsm, kRigaNumero, kRigaConferma, kRigaTensione, kRigaTempo };
// Highest index testoTempo has a text for; handleKeyUpShort stops here.
constexpr int kMassimoIndice = 8;
constexpr int kGapAbove = 30;
constexpr int kGapBelow = 60;
// In 28 px letters the longest caption and "NON ATTIVA" share a row.
constexpr int kLarghezzaDidascalia = 440;
constexpr int kLarghezzaValore = 300;

bool si(const std::string& campo) { return campo == "S" || campo == "s"; }

}  // namespace

MenuSms::MenuSms(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Configurazione Messaggi Box  "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font28Bold, kGapAbove, kGapBelow)) {
  // QT_TR_NOOP only marks the captions for translation; the lookup happens in tr(didascalia) as
  // each row is added.
  for (const char* didascalia :
       {QT_TR_NOOP("Connessione GSM:"), QT_TR_NOOP("Numero abilitato:"), QT_TR_NOOP("Invio conferma SMS:"),
        QT_TR_NOOP("Tensione minima stand-by:"), QT_TR_NOOP("Chiusura messaggio dopo:")}) {
    const int riga = rows->addValueRow(tr(didascalia), "---");
    PagePattern::setRowWidths(*rows, riga, kLarghezzaDidascalia, kLarghezzaValore);
  }
  // The rows take the room they need; what is left stays below them.
  layout->addStretch();
  // The only row to edit keeps the cursor.
  rows->setRowCursor(kRigaTempo);
}

// Indexes 1 to 6 pick from the table shifted by one, so 3 gives kSecondi[2], "30s". An index
// outside 0 to 8 gives an empty string.
QString MenuSms::testoTempo(int indice) {
  static const char* const kSecondi[] = {"10s", "20s", "30s", "60s", "90s", "120s"};
  if (indice == 0) return tr("Tasti");
  if (indice >= 1 && indice <= 6) return kSecondi[indice - 1];
  if (indice == 7) return tr("X2");
  if (indice == 8) return tr("0s (OFF)");
  return QString();
}

void MenuSms::aggiornaMenu() {
  rows->setValue(kRigaGsm, connessioneGsm ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kRigaNumero, QString::fromStdString(numeroAbilitato));
  rows->setValue(kRigaConferma, conferma ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kRigaTensione, QString::asprintf("%2.1f", double(tensioneMinima)));
  rows->setValue(kRigaTempo, testoTempo(indiceTempo));
}

// For example "$INFOSMS,123,S,N,11.8" sets the number to 123, the confirmation on, the GSM
// connection off and the voltage to 11.8.
void MenuSms::estraiInformazioni(std::string info) {
  while (!info.empty() && (info.back() == '\r' || info.back() == '\n')) info.pop_back();
  std::vector<std::string> campi;
  std::istringstream in(info);
  // The size is tested before reading, so whatever follows a fifth comma is ignored.
  for (std::string campo; campi.size() < 5 && std::getline(in, campo, ',');) campi.push_back(campo);
  // An empty field counts as missing. Parsing stops at the first missing one, so later fields are
  // not read even when they hold text.
  const auto presente = [&campi](std::size_t i) { return campi.size() > i && !campi[i].empty(); };
  if (!presente(0) || (campi[0] != "$INFOSMS" && campi[0] != "$infosms")) return;
  if (!presente(1)) return;
  numeroAbilitato = campi[1];
  if (!presente(2)) return;
  conferma = si(campi[2]);
  if (!presente(3)) return;
  connessioneGsm = si(campi[3]);
  if (!presente(4)) return;
  try {
    tensioneMinima = stringToFloat(campi[4]);
  } catch (const std::exception& e) {
    // The fields before stay taken and are shown with the voltage as it was.
    qWarning("MenuSms: tensione non valida in $INFOSMS: %s", e.what());
  }
  aggiornaMenu();
}

void MenuSms::loadPageData() {
  indiceTempo = static_cast<int>(opzioniSettings.getTempoSms());
  aggiornaMenu();
}

void MenuSms::savePageData() {
  opzioniSettings.setTempoSms(static_cast<unsigned>(indiceTempo));
  opzioniSettings.save();
}

void MenuSms::handleKeyUpShort() {
  if (!modifica) return;
  // The index stops at the end of the range instead of wrapping round.
  if (indiceTempo < kMassimoIndice) ++indiceTempo;
  aggiornaMenu();
}

void MenuSms::handleKeyDownShort() {
  if (!modifica) return;
  if (indiceTempo > 0) --indiceTempo;
  aggiornaMenu();
}

void MenuSms::handleKeyDownLong() {
  if (modifica) return;
  modifica = true;
  rows->setEditing(kRigaTempo, true);
}

void MenuSms::handleKeyUpLong() {
  // UP long while editing only closes the edit and keeps the new index on the page; a second UP
  // long stores it and leaves.
  if (modifica) {
    modifica = false;
    rows->setEditing(kRigaTempo, false);
    return;
  }
  savePageData();
  controller->back();
}
