/*
 * Keeps the display settings twice: as raw words in the key/value store, and as members that the
 * getters read. The constructor registers the keys before load(), because a load takes only the
 * lines of registered keys. Setters write the store and then update the members. Many members get
 * a fallback in refresh() when the stored value is out of range, while the store keeps the
 * original; others are cached as they are, and the predictive ones are checked when read.
 */
#include "core/VisualSettings.h"

#include <QDebug>

#include "core/CurrentModel.h"
#include "core/Edition.h"

namespace {

// The default of each box page cell, and the answer for a cell that does not exist.
constexpr unsigned kEmptyItem = 22;
constexpr unsigned kDisplayItems = 167;
constexpr unsigned kRpmScaleTop = 20000;

std::string areaKey(int area) { return "visualItem_area" + std::to_string(area); }

// Page 1, cell 2 gives "sceltaPagina-1-2-". These texts are the keys in the settings file, so
// changing them makes a load ignore the values already saved.
std::string gridKey(int page, int cell) {
  return "sceltaPagina-" + std::to_string(page) + "-" + std::to_string(cell) + "-";
}

bool isCell(int page, int cell) {
  return page >= 0 && page < VisualSettings::kBoxPages && cell >= 0 && cell < VisualSettings::kBoxCells;
}

// The limit is exclusive, and a bad value is replaced, not clamped: below(9, 5, 1) gives 1, not 4.
unsigned below(unsigned value, unsigned limit, unsigned fallback) { return value < limit ? value : fallback; }

}  // namespace

const unsigned VisualSettings::kStiliSfondo = Edition::bluetoothOnly ? 6 : 8;

VisualSettings::VisualSettings(const std::string& path) : SettingsFile(path) {
  store_.addUInt("tipoVel", 1);
  store_.addUInt("unitaVel", 0);
  store_.addInt("rpmMin", 0);
  store_.addInt("rpmMax", 15000);
  store_.addUInt(areaKey(1), 24);
  store_.addUInt(areaKey(2), 21);
  store_.addUInt(areaKey(3), 0);
  store_.addUInt(areaKey(4), 10);
  store_.addUInt("coloreSfondo", 0);
  store_.addInt("cambio", 0);
  store_.addInt("paginabox", 0);
  store_.addInt("predictiveMode", 0);
  store_.addInt("predictiveReference", 0);
  for (int page = 0; page < kBoxPages; ++page)
    for (int cell = 0; cell < kBoxCells; ++cell) store_.addUInt(gridKey(page, cell), kEmptyItem);
  load();
}

// The cache is always what a refresh makes of the store, so copying the
// store and refreshing copies every member.
VisualSettings::VisualSettings(const VisualSettings& other) : SettingsFile(other) { refresh(); }

VisualSettings& VisualSettings::operator=(const VisualSettings& other) {
  SettingsFile::operator=(other);
  return *this;
}

void VisualSettings::refresh() {
  tipoVel_ = below(store_.getUInt("tipoVel"), 5, 1);
  // Stored atomically so that a reader in another thread gets a whole value; relaxed order
  // promises nothing about the other members.
  unitaVel_.store(below(store_.getUInt("unitaVel"), 4, 0), std::memory_order_relaxed);
  // The entry is an Int read as unsigned, so a stored -1 arrives as 4294967295 and falls back to
  // 0. The + 1 lets 20000 itself pass.
  rpmMin_ = below(store_.getUInt("rpmMin"), kRpmScaleTop + 1, 0);
  rpmMax_ = below(store_.getUInt("rpmMax"), kRpmScaleTop + 1, 15000);
  for (int area = 1; area <= 4; ++area)
    visualItemArea_[area - 1] = below(store_.getUInt(areaKey(area)), kDisplayItems, 0);
  coloreSfondo_ = below(store_.getUInt("coloreSfondo"), 8, 0);
  cambio_ = below(store_.getUInt("cambio"), 3, 0);
  paginabox_ = store_.getUInt("paginabox");
  predictiveMode_ = store_.getUInt("predictiveMode");
  predictiveReference_ = store_.getUInt("predictiveReference");
  for (int page = 0; page < kBoxPages; ++page)
    for (int cell = 0; cell < kBoxCells; ++cell)
      sceltaPagina_[page][cell] = store_.getUInt(gridKey(page, cell));
}

// The store takes the value unchecked and refresh() decides what is shown: an rpmMin of 25000
// stays stored but is cached as 0. Nothing here saves the file.
void VisualSettings::setAndRefresh(const std::string& key, unsigned value) {
  store_.setUInt(key, value);
  refresh();
}

unsigned VisualSettings::getColoreSfondo() const {
  const unsigned model = CurrentModel::code();
  // These two models show style 4 whatever is stored, and the stored choice is left alone.
  if (model == 68 || model == 89) return 4;
  // A style the edition lacks (a full edition's "Tech" in the Bluetooth-only
  // one) stays stored and shows as the standard style.
  if (coloreSfondo_ >= kStiliSfondo) return 0;
  return coloreSfondo_;
}

unsigned VisualSettings::getVisualItemArea(int area) const {
  // An area outside 1..4 reads as area 1, whereas the setter refuses it.
  return area >= 2 && area <= 4 ? visualItemArea_[area - 1] : visualItemArea_[0];
}

unsigned VisualSettings::getSceltaPagina(int page, int cell) const {
  if (!isCell(page, cell)) {
    qWarning("ERROR: box page cell %d-%d does not exist", page, cell);
    return kEmptyItem;
  }
  return sceltaPagina_[page][cell];
}

int VisualSettings::getPredictiveMode() const {
  // A negative value passed to the setter is held as a large unsigned one, so it reads as 0 here,
  // like any value above 1.
  return predictiveMode_ <= 1 ? static_cast<int>(predictiveMode_) : 0;
}

int VisualSettings::getPredictiveReference() const {
  return predictiveReference_ <= 1 ? static_cast<int>(predictiveReference_) : 0;
}

void VisualSettings::setTipoVel(unsigned value) { setAndRefresh("tipoVel", value); }
void VisualSettings::setColoreSfondo(unsigned value) { setAndRefresh("coloreSfondo", value); }
void VisualSettings::setCambio(unsigned value) { setAndRefresh("cambio", value); }
void VisualSettings::setUnitaVel(unsigned value) { setAndRefresh("unitaVel", value); }
void VisualSettings::setRpmMin(unsigned value) { setAndRefresh("rpmMin", value); }
void VisualSettings::setRpmMax(unsigned value) { setAndRefresh("rpmMax", value); }
void VisualSettings::setPredictiveMode(int value) {
  setAndRefresh("predictiveMode", static_cast<unsigned>(value));
}

void VisualSettings::setPredictiveReference(int value) {
  setAndRefresh("predictiveReference", static_cast<unsigned>(value));
}

void VisualSettings::setVisualItemArea(unsigned item, int area) {
  if (area < 1 || area > 4) {
    qWarning("ERROR: display area %d does not exist", area);
    return;
  }
  setAndRefresh(areaKey(area), item);
}

void VisualSettings::setSceltaPagina(int page, int cell, unsigned item) {
  // The indexes must be checked before the key is built, since only cells inside the grid have a
  // registered key. The item itself is not checked.
  if (!isCell(page, cell)) {
    qWarning("ERROR: box page cell %d-%d does not exist", page, cell);
    return;
  }
  setAndRefresh(gridKey(page, cell), item);
}

void VisualSettings::setPaginabox(unsigned value) {
  store_.setUInt("paginabox", value);
  // Updating this one member is enough, because refresh() would copy paginabox unchanged too; the
  // other keys need not be read again.
  paginabox_ = value;
}

void VisualSettings::setPaginaboxFlag(unsigned value) { setPaginabox(value); }
