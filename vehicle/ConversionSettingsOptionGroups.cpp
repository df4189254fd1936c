// The indexed ECU option groups of the model pages, the sensor-table points
// and sizes and the gear ratios. Each accessor reaches one key of the store;
// none refreshes the cache or writes the file. An index outside its group
// writes nothing and reads 0, so that no page can name a key that does not
// exist.
#include <QDebug>
#include <string>

#include "vehicle/ConversionSettings.h"

namespace {

// Turns a small index into a named key of the settings store and reads or writes the one value
// behind it. The tables here hold the varying part of each key, and their order is the index
// callers use, so moving an entry would attach saved values to another setting. The Panigale,
// sensor and gear accessors work on the store, while the R1, CBR, BMW and Aprilia setters also
// copy the value into cache_, which keeps the two in step without a reload.
constexpr const char* kModi[4] = {"RACE", "SPORT", "WET", "MAP4"};
constexpr const char* kMappeR1[4] = {"A", "B", "C", "D"};
constexpr const char* kSospensioni[6] = {"A1", "A2", "A3", "M1", "M2", "M3"};
// Whole keys, unlike the suffixes above: setAprcAprilia passes them on as they stand, with no "I,"
// in front.
constexpr const char* kAprc[6] = {"APRC_APRILIA_USER",   "APRC_APRILIA_STREET", "APRC_APRILIA_SPORT",
                                  "APRC_APRILIA_TRACK1", "APRC_APRILIA_TRACK2", "APRC_APRILIA_RACE"};
constexpr char kTabelle[3] = {'A', 'B', 'C'};

// Does not check m: the caller must keep it below 4, or kModi is read past its end. "APS" with m 2
// gives "I,APS_PANIGALE_WET".
std::string chiavePanigale(const char* gruppo, unsigned m) {
  return std::string("I,") + gruppo + "_PANIGALE_" + kModi[m];
}

// Adds no separator, so the prefix must bring its own: "I,CBR_MAPPA_" and 1 give "I,CBR_MAPPA_1".
std::string chiaveNumerata(const char* prefisso, unsigned n) { return prefisso + std::to_string(n); }

}  // namespace

// Riding modes of the Ducati Panigale and V4: 0 RACE, 1 SPORT, 2 WET, 3 MAP4.

void ConversionSettings::setApsPanigale(unsigned value, unsigned m) {
  // The test has to come before the key is built, since chiavePanigale indexes kModi with m. A
  // negative argument arrives as a huge unsigned number and is dropped by the same test.
  if (m < 4) scriviUInt(chiavePanigale("APS", m), value);
}
void ConversionSettings::setAbsPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("ABS", m), value);
}
void ConversionSettings::setEbcPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("EBC", m), value);
}
void ConversionSettings::setDtcPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("DTC", m), value);
}
void ConversionSettings::setDwcPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("DWC", m), value);
}
void ConversionSettings::setDscPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("DSC", m), value);
}
void ConversionSettings::setDqsPanigale(unsigned value, unsigned m) {
  if (m < 4) scriviUInt(chiavePanigale("DQS", m), value);
}

unsigned ConversionSettings::leggiApsPanigale(unsigned m) const {
  // A 0 for a mode outside the group looks the same as a stored 0, so a caller that must tell them
  // apart has to check m itself.
  return m < 4 ? leggiUInt(chiavePanigale("APS", m)) : 0;
}
unsigned ConversionSettings::leggiAbsPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("ABS", m)) : 0;
}
unsigned ConversionSettings::leggiDtcPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("DTC", m)) : 0;
}
unsigned ConversionSettings::leggiDwcPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("DWC", m)) : 0;
}
unsigned ConversionSettings::leggiDscPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("DSC", m)) : 0;
}
unsigned ConversionSettings::leggiDqsPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("DQS", m)) : 0;
}
unsigned ConversionSettings::leggiDdaPanigale(unsigned m) const {
  return m < 4 ? leggiUInt(chiavePanigale("DDA", m)) : 0;
}

// The limit is applied on reading and leaves the store alone: with model 93 a stored 3 reads as 2,
// and under another model it reads as 3 again. The model comes from the cache, not from the store.
unsigned ConversionSettings::leggiEbcPanigale(unsigned m) const {
  const unsigned value = m < 4 ? leggiUInt(chiavePanigale("EBC", m)) : 0;
  // The V4R (93) takes engine-brake levels 0..2 only.
  return cache_.tipoMoto == 93 && value > 2 ? 2 : value;
}

// Groups mirrored in the cache: the member follows the store at once.

void ConversionSettings::setR1MappaN(unsigned value, unsigned i) {
  // Leaves before both writes, so a bad index can neither create a key nor write past the end of
  // the cached array.
  if (i >= 4) return;
  scriviUInt(std::string("I,R1_MAPPA_") + kMappeR1[i], value);
  cache_.r1MappaN[i] = value;
}

void ConversionSettings::setR1Blip(unsigned value, unsigned i) {
  if (i >= 4) return;
  scriviUInt(std::string("I,R1_BLIP_") + kMappeR1[i], value);
  cache_.r1Blip[i] = value;
}

void ConversionSettings::setR1Ebm(unsigned value, unsigned i) {
  if (i >= 4) return;
  scriviUInt(std::string("I,R1_EBM_") + kMappeR1[i], value);
  cache_.r1Ebm[i] = value;
}

void ConversionSettings::setR1Abs(unsigned value, unsigned i) {
  if (i >= 4) return;
  scriviUInt(std::string("I,R1_ABS_") + kMappeR1[i], value);
  cache_.r1Abs[i] = value;
}

void ConversionSettings::setR1Sospensioni(unsigned value, unsigned i) {
  if (i >= 6) return;
  scriviUInt(std::string("I,R1_SOSPENSIONI_") + kSospensioni[i], value);
  cache_.r1Sospensioni[i] = value;
}

void ConversionSettings::setCbrMappaN(unsigned value, unsigned i) {
  if (i >= 5) return;
  // Keys count from 1 and the cache from 0: i 0 goes to "I,CBR_MAPPA_1" and slot 0, i 4 to
  // "I,CBR_MAPPA_5" and slot 4.
  scriviUInt(chiaveNumerata("I,CBR_MAPPA_", i + 1), value);
  cache_.cbrMappaN[i] = value;
}

void ConversionSettings::setCbrSospensioni(unsigned value, unsigned i) {
  if (i >= 6) return;
  scriviUInt(std::string("I,CBR_SOSPENSIONI_") + kSospensioni[i], value);
  cache_.cbrSospensioni[i] = value;
}

void ConversionSettings::setCbrMappa20N(unsigned value, unsigned i) {
  if (i >= 3) return;
  scriviUInt(chiaveNumerata("I,CBR_MAPPA20_", i + 1), value);
  cache_.cbrMappa20N[i] = value;
}

void ConversionSettings::setCbrSospensioni20(unsigned value, unsigned i) {
  if (i >= 6) return;
  scriviUInt(std::string("I,CBR_SOSPENSIONI20_") + kSospensioni[i], value);
  cache_.cbrSospensioni20[i] = value;
}

void ConversionSettings::setBmwPro(unsigned value, unsigned i) {
  if (i >= 3) return;
  scriviUInt(chiaveNumerata("I,BMW_PRO_", i + 1), value);
  cache_.bmwPro[i] = value;
}

void ConversionSettings::setAprcAprilia(int value, unsigned i) {
  if (i >= 6) return;
  scriviInt(kAprc[i], value);
  // The store keeps the sign but the cache is unsigned: -1 is cached as 4294967295, so a reader of
  // the cache must convert back to a signed type.
  cache_.aprcAprilia[i] = static_cast<std::uint32_t>(value);
}

// Sensor tables 0..2 (A, B, C) with points 0..9, and gear ratios 1..6.

void ConversionSettings::setNumeroSensor(unsigned t, unsigned size) {
  // The prefix is made a std::string first because adding a char to a plain literal would move the
  // pointer instead of appending the letter.
  if (t < 3) scriviUInt(std::string("NUMERO_SENSOR_") + kTabelle[t], size);
}

unsigned ConversionSettings::leggiNumeroSensor(unsigned t) const {
  return t < 3 ? leggiUInt(std::string("NUMERO_SENSOR_") + kTabelle[t]) : 0;
}

void ConversionSettings::setTabellaSensore(unsigned t, unsigned punto, float value) {
  if (t >= 3) return;
  if (punto >= static_cast<unsigned>(kPuntiTabella)) {
    qWarning("ERROR: ConversionSettings::setTabellaSensore: no point %u", punto);
    return;
  }
  // The point number leads the key, where other groups have "I": table 1, point 3 is "3,SENSOR_B".
  scriviFloat(std::to_string(punto) + ",SENSOR_" + kTabelle[t], value);
}

float ConversionSettings::leggiTabellaSensore(unsigned t, unsigned punto) const {
  if (t >= 3) return 0;
  if (punto >= static_cast<unsigned>(kPuntiTabella)) {
    qWarning("ERROR: ConversionSettings::leggiTabellaSensore: no point %u", punto);
    return 0;
  }
  return leggiFloat(std::to_string(punto) + ",SENSOR_" + kTabelle[t]);
}

float ConversionSettings::leggiGears(int n) const {
  // Tested while n is still signed, so 0 and negative gears are caught before the cast below. Gear
  // 3 reads "I,GEARS3".
  if (n < 1 || n > 6) {
    qWarning("ERROR: ConversionSettings::leggiGears: no gear %d", n);
    return 0;
  }
  return leggiFloat(chiaveNumerata("I,GEARS", static_cast<unsigned>(n)));
}
