/*
 * Runs one firmware upload per page load, from reading the HEX file to going back. loadPageData
 * checks the file and the serial line, then switches the cockpit and the board link to upload mode
 * and starts FirmwareUpload, whose signals drive the rest: a request sends the next item, progress
 * updates the label, and the end or a failure leads to finish. A refusal before the start goes
 * through refuse instead. finish undoes what loadPageData switched on, so an upload that has
 * started must end there.
 */
#include "pages/menus/FirmwarePage.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "acquisition/FirmwareUpload.h"
#include "acquisition/HexFile.h"
#include "acquisition/I2C.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"

namespace {

constexpr int kFrameSize = 350;
constexpr int kRefusalMs = 3000;
constexpr int kFailureMs = 4000;
// The maker's support address in the failure notice: a product setting.
constexpr const char* kSupportAddress = "assistenza@ostrel.example";

// A total of 0, as before the first line, would divide by zero and so gives a fixed 0%. Otherwise
// 50 of 200 gives 25.0%.
QString progressText(int sent, int total) {
  const QString indent(21, QLatin1Char(' '));
  if (total == 0) return indent + QStringLiteral("Percentuale trasferita: 0%");
  const float percent = static_cast<float>(sent) / static_cast<float>(total) * 100.0f;
  return indent + QString::asprintf("Percentuale trasferita: %3.1f%%", static_cast<double>(percent));
}

}  // namespace

FirmwarePage::FirmwarePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* board,
                           int serialFd, bool serialOpen)
    : Page(controller, parent),
      cockpit(cockpit),
      board(board),
      serialOpen(serialOpen),
      serialFd(serialFd),
      upload(new FirmwareUpload(this)),
      startCheck(new QTimer(this)) {
  PagePattern::setBackground(this, ":gui/res/firmware.png");
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(kFrameSize, kFrameSize);
  layout->addWidget(frame);
  progressLabel = new QLabel(progressText(0, 0), this);
  progressLabel->setFont(font26Bold);
  layout->addWidget(progressLabel);
  startCheck->setSingleShot(true);
  startCheck->setInterval(kStartCheckMs);
  connect(startCheck, &QTimer::timeout, this, &FirmwarePage::controllaBootloader);
  connect(upload, &FirmwareUpload::richiesta, this, &FirmwarePage::avanzaRiga);
  connect(upload, &FirmwareUpload::progresso, this, &FirmwarePage::showProgress);
  connect(upload, &FirmwareUpload::concluso, this, &FirmwarePage::finish);
  connect(upload, &FirmwareUpload::fallito, this, &FirmwarePage::failed);
}

// Leaves the fast keys and the board link alone, because loadPageData changes them only after its
// last check has passed.
void FirmwarePage::refuse(const QString& text) {
  TimeoutMessageDialog(text, this, kRefusalMs, true);
  cockpit->setModalitaFirmware(false);
  controller->back();
}

void FirmwarePage::loadPageData() {
  lineCount = 0;
  sentCount = 0;
  // Set again for each upload, or the start check would take the previous run's request for this
  // one's.
  awaitingFirstRequest = true;
  progressLabel->setText(progressText(0, 0));
  std::vector<std::string> lines;
  std::string reason;
  const HexFile::Esito read = HexFile::leggi(PATH_USB_FIRMWARE.str(), lines, reason);
  // Counted here because the lines are moved into the upload further down. A file of 100 lines
  // gives 101; a failed read leaves 0.
  if (read == HexFile::Esito::Letto) lineCount = static_cast<int>(lines.size()) + 1;
  qDebug("numero linee file=%d", lineCount);
  serialOpen = cockpit->isSeriale2Aperta();
  serialFd = cockpit->getFdSeriale2();
  if (read == HexFile::Esito::NonApribile) {
    refuse(tr("<P ALIGN=CENTER> ATTENZIONE <br> Errore apertura file, riprovare</P>"));
    return;
  }
  if (read == HexFile::Esito::NonValido) {
    // A damaged image never reaches the bootloader: the board keeps its firmware.
    qDebug("File firmware non valido: %s", reason.c_str());
    refuse(tr("<P ALIGN=CENTER> ATTENZIONE <br> File firmware non valido<br>%1</P>")
               .arg(QString::fromStdString(reason)));
    return;
  }
  if (!serialOpen) {
    refuse(tr("<P ALIGN=CENTER> ATTENZIONE <br> Sistema attualmente occupato, riprovare</P>"));
    return;
  }
  // The keys, the cockpit and the board link are switched over before the upload starts, so the
  // line is already reserved when the first item goes out.
  cockpit->setTastiVeloci(true);
  cockpit->setModalitaFirmware(true);
  board->setDisabilitato(true);
  board->azzeraRapportiCambio();
  upload->setRighe(std::move(lines));
  upload->avvia(serialFd);
  // Single shot: after 6000 ms controllaBootloader looks once whether the sending has begun.
  startCheck->start();
}

// Both the board's requests and the manual key come through here. Either one clears
// awaitingFirstRequest, so the start check then does nothing; without a running upload the call
// has no effect.
void FirmwarePage::step(bool manual) {
  if (!upload->isInCorso()) return;
  awaitingFirstRequest = false;
  upload->avanzaRiga(manual);
}

void FirmwarePage::avanzaRiga() { step(false); }

// If nothing has asked for an item by now, sends the first one unasked to get the exchange going.
void FirmwarePage::controllaBootloader() {
  qDebug("DEBUG: controllo se non è ancora partito l'aggiornamento");
  if (awaitingFirstRequest) step(false);
}

void FirmwarePage::showProgress(int sent, int total) {
  sentCount = sent;
  // The bootloader command leaves the label as it was: it first moves with the image's first line.
  if (sent <= 1) return;
  progressLabel->setText(progressText(sent, total));
}

// Stops the upload before the notice appears. The empty reason makes failed leave out the detail
// line.
void FirmwarePage::handleKeyUpShort() {
  if (!upload->isInCorso()) return;
  upload->interrompi();
  failed(QString());
}

void FirmwarePage::handleKeyDownShort() { step(true); }

void FirmwarePage::failed(const QString& reason) {
  const QString detail = reason.isEmpty() ? QString() : reason + QStringLiteral("<br>");
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Aggiornamento "
                          "fallito.<br>%1Contattare la Ostrel srl  <br>%2</P>")
                           .arg(detail, QString::fromLatin1(kSupportAddress)),
                       this, kFailureMs, false);
  finish();
}

// Shared by success, failure and abort. The timer is stopped so that a pending start check cannot
// fire after the page has closed, and going back comes last, once the normal modes are restored.
void FirmwarePage::finish() {
  awaitingFirstRequest = false;
  startCheck->stop();
  smontaChiavettaConLog();
  board->setDisabilitato(false);
  cockpit->setTastiVeloci(false);
  cockpit->setModalitaFirmware(false);
  controller->back();
}
