/*
 * Lists four fixed links and opens the page behind the one under the cursor. riga holds the
 * cursor: both short keys take its new value from PageRows, and the long down key uses it as an
 * index.
 */
#include "pages/connect/MenuConnessioni.h"

#include <QVBoxLayout>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {
// Same order as the links added in the constructor: riga 2 is the GoPro row and opens kPagine[2].
// A new row needs an entry here and a higher kUltima.
constexpr int kPagine[] = {PageId::kMenuWifi, PageId::kMenuFascia, PageId::kMenuGopro, PageId::kMenuImap};
constexpr int kUltima = 3;
}  // namespace

MenuConnessioni::MenuConnessioni(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Connessioni WiFi e Bluetooth "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, 0)) {
  for (const QString& testo : {tr("Configura WiFi"), tr("Configura fascia cardiaca bluetooth"),
                               tr("Configura connessione GoPro"), tr("Configura Message System")})
    rows->addLinkRow(testo);
  layout->addStretch();
  rows->setRowCursor(riga);
}

void MenuConnessioni::handleKeyUpShort() { riga = rows->selectAbove(riga); }

void MenuConnessioni::handleKeyDownShort() { riga = rows->selectBelow(riga); }

void MenuConnessioni::handleKeyDownLong() {
  if (riga >= 0 && riga <= kUltima) controller->goToPage(kPagine[riga]);
}

void MenuConnessioni::handleKeyUpLong() { controller->back(); }
