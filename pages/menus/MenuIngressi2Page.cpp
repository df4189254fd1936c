/*
 * Builds a menu of link rows, six fixed and a seventh whose caption and target come from a table
 * keyed by motorcycle model. The model is read again at each use, so the caption, the last row the
 * cursor may reach and the page opened follow the current settings. Short keys move currentRow and
 * the cursor together, a long Down acts on the row, and a long Up resets to the first row and goes
 * back. The seventh caption has no text until loadPageData fills it.
 */
#include "pages/menus/MenuIngressi2Page.h"

#include <QLabel>
#include <initializer_list>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/WarningText.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values are row indexes, so they must follow the order of the addLinkRow calls in the
// constructor: kRowDtc is 5 because its caption is the sixth added.
enum Row { kRowConfigura, kRowOnline, kRowSettaggi, kRowStechio, kRowKds, kRowDtc, kRowVehicle };
constexpr int kCaptionWidth = 700;
constexpr int kGapAbove = 5;
constexpr int kGapBelow = 50;
constexpr int kNoticeMs = 3000;
constexpr int kCalibrationNoticeMs = 4000;
constexpr unsigned kModelCiv = 89;
// The page of the Aprilia calibration entry: it runs on the board, no page.
constexpr int kCalibration = -1;

// The vehicle row of each model that has one.
struct VehicleEntry {
  // Model codes as getTipoMoto returns them. The search stops at the first match, so a code
  // belongs in one entry.
  std::initializer_list<unsigned> models;
  const char* caption;
  bool translated;
  // A page to open, or kCalibration for an entry that sends a command and stays on this menu.
  int page;
};

// QT_TRANSLATE_NOOP only marks a caption for extraction; the lookup happens in loadPageData
// through tr, whose context is the class name, so the context written here has to match it.
const VehicleEntry kVehicleEntries[] = {
    {{14, 22, 69}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Diagnosi Kawasaki"), true, PageId::kDiagnosiKawa},
    {{47, 68}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Diagnosi Kawasaki"), true, PageId::kDiagnosiKawa2016},
    {{17, 18}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Diagnosi Ducati"), true, PageId::kDucatiPage},
    // The 2015 and 2018 models too: page 27 leads them to their user map.
    {{19, 43, 108}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Settaggio DDC"), true, PageId::kHp4Page},
    {{29}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Diagnosi MV F3"), true, PageId::kMVPage},
    {{38, 39, 51, 52, 82},
     QT_TRANSLATE_NOOP("MenuIngressi2Page", "Menu Panigale"),
     true,
     PageId::kPanigalePage},
    {{40, 56}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Calibration"), true, kCalibration},
    {{44, 45, 63, 72, 73, 81},
     QT_TRANSLATE_NOOP("MenuIngressi2Page", "Yamaha Settings"),
     true,
     PageId::kR1Page},
    {{57}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Diagnosi Gsx-R"), true, PageId::kGsxrPage},
    {{61, 85, 87, 88, 93, 97, 98, 104, 105},
     QT_TRANSLATE_NOOP("MenuIngressi2Page", "Menu Ducati V4"),
     true,
     PageId::kV4Page},
    {{92}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Menu Ducati V2"), true, PageId::kV4Page},
    {{64, 75}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Aprilia settings"), true, PageId::kRSV4Page},
    {{100, 102}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Aprilia settings"), true, PageId::kAprc21Page},
    {{66}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Honda CBR Settings"), true, PageId::kCbrPage},
    {{84, 90, 101}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "Honda CBR Settings"), true, PageId::kCbrPage2020},
    {{76, 106, 107}, "BMW Pro configuration", false, PageId::kBmwPage},
    {{94, 95}, QT_TRANSLATE_NOOP("MenuIngressi2Page", "ZX10R Settings"), true, PageId::kKawa21Page},
};

// The entry of the current model, null when it has none.
const VehicleEntry* vehicleEntry() {
  // Model 68 fails the first entry (14, 22, 69), matches the second and yields kDiagnosiKawa2016;
  // model 89 is in no list and yields null.
  const unsigned model = conversionSettings.getTipoMoto();
  for (const VehicleEntry& entry : kVehicleEntries) {
    for (unsigned code : entry.models) {
      if (code == model) return &entry;
    }
  }
  return nullptr;
}

}  // namespace

MenuIngressi2Page::MenuIngressi2Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                                     I2C* i2c)
    : Page(tr("Ingressi analogici e digitali "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)),
      cockpit(cockpit),
      i2c(i2c) {
  for (const char* caption : {QT_TR_NOOP("Configura ingressi"), QT_TR_NOOP("Visualizza ingressi real time"),
                              QT_TR_NOOP("Importa&Esporta settaggi"), QT_TR_NOOP("Analizza carburazione"),
                              QT_TR_NOOP("Configura KDS"), QT_TR_NOOP("Cancella DTC")}) {
    PagePattern::setRowWidths(*rows, rows->addLinkRow(tr(caption)), kCaptionWidth);
  }
  // Added for every model, since the rows are built once while the model can change later; lastRow
  // keeps the cursor off it when there is no entry.
  PagePattern::setRowWidths(*rows, rows->addLinkRow(QString()), kCaptionWidth);
  vehicleCaption = rows->captionLabel(kRowVehicle);
  dtcCaption = rows->captionLabel(kRowDtc);
  rows->setRowCursor(0);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
}

// Gives 6 with an entry and 5 without. Both short keys pass it as their limit, and loadPageData
// checks a kept row against it.
int MenuIngressi2Page::lastRow() const { return vehicleEntry() != nullptr ? kRowVehicle : kRowDtc; }

void MenuIngressi2Page::loadPageData() {
  const VehicleEntry* entry = vehicleEntry();
  vehicleCaption->setText(entry == nullptr    ? QStringLiteral(" ")
                          : entry->translated ? tr(entry->caption)
                                              : QString::fromLatin1(entry->caption));
  // A row kept from a visit under another model may no longer exist.
  if (currentRow > lastRow()) {
    // Row 6 kept from model 68 exceeds the limit of 5 under a model without an entry, so the
    // cursor returns to row 0.
    currentRow = 0;
    rows->setRowCursor(0);
  }
  // Grey is only a sign: the row can still be selected, and cancellaDtc answers with a notice
  // instead of sending.
  PagePattern::setTextColour(dtcCaption, conversionSettings.hasIngressiAvanzati() ? Qt::white : Qt::gray);
  i2c->inviaTuttiSettaggi();
}

void MenuIngressi2Page::handleKeyUpShort() {
  currentRow = PagePattern::rowAbove(currentRow, 0, lastRow());
  rows->setRowCursor(currentRow);
}

void MenuIngressi2Page::handleKeyDownShort() {
  currentRow = PagePattern::rowBelow(currentRow, 0, lastRow());
  rows->setRowCursor(currentRow);
}

void MenuIngressi2Page::handleKeyDownLong() {
  rows->setRowCursor(currentRow);
  switch (currentRow) {
    case kRowConfigura:
      controller->goToPage(PageId::kMenuConfiguraPage);
      break;
    case kRowOnline:
      controller->goToPage(conversionSettings.getTipoMoto() == kModelCiv ? PageId::kOnlinePageCiv
                                                                         : PageId::kOnlinePage);
      break;
    case kRowSettaggi:
      controller->goToPage(PageId::kImportaEsportaSettaggiPage);
      break;
    case kRowStechio:
      controller->goToPage(PageId::kStechioPage);
      break;
    case kRowKds:
      controller->goToPage(PageId::kCurvaCurvaPage);
      break;
    case kRowDtc:
      cancellaDtc();
      break;
    case kRowVehicle:
      apriVoceVeicolo();
      break;
    default:
      break;
  }
}

void MenuIngressi2Page::handleKeyUpLong() {
  currentRow = 0;
  rows->setRowCursor(0);
  controller->back();
}

void MenuIngressi2Page::cancellaDtc() {
  if (!conversionSettings.hasIngressiAvanzati()) {
    TimeoutMessageDialog(tr("Funzione non supportata su questa moto"), this, kNoticeMs, false);
    return;
  }
  // Said only when the sentence went out: a closed line or a running
  // firmware upload sends nothing.
  if (cockpit->inviaErase()) {
    TimeoutMessageDialog(tr("Comando inviato"), this, kNoticeMs, false);
  } else {
    TimeoutMessageDialog(warningText(tr("Comando non inviato")), this, kNoticeMs, false);
  }
}

void MenuIngressi2Page::apriVoceVeicolo() {
  const VehicleEntry* entry = vehicleEntry();
  // The cursor is kept off this row without an entry, but the model is read again here, so null is
  // handled before the dereference.
  if (entry == nullptr) return;
  if (entry->page != kCalibration) {
    controller->goToPage(entry->page);
    return;
  }
  // Reached by the kCalibration entry, models 40 and 56: the command goes first, then the notice,
  // and the menu stays open.
  cockpit->attivaCalibrazioneAprilia();
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>CALIBRATION:</font><br>Calibration ON</P>"),
                       this, kCalibrationNoticeMs, false);
}
