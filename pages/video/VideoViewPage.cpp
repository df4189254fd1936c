/*
 * Puts the live image on screen at load, or a notice when recording is on, and undoes whichever it
 * did on leaving.
 */
#include "pages/video/VideoViewPage.h"

#include <QDialog>

#include "core/AcquisitionSettings.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"

VideoViewPage::VideoViewPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent), cockpit(cockpit) {
  setAutoFillBackground(true);
}

void VideoViewPage::loadPageData() {
  // Set afresh at each load, because esci goes by this flag and not by the recording setting.
  avviso = false;
  if (acquisitionSettings.getRecordingVideoActive()) {
    avviso = true;
    mostraAvviso(true);
  } else {
    cockpit->comandoVideo(true);
  }
}

void VideoViewPage::mostraAvviso(bool mostra) {
  if (mostra) {
    // Not modal and not timed: it stays until a key.
    dialogoAvviso = PagePattern::showConfirmation(
        this, dialogoAvviso,
        tr("<P ALIGN=CENTER><br>Funzione non disponibile<br> con la registrazione Video attiva<br><br></P>"));
  } else if (dialogoAvviso != nullptr) {
    dialogoAvviso->hide();
  }
}

void VideoViewPage::esci() {
  if (avviso) {
    mostraAvviso(false);
  } else {
    // The running viewer goes first, then its replacement is started, and both happen before the
    // page changes.
    cockpit->killProcessoVideo();
    cockpit->avviaProcessoVideo();
  }
  controller->back();
}
