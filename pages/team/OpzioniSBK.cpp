/*
 * Runs the options page as a small state machine held in stato: 0 moves the cursor, 1 edits the
 * selected row, 2 waits for the restore to be confirmed or cancelled. loadPageData copies the
 * settings into members, the short keys change those members and aggiornaEtichette shows them.
 * Ending an edit stores nothing: savePageData runs when the rider leaves with a long UP press, and
 * it also passes the settings on through I2C. The restore and the USB update start from their own
 * rows and do not go through savePageData.
 */
#include "pages/team/OpzioniSBK.h"

#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QLabel>

#include "acquisition/I2C.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "platform/Mount.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "vehicle/ConversionSettings.h"

const char* const OpzioniSBK::kPilota1 = "PILOTA 1";
const char* const OpzioniSBK::kPilota2 = "PILOTA 2";

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 80;
constexpr int kMassimoOre = 10;
constexpr int kMassimaLuminosita = 10;
constexpr int kMassimoLed = 2;
constexpr unsigned kModelloGmt94 = 53;
const char* const kNomiLed[] = {"Low", "Medium", "High"};

}  // namespace

OpzioniSBK::OpzioniSBK(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Options R1 WSBK "), controller, parent), cockpit(cockpit), i2c(i2c) {
  creaInterfaccia();
  PagePattern::setBackground(this, QStringLiteral(":gui/res/sfondoOpzioni.png"));
  loadPageData();
}

void OpzioniSBK::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow);
  creaRighe();
}

// The order fixes the row numbers. The version rows are 0 and 1, which loadPageData writes by
// number; the cursor does not reach them, as its range starts at kStandby.
void OpzioniSBK::creaRighe() {
  rows->addValueRow(tr("Software version:"));
  rows->addValueRow(tr("Firmware version:"));
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Standby duration:")), 585, 160);
  rows->addValueRow(tr("Luminosity:"));
  rows->addValueRow(tr("Pilot:"));
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Bike model:")), 300, 445);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Led power:")), 300, 445);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Restore to generic dash")), PageRows::kCaptionWidth);
  rows->addLinkRow(tr("Update software/firmware by USB key"));
  setCursore(kStandby);
}

void OpzioniSBK::loadPageData() {
  tipoMoto = int(conversionSettings.leggiTipoMoto());
  // A nonzero getGmt94 overrides the stored model. This comes before tipoMotoIniziale is taken, so
  // the override alone does not count as a change when saving.
  if (conversionSettings.getGmt94() != 0) tipoMoto = int(kModelloGmt94);
  tipoMotoIniziale = tipoMoto;
  pilota1 = conversionSettings.isPilota1Sbk();
  luminosita = int(opzioniSettings.getContrast());
  oreStandby = int(opzioniSettings.getStandByTime());
  rows->setValue(0, i2c->versioneSoftware());
  rows->setValue(1, i2c->richiediVersioneFirmware());
  potenzaLed = int(alarmSettings.getLedPower());
  aggiornaEtichette();
}

void OpzioniSBK::savePageData() {
  opzioniSettings.setContrast(unsigned(luminosita));
  opzioniSettings.setStandByTime(unsigned(oreStandby));
  opzioniSettings.save();
  alarmSettings.setLedPower(unsigned(potenzaLed));
  alarmSettings.save();
  // Only a model that differs from the loaded one is stored here and announced to the cockpit and
  // through setCanSettings. The three sends at the end come after the settings have been saved.
  if (tipoMoto != tipoMotoIniziale) {
    conversionSettings.impostaTipoMoto(tipoMoto);
    conversionSettings.salva();
    cockpit->aggiornaTipoMotoI2C();
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><br> Bike model configured <br></P>"), this, 2000, false);
    i2c->setCanSettings();
  }
  conversionSettings.setPilota1Sbk(pilota1);
  conversionSettings.salva();
  i2c->inviaOpzione();
  i2c->inviaAllarmiUnita();
  i2c->inviaRapportiCambio();
}

void OpzioniSBK::aggiornaEtichette() {
  rows->setValue(linea(kStandby), QString::asprintf("%2dh", oreStandby));
  rows->setValue(linea(kLuminosita), QString::asprintf("%2d", luminosita));
  rows->setValue(linea(kPilota), QString::fromLatin1(pilota1 ? kPilota1 : kPilota2));
  rows->setValue(linea(kModello), ConversionSettings::nomeTipoMoto(unsigned(tipoMoto)));
  // A stored power outside the three leaves the text as it was.
  if (potenzaLed >= 0 && potenzaLed <= kMassimoLed)
    rows->setValue(linea(kLed), QString::fromLatin1(kNomiLed[potenzaLed]));
}

void OpzioniSBK::setCursore(int r) { rows->setRowCursor(linea(r)); }

// kRipristino gets no highlight, since it answers with the confirmation window. kAggiornamento is
// a link row without a value, so its caption is coloured instead.
void OpzioniSBK::evidenziaValore(int r, bool on) {
  const QColor colore = on ? Qt::yellow : Qt::white;
  if (r == kAggiornamento) {
    PagePattern::setTextColour(rows->captionLabel(linea(r)), colore);
  } else if (r != kRipristino) {
    rows->setEditing(linea(r), on);
  }
}

// The window is kept in conferma and handed back to showConfirmation the next time. It is null
// until first shown, hence the test before hiding it.
void OpzioniSBK::mostraConferma(bool mostra) {
  if (!mostra) {
    if (conferma != nullptr) conferma->hide();
    return;
  }
  conferma = PagePattern::showConfirmation(
      this, conferma,
      tr("<P ALIGN=CENTER><font color=#FF0000>ATTENTION</font><br>DN to confirm UP to cancel</P>"));
}

// In state 2 this key cancels the restore and in state 0 it moves the cursor; only an edit gets as
// far as the switch.
void OpzioniSBK::handleKeyUpShort() {
  if (stato == 2) {
    mostraConferma(false);
    stato = 0;
    return;
  }
  if (stato == 0) {
    riga = PagePattern::rowAbove(riga, kStandby, kAggiornamento);
    setCursore(riga);
    return;
  }
  switch (riga) {
    case kStandby:
      oreStandby = PagePattern::increased(oreStandby, kMassimoOre);
      break;
    case kLuminosita:
      luminosita = PagePattern::increased(luminosita, kMassimaLuminosita);
      break;
    case kPilota:
      pilota1 = !pilota1;
      break;
    case kModello:
      // ConversionSettings chooses the next model code, so the codes need not be consecutive.
      tipoMoto = int(ConversionSettings::tipoMotoSuccessivo(unsigned(tipoMoto)));
      break;
    case kLed:
      potenzaLed = PagePattern::increased(potenzaLed, kMassimoLed);
      break;
    default:
      break;
  }
  aggiornaEtichette();
}

void OpzioniSBK::handleKeyDownShort() {
  // Here DOWN is the confirmation that the window asks for.
  if (stato == 2) {
    ripristina();
    return;
  }
  if (stato == 0) {
    riga = PagePattern::rowBelow(riga, kStandby, kAggiornamento);
    setCursore(riga);
    return;
  }
  switch (riga) {
    case kStandby:
      oreStandby = PagePattern::decreased(oreStandby, 0);
      break;
    case kLuminosita:
      luminosita = PagePattern::decreased(luminosita, 0);
      break;
    case kPilota:
      pilota1 = !pilota1;
      break;
    case kModello:
      tipoMoto = int(ConversionSettings::tipoMotoPrecedente(unsigned(tipoMoto)));
      break;
    case kLed:
      potenzaLed = PagePattern::decreased(potenzaLed, 0);
      break;
    default:
      break;
  }
  aggiornaEtichette();
}

void OpzioniSBK::handleKeyDownLong() {
  if (stato != 0) return;
  if (riga == kRipristino) {
    mostraConferma(true);
    stato = 2;
    return;
  }
  stato = 1;
  evidenziaValore(riga, true);
  // The update runs within this key press, so state 1 lasts only for the call. The row returns to
  // state 0 even when the key is missing or holds neither file.
  if (riga == kAggiornamento) {
    aggiornaDaUsb();
    stato = 0;
    evidenziaValore(riga, false);
  }
}

// During an edit this only ends the edit, and the new value stays in the members until the page is
// left. In state 2 it does nothing: the confirmation must be answered with a short press.
void OpzioniSBK::handleKeyUpLong() {
  if (stato == 1) {
    stato = 0;
    evidenziaValore(riga, false);
    return;
  }
  if (stato != 0) return;
  riga = kStandby;
  setCursore(riga);
  savePageData();
  controller->back();
}

void OpzioniSBK::ripristina() {
  mostraConferma(false);
  if (cockpit->factoryReset())
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>System restored</P>"), this, 1500, true);
  else
    SetupNotices::salvataggioFallito(this);
  // Reloads whether or not the reset succeeded, so that a later save starts from what the settings
  // hold now and not from the earlier members.
  loadPageData();
  stato = 0;
  setCursore(kRipristino);
}

void OpzioniSBK::aggiornaDaUsb() {
  const QString nonToccare = tr("<P ALIGN=CENTER> ATTENTION <br> DON'T TOUCH THE BUTTONS </P>");
  TimeoutMessageDialog(nonToccare, this, 4000, true);
  UsbKeyMount::montaConShell();
  // The direct call is a fallback, tried only if the key is still not mounted after the shell
  // attempt; a result of 0 means success.
  if (!UsbKeyMount::isMontata()) {
    const int errore = UsbKeyMount::montaConChiamata();
    if (errore != 0) {
      TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENTION:</font><br>USB key not "
                              "available.<br>Connect the usb key and wait  <br>few seconds</P>"),
                           this, 4000, false);
      qDebug(" ATTENZIONE:non sono riuscito a montare la chiavetta....");
      qDebug("Messaggio relativo al montaggio:  %s\n", Mount::errorText(errore).c_str());
      return;
    }
  }
  QFile firmware(PATH_USB_FIRMWARE.qstr());
  // Opening only tests that the file is there and readable, so it is closed at once. Firmware
  // comes first: with both files on the key, the firmware page opens and the program is not looked
  // for.
  if (firmware.open(QIODevice::ReadOnly)) {
    qDebug("Apro flusso per verificare se c'e il file .hex");
    firmware.close();
    TimeoutMessageDialog(nonToccare, this, 3000, true);
    controller->goToPage(PageId::kFirmwarePage);
    return;
  }
  QFile programma(PATH_USB_PROGRAM.qstr());
  if (programma.open(QIODevice::ReadOnly)) {
    programma.close();
    controller->goToPage(PageId::kSoftwarePage);
    cockpit->prenotaAggiornamentoSoftware();
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER> ATTENTION <br> Files not corrected </P>"), this, 3000, true);
  // Only this path unmounts the key; the two above change page with it still mounted.
  smontaChiavettaConLog();
}
