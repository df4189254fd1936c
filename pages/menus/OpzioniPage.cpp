/*
 * Shows and edits the general options with four keys and a three-state editState: 0 moves between
 * rows, 1 changes the selected value, 2 waits for the answer to the factory reset. loadPageData
 * copies the settings into members, step changes only those members and refreshValues redraws
 * them; storeSettings writes them back, then informs the board. The model is special: modelAtLoad
 * keeps the loaded one, and a difference from selectedModel triggers the model change. Rows are
 * counted in two ways, currentRow for the keys and line() for the position on screen.
 */
#include "pages/menus/OpzioniPage.h"

#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <algorithm>

#include "acquisition/I2C.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Rows by currentRow; row 0 and the firmware line are never selected.
enum Row {
  kRowSoftware = 0,
  kRowLanguage = 1,
  kRowStandby,
  kRowBrightness,
  kRowTimeZone,
  kRowFinishLine,
  kRowPitLane,
  kRowModel,
  kRowFactoryReset,
  kRowUpdate,
};
constexpr int kFirstRow = kRowLanguage;
constexpr int kLastRow = kRowUpdate;
// The firmware line sits between the software version and the language.
int line(int row) { return row == kRowSoftware ? 0 : row + 1; }
constexpr int kFirmwareLine = 1;

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 10;
constexpr int kStandbyCaptionWidth = 585;
constexpr int kStandbyValueWidth = 160;
constexpr int kNarrowCaptionWidth = 300;
constexpr int kWideValueWidth = 445;

constexpr int kMaxStandbyHours = 10;
// One step above the highest fixed level, 10; it is shown as "variabile" and stands for the
// schedule set on the endurance page.
constexpr int kScheduledBrightness = 11;
constexpr int kMaxTimeZone = 12;
constexpr unsigned kMaxPitLaneTime = 99;

// The models whose own Ducati handlebar keys work with the dashboard.
bool usesDucatiKeys(int model) { return model == 38 || model == 39 || model == 51 || model == 82; }

// Finish-line detection sources by code; the keys offer 0, 4, 5 and 6.
const char* const kSourceNames[] = {"Gps",       "Transponder", "V2 AVE-30",  "X2 PRO-34",
                                    "V2 IZA-30", "X2 Test-34",  "GPS-X2 Flag"};
constexpr int kSources = 7;
constexpr int kSourceGps = 0;
constexpr int kFirstOfferedSource = 4;
constexpr int kLastSource = 6;

// Up walks 0, 4, 5, 6 and stays at 6; a code below 4 jumps to 4, passing over 1 to 3.
int nextSource(int code) {
  if (code < kFirstOfferedSource) return kFirstOfferedSource;
  return std::min(code + 1, kLastSource);
}

// Down walks 6, 5, 4, 0 and stays at 0; a code above 6, which a settings file could hold, comes
// back to 6.
int previousSource(int code) {
  if (code > kLastSource) return kLastSource;
  return code > kFirstOfferedSource ? code - 1 : kSourceGps;
}

}  // namespace

OpzioniPage::OpzioniPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Opzioni "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)) {
  languageNames[0] = tr("ITALIANO");
  languageNames[1] = tr("INGLESE");
  // The order of these eleven calls fixes the screen lines that line() and kFirmwareLine refer to;
  // a row added or moved here needs the Row enum to follow.
  rows->addValueRow(tr("Versione software:"));
  rows->addValueRow(tr("Versione firmware:"));
  rows->addValueRow(tr("Lingua:"));
  rows->addValueRow(tr("Durata standby dopo lo spegnimento:"));
  rows->addValueRow(tr("Luminosita':"));
  rows->addValueRow(tr("Fuso orario (rispetto a GMT):"));
  rows->addValueRow(tr("Rilevamento traguardo:"));
  rows->addValueRow(tr("Tempo pit-lane:"));
  rows->addValueRow(tr("Tipo di moto:"));
  rows->addLinkRow(tr("Ripristinare condizioni di fabbrica"));
  rows->addLinkRow(tr("Aggiorna software/firmware da USB key"));
  PagePattern::setRowWidths(*rows, line(kRowStandby), kStandbyCaptionWidth, kStandbyValueWidth);
  PagePattern::setRowWidths(*rows, line(kRowPitLane), kNarrowCaptionWidth, kWideValueWidth);
  PagePattern::setRowWidths(*rows, line(kRowModel), kNarrowCaptionWidth, kWideValueWidth);
  PagePattern::setRowWidths(*rows, line(kRowFactoryReset), PageRows::kCaptionWidth);
  softwareVersionValue = rows->valueLabel(line(kRowSoftware));
  firmwareVersionValue = rows->valueLabel(kFirmwareLine);
  languageValue = rows->valueLabel(line(kRowLanguage));
  standbyValue = rows->valueLabel(line(kRowStandby));
  brightnessValue = rows->valueLabel(line(kRowBrightness));
  timeZoneValue = rows->valueLabel(line(kRowTimeZone));
  finishLineSourceValue = rows->valueLabel(line(kRowFinishLine));
  pitLaneTimeValue = rows->valueLabel(line(kRowPitLane));
  modelValue = rows->valueLabel(line(kRowModel));
  updateCaption = rows->captionLabel(line(kRowUpdate));
  rows->setRowCursor(line(currentRow));
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
  // Last, because refreshValues writes through the label pointers set above.
  loadPageData();
}

void OpzioniPage::loadPageData() {
  selectedModel = static_cast<int>(conversionSettings.leggiTipoMoto());
  // A nonzero Gmt94 setting overrides the stored model code, so the page shows and compares model
  // 53.
  if (conversionSettings.getGmt94() != 0) selectedModel = 53;
  // Baseline for detecting a model change, taken after the override so that merely opening the
  // page does not count as one.
  modelAtLoad = selectedModel;
  qDebug(" Apertura: tipoMotoAttualeOld=%d tipoMotoAttuale=%d", modelAtLoad, selectedModel);
  brightness = static_cast<int>(opzioniSettings.getContrast());
  standbyHours = static_cast<int>(opzioniSettings.getStandByTime());
  timeZone = opzioniSettings.getFuso();
  finishLineSource = static_cast<int>(conversionSettings.getTransponder());
  // Codes 1 to 3 have names but are not offered by the keys, so a stored 2 is shown as 4, "V2
  // IZA-30", and the next store writes 4.
  if (finishLineSource >= 1 && finishLineSource <= 3) finishLineSource = kFirstOfferedSource;
  languageCode = static_cast<int>(opzioniSettings.getLanguage());
  softwareVersionValue->setText(i2c->versioneSoftware());
  firmwareVersionValue->setText(i2c->richiediVersioneFirmware());
  // The countdown shows two digits: a longer one from a hand-edited file is
  // kept to them.
  pitLaneTime = std::min(conversionSettings.getTempopit(), kMaxPitLaneTime);
  refreshValues();
}

void OpzioniPage::refreshValues() {
  languageValue->setText(languageNames[languageCode == 1 ? 1 : 0]);
  standbyValue->setText(QString::asprintf("%2dh", standbyHours));
  brightnessValue->setText(brightness == kScheduledBrightness ? tr("variabile")
                                                              : QString::asprintf("%2d", brightness));
  // The plus is written by hand since %2d gives a sign only to negatives: 3 becomes "+ 3", -5
  // stays "-5" and 0 becomes " 0".
  timeZoneValue->setText(timeZone > 0 ? QString::asprintf("+%2d", timeZone)
                                      : QString::asprintf("%2d", timeZone));
  // A code outside the table leaves the label's previous text.
  if (finishLineSource >= 0 && finishLineSource < kSources) {
    finishLineSourceValue->setText(kSourceNames[finishLineSource]);
  }
  pitLaneTimeValue->setText(pitLaneTime == 0 ? QStringLiteral("OFF") : QString::asprintf("%2u", pitLaneTime));
  modelValue->setText(ConversionSettings::nomeTipoMoto(static_cast<unsigned>(selectedModel)));
}

void OpzioniPage::savePageData() { storeSettings(); }

bool OpzioniPage::storeSettings() {
  opzioniSettings.setContrast(static_cast<unsigned>(brightness));
  opzioniSettings.setStandByTime(static_cast<unsigned>(standbyHours));
  opzioniSettings.setLanguage(static_cast<unsigned>(languageCode));
  opzioniSettings.setFuso(timeZone);
  bool saved = opzioniSettings.save();
  conversionSettings.setTransponder(static_cast<unsigned>(finishLineSource));
  conversionSettings.setTempopit(pitLaneTime);
  // salva() stands before && so that it runs even when the first file failed; saved stays true
  // only if both were written.
  saved = conversionSettings.salva() && saved;
  cockpit->testComunicazioniX2();
  const bool modelChanged = selectedModel != modelAtLoad;
  if (modelChanged) {
    // modelAtLoad stays: every save until the next load applies the model.
    conversionSettings.impostaTipoMoto(selectedModel);
    // The model is set after the first salva(), so it takes this second one to store it.
    saved = conversionSettings.salva() && saved;
    i2c->aggiornaTipoMoto();
  }
  // One notice: the files not written, or the model now configured.
  if (!saved) {
    SetupNotices::salvataggioFallito(this);
  } else if (modelChanged) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><br> Tipo di moto configurato <br></P>"), this, 2000, false);
  }
  if (modelChanged) i2c->setCanSettings();
  i2c->inviaOpzione();
  i2c->inviaAllarmiUnita();
  i2c->inviaRapportiCambio();
  cockpit->creaElencoIndirizzi();
  return saved;
}

void OpzioniPage::step(bool up) {
  switch (currentRow) {
    case kRowLanguage:
      languageCode = languageCode == 0 ? 1 : 0;
      break;
    case kRowStandby:
      standbyHours = up ? PagePattern::increased(standbyHours, kMaxStandbyHours)
                        : PagePattern::decreased(standbyHours, 0);
      break;
    case kRowBrightness:
      brightness = up ? PagePattern::increased(brightness, kScheduledBrightness)
                      : PagePattern::decreased(brightness, 0);
      break;
    case kRowTimeZone:
      timeZone = up ? PagePattern::increased(timeZone, kMaxTimeZone)
                    : PagePattern::decreased(timeZone, -kMaxTimeZone);
      break;
    case kRowFinishLine:
      finishLineSource = up ? nextSource(finishLineSource) : previousSource(finishLineSource);
      break;
    case kRowPitLane:
      pitLaneTime =
          static_cast<unsigned>(up ? PagePattern::increased(static_cast<int>(pitLaneTime), kMaxPitLaneTime)
                                   : PagePattern::decreased(static_cast<int>(pitLaneTime), 0));
      break;
    case kRowModel:
      selectedModel = static_cast<int>(up ? ConversionSettings::tipoMotoSuccessivo(selectedModel)
                                          : ConversionSettings::tipoMotoPrecedente(selectedModel));
      break;
    default:
      break;
  }
  refreshValues();
}

void OpzioniPage::setHighlight(bool editing) {
  // The update row shows editing by its caption's colour, the others through PageRows.
  if (currentRow == kRowUpdate) {
    PagePattern::setTextColour(updateCaption, editing ? Qt::yellow : Qt::white);
  } else {
    rows->setEditing(line(currentRow), editing);
  }
}

void OpzioniPage::handleKeyUpShort() {
  if (editState == 0) {
    currentRow = PagePattern::rowAbove(currentRow, kFirstRow, kLastRow);
    rows->setRowCursor(line(currentRow));
  } else if (editState == 1) {
    step(true);
  } else {
    confirmDialog->hide();
    editState = 0;
    rows->setRowCursor(line(currentRow));
  }
}

void OpzioniPage::handleKeyDownShort() {
  if (editState == 0) {
    currentRow = PagePattern::rowBelow(currentRow, kFirstRow, kLastRow);
    rows->setRowCursor(line(currentRow));
  } else if (editState == 1) {
    step(false);
  } else {
    confirmDialog->hide();
    if (cockpit->factoryReset())
      TimeoutMessageDialog(tr("<P ALIGN=CENTER>Sistema ripristinato</P>"), this, 1500, true);
    else
      SetupNotices::salvataggioFallito(this);
    // Reloads the members after the reset; without it, leaving the page would write the old values
    // over the reset ones. It also renews modelAtLoad, the baseline for the next model change.
    loadPageData();
    editState = 0;
    rows->setRowCursor(line(currentRow));
  }
}

void OpzioniPage::handleKeyDownLong() {
  if (editState == 1) {
    // The schedule of the "variabile" backlight; this page stays in edit.
    if (currentRow == kRowBrightness) controller->goToPage(PageId::kEndurancePage);
    return;
  }
  // With the confirmation open, only the short keys answer it; handleKeyUpLong ignores state 2 as
  // well.
  if (editState != 0) return;
  editState = 1;
  setHighlight(true);
  if (currentRow == kRowFactoryReset) {
    startFactoryResetConfirmation();
  } else if (currentRow == kRowUpdate) {
    aggiornaDaUsb();
    // aggiornaDaUsb may have opened another page by now; clearing the state here keeps this one
    // from reappearing in edit mode.
    editState = 0;
    setHighlight(false);
  }
}

void OpzioniPage::handleKeyUpLong() {
  if (editState == 0) {
    currentRow = kFirstRow;
    rows->setRowCursor(line(currentRow));
    savePageData();
    controller->back();
    return;
  }
  if (editState != 1) return;
  // The model row stores nothing at the end of its edit: selectedModel waits for the next
  // storeSettings, after another row's edit or on leaving the page. The short circuit leaves saved
  // true, which only the language notice reads.
  const bool saved = currentRow == kRowModel || storeSettings();
  editState = 0;
  setHighlight(false);
  if (currentRow == kRowLanguage && saved) {
    // The translation is chosen when the program starts.
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER>Riavviare per caricare la nuova lingua <br> Reboot to load the new "
           "language </P>"),
        this, 4000, true);
  } else if (currentRow == kRowModel && selectedModel != modelAtLoad && usesDucatiKeys(modelAtLoad) &&
             !usesDucatiKeys(selectedModel)) {
    // From model 38 to 8 this warning appears; from 38 to 39 it does not, as both use those keys.
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Procedendo i tasti originali Ducati<br> non saranno piu "
                            "disponibili.<br>Sara necessario usare i tasti Kelvra </P>"),
                         this, 5000, true);
  }
}

void OpzioniPage::startFactoryResetConfirmation() {
  // Tests modelAtLoad rather than selectedModel, so a model picked but not yet stored does not
  // hide the warning.
  if (usesDucatiKeys(modelAtLoad)) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Procedendo i tasti originali Ducati<br> non saranno piu "
                            "disponibili.<br>Sara necessario usare i tasti Kelvra </P>"),
                         this, 5000, true);
  }
  confirmDialog = PagePattern::showConfirmation(
      this, confirmDialog,
      tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE</font><br>Tutti i dati personali verranno "
         "persi!<br>DN per confermare UP per annullare</P>"));
  // Replaces the 1 set by handleKeyDownLong, so the next short key answers the question instead of
  // calling step.
  editState = 2;
}

void OpzioniPage::aggiornaDaUsb() {
  const QString doNotTouch = tr("<P ALIGN=CENTER> ATTENZIONE <br> NON TOCCARE I TASTI </P>");
  TimeoutMessageDialog(doNotTouch, this, 4000, true);
  // A nonzero result ends the update here with no unmount; every later path either unmounts the
  // key or leaves it mounted for the page it opened.
  if (montaChiavettaConAvviso(this) != 0) return;
  QFile firmware(PATH_USB_FIRMWARE.qstr());
  // Opened only to see whether the file can be read. Firmware is tried first, so a key holding
  // both files gets the firmware upload and not the program update.
  if (firmware.open(QIODevice::ReadOnly)) {
    qDebug("DEBUG: Apro flusso per verificare se c'e il file .hex");
    firmware.close();
    // Nothing else may go to the board's serial line during the upload.
    cockpit->setModalitaFirmware(true);
    TimeoutMessageDialog(doNotTouch, this, 3000, true);
    controller->goToPage(PageId::kFirmwarePage);
    // The current page tells whether the change took place; if so, the line stays reserved and the
    // key mounted for the upload.
    if (controller->currentPageId() == PageId::kFirmwarePage) return;
    // No upload page in this program: the line must not stay muted.
    cockpit->setModalitaFirmware(false);
    smontaChiavettaConLog();
    return;
  }
  QFile program(PATH_USB_PROGRAM.qstr());
  if (program.open(QIODevice::ReadOnly)) {
    program.close();
    controller->goToPage(PageId::kSoftwarePage);
    // The booked update runs on the update page: without it nothing is booked.
    if (controller->currentPageId() != PageId::kSoftwarePage) {
      smontaChiavettaConLog();
      return;
    }
    cockpit->inviaRitorniCarrello();
    // Booked only once the update page is showing, because SoftwarePage starts the staging and
    // unmounts the key.
    cockpit->prenotaAggiornamentoSoftware();
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER> ATTENZIONE <br> File non corretti </P>"), this, 3000, true);
  smontaChiavettaConLog();
}
