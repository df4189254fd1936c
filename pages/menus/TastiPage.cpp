/*
 * Lets the user browse six rows and change one value at a time, working on copies of the settings
 * held in the page. loadPageData fills the copies, step changes the one on the current row,
 * refreshValues turns them into text and savePageData hands them to three settings objects. DN
 * long opens an edit and UP long closes it, which is the moment of saving; the short keys move the
 * cursor or step the value, depending on editing. The channel row is not stored: it picks whose
 * decimals the next row shows.
 */
#include "pages/menus/TastiPage.h"

#include <algorithm>
#include <iterator>

#include "can/CanSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values double as row numbers in PageRows, so they must follow the order in which the
// constructor adds the rows.
enum Row { kRowUpLong, kRowUpShort, kRowDnLong, kRowPageChange, kRowChannel, kRowDecimals, kRowSpare };
constexpr int kLastRow = kRowDecimals;
constexpr int kRowSpacing = 5;
constexpr int kGapAbove = 5;
constexpr int kGapBelow = 25;
constexpr int kSpareCaptionWidth = 600;

constexpr int kMaxPageChange = 2;
constexpr int kMaxDecimals = 4;
// Shown as Auto or Default instead of a number; equal to kMaxDecimals, so stepping can reach it.
constexpr int kAutoDecimals = 4;
constexpr int kAnalogInputs = ConversionSettings::kIngressiAnalogici;
// CAN channel c keeps its decimals in slot c + 4 (channels 8 to 135).
constexpr int kCanSlotOffset = 4;

// Indexed by the stored action code, so moving an entry would give saved codes another name. The
// strings are only marked here; the constructor translates them.
const char* const kActionNames[TastiPage::kAzioni] = {
    QT_TRANSLATE_NOOP("TastiPage", "Download rapido"),  QT_TRANSLATE_NOOP("TastiPage", "Visualizza tempi"),
    QT_TRANSLATE_NOOP("TastiPage", "Azzeramento pot."), QT_TRANSLATE_NOOP("TastiPage", "Pagina Box"),
    QT_TRANSLATE_NOOP("TastiPage", "Diagnosi"),         QT_TRANSLATE_NOOP("TastiPage", "Tabella stechio"),
    QT_TRANSLATE_NOOP("TastiPage", "Niente"),           QT_TRANSLATE_NOOP("TastiPage", "Menu"),
    QT_TRANSLATE_NOOP("TastiPage", "Cambia pagina"),    QT_TRANSLATE_NOOP("TastiPage", "TPMS"),
    QT_TRANSLATE_NOOP("TastiPage", "KDS ON/OFF"),       QT_TRANSLATE_NOOP("TastiPage", "Video"),
    QT_TRANSLATE_NOOP("TastiPage", "Send mail"),
};

const char* const kPageChangeNames[kMaxPageChange + 1] = {"Finish", "Vel1", "OFF"};

}  // namespace

TastiPage::TastiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Opzioni Visualizzazione  "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)),
      cockpit(cockpit),
      i2c(i2c) {
  for (int code = 0; code < kAzioni; ++code) names[code] = tr(kActionNames[code]);
  std::fill(std::begin(decimals), std::end(decimals), kAutoDecimals);
  struct Line {
    const char* caption;
    int captionWidth;
    int valueWidth;
  };
  // Listed in the order of Row. Each pair of widths adds up to 745 (350 + 395, 450 + 295, 400 +
  // 345): a longer caption takes its room from the value.
  const Line lines[] = {
      {QT_TR_NOOP("Tasto UP lungo:"), 350, 395}, {QT_TR_NOOP("Tasto UP corto:"), 350, 395},
      {QT_TR_NOOP("Tasto DN lungo:"), 350, 395}, {QT_TR_NOOP("Auto cambio pagina:"), 450, 295},
      {QT_TR_NOOP("Canale:"), 400, 345},         {QT_TR_NOOP("Numero decimali:"), 400, 345},
  };
  for (const Line& l : lines) {
    const int row = rows->addValueRow(tr(l.caption));
    PagePattern::setRowWidths(*rows, row, l.captionWidth, l.valueWidth);
  }
  // A blank seventh line that the cursor never reaches.
  PagePattern::setRowWidths(*rows, rows->addLinkRow(QStringLiteral(" ")), kSpareCaptionWidth);
  PagePattern::setRowSpacing(*rows, kRowSpacing);
  rows->setRowCursor(0);
}

// A code outside 0 to 12 gets names[13], which the constructor never fills, so an unknown stored
// action shows as blank.
QString TastiPage::actionName(int code) const {
  return code >= 0 && code < kAzioni ? names[code] : names[kAzioni];
}

// An analog input's index is its slot. Beyond them channelIndex counts through the active CAN
// channels, and the channel found is shifted by 4: channel 8 gives slot 12, channel 135 gives 139,
// the last of the 140. Callers must check for -1 before indexing decimals.
int TastiPage::selectedSlot() const {
  if (channelIndex < kAnalogInputs) return channelIndex;
  const int canale = canSettings.getCanaleAttivo(channelIndex - kAnalogInputs);
  return canale < 0 ? -1 : canale + kCanSlotOffset;
}

void TastiPage::loadPageData() {
  for (int slot = 0; slot < kSlots; ++slot) {
    decimals[slot] = static_cast<int>(conversionSettings.getDecimali(static_cast<unsigned>(slot)));
  }
  upLongAction = static_cast<int>(opzioniSettings.getTastoUpLungo());
  upShortAction = static_cast<int>(opzioniSettings.getTastoUpCorto());
  dnLongAction = static_cast<int>(opzioniSettings.getTastoDnLungo());
  pageChangeMode = static_cast<int>(visualSettingsPista.getCambio());
  // Must come before currentRow is reset below: the row to unmark is the one that was being
  // edited, not row 0.
  rows->setEditing(currentRow, false);
  editing = false;
  // No row shows or edits this value; savePageData writes it back as loaded.
  messageTime = static_cast<int>(opzioniSettings.getTempoSms());
  channelIndex = 0;
  refreshValues();
  currentRow = 0;
  rows->setRowCursor(0);
}

void TastiPage::savePageData() {
  opzioniSettings.setTastoUpLungo(upLongAction);
  opzioniSettings.setTastoUpCorto(upShortAction);
  opzioniSettings.setTastoDnLungo(dnLongAction);
  visualSettingsPista.setCambio(static_cast<unsigned>(pageChangeMode));
  for (int slot = 0; slot < kSlots; ++slot) {
    conversionSettings.setDecimali(static_cast<unsigned>(slot), static_cast<unsigned>(decimals[slot]));
  }
  opzioniSettings.setTempoSms(static_cast<unsigned>(messageTime));
  opzioniSettings.save();
  visualSettingsPista.save();
  conversionSettings.salva();
}

void TastiPage::refreshValues() {
  rows->setValue(kRowUpLong, actionName(upLongAction));
  rows->setValue(kRowUpShort, actionName(upShortAction));
  rows->setValue(kRowDnLong, actionName(dnLongAction));
  rows->setValue(kRowPageChange, pageChangeMode >= 0 && pageChangeMode <= kMaxPageChange
                                     ? kPageChangeNames[pageChangeMode]
                                     : "");
  // A slot of -1 leaves both the channel name and its decimals blank.
  const int slot = selectedSlot();
  const bool analog = channelIndex < kAnalogInputs;
  QString channelName;
  if (analog) {
    channelName = QString::fromStdString(conversionSettings.canaleAnalogico(channelIndex + 1).nome);
  } else if (slot >= 0) {
    channelName = QString::fromStdString(canSettings.getNomeCanale(slot - kCanSlotOffset));
  }
  rows->setValue(kRowChannel, channelName);
  QString decimalsText;
  if (slot >= 0) {
    const int value = decimals[slot];
    decimalsText =
        value == kAutoDecimals ? (analog ? tr("Auto") : tr("Default")) : QString::asprintf("%2d", value);
  }
  rows->setValue(kRowDecimals, decimalsText);
}

void TastiPage::step(bool up) {
  const auto change = [up](int value, int maximum) {
    return up ? PagePattern::increased(value, maximum) : PagePattern::decreased(value, 0);
  };
  switch (currentRow) {
    case kRowUpLong:
      upLongAction = change(upLongAction, maxAction);
      break;
    case kRowUpShort:
      upShortAction = change(upShortAction, maxAction);
      break;
    case kRowDnLong:
      dnLongAction = change(dnLongAction, maxAction);
      break;
    case kRowPageChange:
      pageChangeMode = change(pageChangeMode, kMaxPageChange);
      break;
    case kRowChannel:
      // The range spans the analog inputs and then the active CAN channels: with three active, the
      // last index is kAnalogInputs + 2.
      channelIndex = change(channelIndex, kAnalogInputs - 1 + canSettings.getNumeroCanaliAttivi());
      break;
    case kRowDecimals:
      // A channel without a slot is left alone, since index -1 lies outside decimals.
      if (const int slot = selectedSlot(); slot >= 0) decimals[slot] = change(decimals[slot], kMaxDecimals);
      break;
    default:
      break;
  }
  // A model without a diagnosis page skips that action both ways; a stored
  // one is corrected by the first step of any row.
  if (!conversionSettings.hasFunzioneTasto4()) {
    // Runs after the switch, so a step up from 3 lands on 4 and moves on to 5, and a step down
    // from 5 ends at 3.
    for (int* action : {&upLongAction, &upShortAction, &dnLongAction}) {
      if (*action == kAzioneDiagnosi) *action = up ? kAzioneDiagnosi + 1 : kAzioneDiagnosi - 1;
    }
  }
  refreshValues();
}

void TastiPage::handleKeyUpShort() {
  if (editing) {
    step(true);
    return;
  }
  currentRow = PagePattern::rowAbove(currentRow, 0, kLastRow);
  rows->setRowCursor(currentRow);
}

void TastiPage::handleKeyDownShort() {
  if (editing) {
    step(false);
    return;
  }
  currentRow = PagePattern::rowBelow(currentRow, 0, kLastRow);
  rows->setRowCursor(currentRow);
}

void TastiPage::handleKeyDownLong() {
  if (editing) return;
  editing = true;
  refreshValues();
  rows->setEditing(currentRow, true);
}

// Leaves the page outside an edit. Inside one it ends the edit and saves; no key drops a change,
// as step has already altered the copy.
void TastiPage::handleKeyUpLong() {
  if (!editing) {
    controller->back();
    return;
  }
  editing = false;
  rows->setEditing(currentRow, false);
  savePageData();
}
