/*
 * Runs the program update when aggiorna is called: SoftwareStaging does the staging, a notice
 * tells the outcome, then the key is unmounted and the controller goes back. The page's key
 * handlers do nothing, so its own way out is through aggiorna.
 */
#include "pages/menus/SoftwarePage.h"

#include <string>

#include "acquisition/SoftwareStaging.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"

namespace {
constexpr int kDoneMs = 3000;
constexpr int kFailedMs = 4000;
}  // namespace

SoftwarePage::SoftwarePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  PagePattern::setBackground(this, ":gui/res/software.png");
}

bool SoftwarePage::copyFile(const char* SRC, const char* DEST) {
  std::string motivo;
  return SoftwareStaging::copiaFile(SRC, DEST, motivo);
}

void SoftwarePage::aggiorna() {
  std::string motivo;
  bool staged = false;
  // A thrown std::exception counts as a failed update, so the notice, the unmount and the return
  // still follow.
  try {
    staged = SoftwareStaging::preparaAggiornamento(motivo);
  } catch (const std::exception&) {
    staged = false;
  }
  if (staged) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Aggiornamento completato <br>Riavviare il sistema</P>"), this,
                         kDoneMs, false);
  } else {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>File non "
                            "accessibile.<br>Aggiornamento non riuscito <br>Controllare la chiavetta</P>"),
                         this, kFailedMs, false);
  }
  smontaChiavettaConLog();
  controller->back();
}
