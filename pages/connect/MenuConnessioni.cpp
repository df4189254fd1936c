#include "pages/connect/MenuConnessioni.h"

#include <QVBoxLayout>

#include "core/Edition.h"
#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {
constexpr int kPagine[] = {PageId::kMenuWifi, PageId::kMenuFascia, PageId::kMenuGopro, PageId::kMenuImap};
constexpr int kUltima = 3;
constexpr int kRigaWifi = 0;
constexpr int kRigaPosta = 3;
constexpr int kRigaFascia = 1;
}  // namespace

MenuConnessioni::MenuConnessioni(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(Edition::bluetoothOnly ? tr("Connessioni Bluetooth ") : tr("Connessioni WiFi e Bluetooth "),
           controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, 0)) {
  for (const QString& testo : {tr("Configura WiFi"), tr("Configura fascia cardiaca bluetooth"),
                               tr("Configura connessione GoPro"), tr("Configura Message System")})
    rows->addLinkRow(testo);
  // The Bluetooth-only edition has neither WiFi nor mail: the strap and the
  // camera remain, and the cursor starts on the strap.
  if constexpr (Edition::bluetoothOnly) {
    rows->hideRow(kRigaWifi);
    rows->hideRow(kRigaPosta);
    riga = kRigaFascia;
  }
  layout->addStretch();
  rows->setRowCursor(riga);
}

void MenuConnessioni::handleKeyUpShort() { riga = rows->selectAbove(riga); }

void MenuConnessioni::handleKeyDownShort() { riga = rows->selectBelow(riga); }

void MenuConnessioni::handleKeyDownLong() {
  if (riga >= 0 && riga <= kUltima && rows->isShown(riga)) controller->goToPage(kPagine[riga]);
}

void MenuConnessioni::handleKeyUpLong() { controller->back(); }
