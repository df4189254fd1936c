/*
 * Spells out the settings keys that come in numbered or lettered families, and registers them,
 * together with the single keys, in a store with a type and a default for each. The constructor
 * fills fixed arrays of strings, conversionKeys() hands out one shared constant instance, and
 * registerConversionKeys() walks those same arrays. A family key is therefore spelled in one
 * place, both for registration and for later reads and writes. Registration has to come before a
 * value is set or loaded, because the store has to know the key first.
 */
#include "vehicle/ConversionKeys.h"

#include "core/SettingsStore.h"
#include "vehicle/TipoMoto.h"

namespace {

// The position is the mode number that indexes the Panigale arrays, and the text becomes part of
// the key. Reordering or renaming an entry would detach values already saved in a settings file.
constexpr const char* kModi[4] = {"RACE", "SPORT", "WET", "MAP4"};
// The A entries fill positions 0..2 and the M entries 3..5. The registration relies on this split
// when it gives defaults to s and to s + 3.
constexpr const char* kSospensioni[6] = {"A1", "A2", "A3", "M1", "M2", "M3"};
constexpr const char* kMappeR1[4] = {"A", "B", "C", "D"};
// These suffixes are number words, so they cannot be built from an index as the CAN keys are. The
// comma belongs to the key text and separates nothing.
constexpr const char* kDecimaliAnalogici[12] = {
    "I,DECIMALI_UNO",    "I,DECIMALI_DUE",   "I,DECIMALI_TRE",    "I,DECIMALI_QUATTRO",
    "I,DECIMALI_CINQUE", "I,DECIMALI_SEI",   "I,DECIMALI_SETTE",  "I,DECIMALI_OTTO",
    "I,DECIMALI_NOVE",   "I,DECIMALI_DIECI", "I,DECIMALI_UNDICI", "I,DECIMALI_DODICI"};
constexpr const char* kAprc[6] = {"APRC_APRILIA_USER",   "APRC_APRILIA_STREET", "APRC_APRILIA_SPORT",
                                  "APRC_APRILIA_TRACK1", "APRC_APRILIA_TRACK2", "APRC_APRILIA_RACE"};
constexpr const char* kAsc[6] = {"ASC_APRILIA_A1", "ASC_APRILIA_A2", "ASC_APRILIA_A3",
                                 "ASC_APRILIA_M1", "ASC_APRILIA_M2", "ASC_APRILIA_M3"};
// Used as an array of characters: kTabelle[1] is 'B'.
constexpr const char* kTabelle = "ABC";

// Nearly even steps of about 113.6 from 0 to 1023, so an untouched sensor table is close to a
// straight line over the default range of an analog input.
constexpr float kPuntiDefault[ConversionKeys::kPunti] = {0,     113.6, 227.3, 340.9, 454.5,
                                                         568.1, 681.7, 795.3, 908.9, 1023};

// panigale("DTC", 1) gives "I,DTC_PANIGALE_SPORT". The index is not checked, so m must be 0..3.
std::string panigale(const char* gruppo, int m) {
  return std::string("I,") + gruppo + "_PANIGALE_" + kModi[m];
}

}  // namespace

ConversionKeys::ConversionKeys() {
  for (int n = 0; n < kIngressi; ++n) {
    // The arrays count from 0 but the key text from 1: analogMin[0] is "I,ANALOG1_MIN".
    const std::string base = "I,ANALOG" + std::to_string(n + 1);
    analogMin[n] = base + "_MIN";
    analogMax[n] = base + "_MAX";
    analogNam[n] = base + "_NAM";
  }
  for (int n = 0; n < 6; ++n) gears[n] = "I,GEARS" + std::to_string(n + 1);
  for (int i = 0; i < 12; ++i) decimali[i] = kDecimaliAnalogici[i];
  // The first 12 entries belong to the analog inputs and the rest to CAN channels counted from 0:
  // decimali[12] is "I,DECIMALI_CAN0" and decimali[139] is "I,DECIMALI_CAN127".
  for (int i = 12; i < kDecimali; ++i) decimali[i] = "I,DECIMALI_CAN" + std::to_string(i - 12);
  for (int t = 0; t < 3; ++t) {
    // The point comes before the table in the text: sensore[1][3] is "3,SENSOR_B".
    for (int i = 0; i < kPunti; ++i) sensore[t][i] = std::to_string(i) + ",SENSOR_" + kTabelle[t];
    // The explicit std::string is needed: a literal plus a char would move the pointer instead of
    // appending the letter.
    numeroSensor[t] = std::string("NUMERO_SENSOR_") + kTabelle[t];
  }
  // Unlike most numbered keys these count from 0, so the index goes into the text unchanged.
  for (int i = 0; i < 10; ++i) pSensor[i] = "P,SENSOR-" + std::to_string(i);
  for (int m = 0; m < 4; ++m) {
    apsPanigale[m] = panigale("APS", m);
    absPanigale[m] = panigale("ABS", m);
    ebcPanigale[m] = panigale("EBC", m);
    dtcPanigale[m] = panigale("DTC", m);
    dwcPanigale[m] = panigale("DWC", m);
    dscPanigale[m] = panigale("DSC", m);
    dqsPanigale[m] = panigale("DQS", m);
    ddaPanigale[m] = panigale("DDA", m);
    desPanigale[m] = panigale("DES", m);
    fixedPanigale[m] = panigale("FIXED", m);
    dynamicPanigale[m] = panigale("DYNAMIC", m);
    r1MappaN[m] = std::string("I,R1_MAPPA_") + kMappeR1[m];
    r1Blip[m] = std::string("I,R1_BLIP_") + kMappeR1[m];
    r1Ebm[m] = std::string("I,R1_EBM_") + kMappeR1[m];
    r1Abs[m] = std::string("I,R1_ABS_") + kMappeR1[m];
    // Keys 1..4 sit at positions 0..3, which is why the ZX10R setters subtract 1 from their
    // number.
    zx10rP[m] = "I,ZX10R_P" + std::to_string(m + 1);
    zx10rK[m] = "I,ZX10R_K" + std::to_string(m + 1);
  }
  for (int s = 0; s < 6; ++s) {
    r1Sospensioni[s] = std::string("I,R1_SOSPENSIONI_") + kSospensioni[s];
    cbrSospensioni[s] = std::string("I,CBR_SOSPENSIONI_") + kSospensioni[s];
    cbrSospensioni20[s] = std::string("I,CBR_SOSPENSIONI20_") + kSospensioni[s];
  }
  for (int i = 0; i < 5; ++i) cbrMappaN[i] = "I,CBR_MAPPA_" + std::to_string(i + 1);
  for (int i = 0; i < 3; ++i) {
    cbrMappa20N[i] = "I,CBR_MAPPA20_" + std::to_string(i + 1);
    bmwPro[i] = "I,BMW_PRO_" + std::to_string(i + 1);
  }
  for (int i = 0; i < 6; ++i) {
    aprc[i] = kAprc[i];
    asc[i] = kAsc[i];
  }
}

// The local static is built on the first call, and C++ makes that safe between threads. A settings
// object with static storage can thus use the keys while it is being constructed, whatever the
// order in which source files are initialised.
const ConversionKeys& conversionKeys() {
  static const ConversionKeys keys;
  return keys;
}

void registerConversionKeys(SettingsStore& store) {
  const ConversionKeys& k = conversionKeys();
  store.addFloat("I,VELOC1_CIRC", 1951);
  store.addUInt("I,VELOC1_PIGN", 16);
  store.addUInt("I,VELOC1_CORO", 45);
  store.addUInt("I,VELOC1_IMPU", 4);
  store.addFloat("I,VELOC2_CIRC", 1980);
  store.addUInt("I,VELOC2_PIGN", 1);
  store.addUInt("I,VELOC2_CORO", 1);
  store.addUInt("I,VELOC2_IMPU", 1);
  store.addUInt("I,MOTORE_IMPU", 2);
  for (int n = 0; n < ConversionKeys::kIngressi; ++n) {
    store.addFloat(k.analogMin[n], 0);
    store.addFloat(k.analogMax[n], 1023);
    // Positions 0..7 are named "1ANALOG" to "8ANALOG"; positions 8..11 become "EXT1" to "EXT4",
    // since n - 7 restarts the count at 1.
    store.addString(k.analogNam[n], n < 8 ? std::to_string(n + 1) + "ANALOG" : "EXT" + std::to_string(n - 7));
  }
  // Each ratio starts as its gear number, 1.0 to 6.0.
  for (int n = 0; n < 6; ++n) store.addFloat(k.gears[n], static_cast<float>(n + 1));
  store.addUInt("I,SOGLIA_BENZINA", 1023);
  store.addUInt("I,SOGLIA_OLIO", 1023);
  store.addUInt("I,VERSO_BENZINA", 1);
  store.addUInt("I,VERSO_OLIO", 1);
  store.addUInt(kChiaveTipoMoto, TipoMoto::kDefault);
  store.addUInt("I,CANALE_TPS", 1);
  store.addUInt("I,CANALE_LAMBDA", 2);
  store.addUInt("I,STECHIO_ATTIVA", 1);
  store.addUInt("I,DDA_ATTIVA", 0);
  store.addUInt("I,DQS_ATTIVA", 0);
  store.addUInt(kChiaveLivelloDtc, 0);
  // The suspension clicks start at 7, the middle of the 0..14 range their readers allow.
  for (const char* key : {"I,COM_REAR", "I,REB_REAR", "I,FRONT", "I,COM_FRONT", "I,REB_FRONT"})
    store.addUInt(key, 7);
  store.addUInt(kChiaveKawaTc, 1);
  store.addUInt(kChiaveKawaPower, 1);
  store.addUInt("I,DRAVOK", 0);
  store.addUInt("I,YEC", 0);
  store.addUInt(kChiaveTransponder, 0);
  store.addUInt(kChiaveTempopit, 0);
  store.addUInt("I,SCRIPT", 0);
  store.addUInt("I,SOGLIA_TEMP", 110);
  store.addFloat("I,SOGLIA_BATT", 12.5f);

  // Per riding mode.
  const struct {
    // A reference to an array of exactly four strings: nothing is copied, and a key group of
    // another size would not compile.
    const std::string (&chiavi)[4];
    unsigned valori[4];
  } panigale[] = {{k.apsPanigale, {0, 0, 0, 0}}, {k.absPanigale, {1, 2, 3, 1}},
                  {k.ebcPanigale, {2, 2, 2, 2}}, {k.dtcPanigale, {3, 4, 5, 3}},
                  {k.dwcPanigale, {3, 4, 5, 3}}, {k.dscPanigale, {2, 2, 2, 2}}};
  // Values follow the order of kModi: DTC starts at 3 for RACE, 4 for SPORT, 5 for WET and 3 for
  // MAP4. In all six groups MAP4 starts equal to RACE.
  for (const auto& gruppo : panigale)
    for (int m = 0; m < 4; ++m) store.addUInt(gruppo.chiavi[m], gruppo.valori[m]);
  store.addUInt("I,SCELTA_PANIGALE", 0);
  store.addUInt("I,MAPPA_PANIGALE", 0);
  const unsigned dqs[4] = {0, 1, 0, 0};
  const unsigned dda[4] = {1, 0, 0, 0};
  for (int m = 0; m < 4; ++m) store.addUInt(k.dqsPanigale[m], dqs[m]);
  for (int m = 0; m < 4; ++m) store.addUInt(k.ddaPanigale[m], dda[m]);

  for (const char* key : {"I,USER_ABS", "I,USER_DTC", "I,USER_DDC", "I,USER_ENGINE", "I,USER_LIMITER"})
    store.addUInt(key, 0);
  store.addUInt("I,R1_MAPPA", 0);
  const unsigned r1Mappe[4] = {16968, 16969, 37522, 42651};
  for (int m = 0; m < 4; ++m) store.addUInt(k.r1MappaN[m], r1Mappe[m]);
  for (int m = 0; m < 4; ++m) {
    store.addUInt(k.r1Blip[m], 0);
    store.addUInt(k.r1Ebm[m], 0);
    store.addUInt(k.r1Abs[m], 0);
  }
  store.addUInt("I,BMW_MAPPA_PRO", 0);
  for (int i = 0; i < 3; ++i) store.addUInt(k.bmwPro[i], 0);
  const unsigned r1Sospensioni[6] = {169125, 169125, 169125, 537071, 737940, 748191};
  for (int s = 0; s < 6; ++s) store.addUInt(k.r1Sospensioni[s], r1Sospensioni[s]);

  store.addUInt("I,ZX10R_EBC", 0);
  store.addUInt("I,ZX10R_KQS", 0);
  store.addUInt("I,ZX10R_KLCM", 0);
  store.addUInt("I,ZX10R_RIDER", 0);
  store.addUInt("I,ZX10R_MODO", 1);
  for (int n = 0; n < 4; ++n) store.addUInt(k.zx10rP[n], 1);
  for (int n = 0; n < 4; ++n) store.addUInt(k.zx10rK[n], 1);

  store.addUInt("I,CBR_MAPPA20", 0);
  const unsigned cbrMappe20[3] = {401, 938, 1221};
  for (int i = 0; i < 3; ++i) store.addUInt(k.cbrMappa20N[i], cbrMappe20[i]);
  // A1..A3 share one default, while the next loop adds 3 to reach M1..M3, which have one each.
  for (int s = 0; s < 3; ++s) store.addUInt(k.cbrSospensioni20[s], 169125);
  const int cbrSospensioni20M[3] = {476493, 407882, 201761};
  for (int s = 0; s < 3; ++s) store.addInt(k.cbrSospensioni20[s + 3], cbrSospensioni20M[s]);
  store.addInt("I,CBR20_QS", 17);
  store.addInt("I,CBR20_FIX", 0);
  store.addUInt("I,CBR_MAPPA", 0);
  const unsigned cbrMappe[5] = {401, 938, 1221, 1705, 2346};
  for (int i = 0; i < 5; ++i) store.addUInt(k.cbrMappaN[i], cbrMappe[i]);
  for (int s = 0; s < 3; ++s) store.addUInt(k.cbrSospensioni[s], 169125);
  const int cbrSospensioniM[3] = {340169, 305316, 201794};
  for (int s = 0; s < 3; ++s) store.addInt(k.cbrSospensioni[s + 3], cbrSospensioniM[s]);
  store.addUInt("I,CBR_LIVELLI", 58);

  // Only the 12 analog inputs start without a choice of decimals; the CAN entries get 1 further
  // down.
  for (int i = 0; i < 12; ++i) store.addUInt(k.decimali[i], kDecimaliNessunaScelta);
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < ConversionKeys::kPunti; ++i) store.addFloat(k.sensore[t][i], kPuntiDefault[i]);
  for (int t = 0; t < 3; ++t) store.addUInt(k.numeroSensor[t], ConversionKeys::kPunti);

  store.addUInt("APRILIA_ABS", 1);
  store.addUInt("APRILIA_PIT", 1);
  store.addUInt("APRILIA_LIMITER", 50);
  store.addUInt("APRILIA_ABS_LEVEL", 1);
  store.addUInt(kChiaveApriliaRide, 0);
  store.addUInt("APRILIA_AQS", 1);
  store.addUInt(kChiaveApriliaCurrentRide, 0);
  const int aprc[6] = {43354, 44911, 43610, 5434, 54309, 21834};
  for (int i = 0; i < 6; ++i) store.addInt(k.aprc[i], aprc[i]);
  const int asc[6] = {7690103, 5592405, 5244245, 268938700, 268947094, 269345659};
  for (int i = 0; i < 6; ++i) store.addInt(k.asc[i], asc[i]);
  store.addInt("LIMITER_V4", 0);
  for (int i = 0; i < 10; ++i) store.addInt(k.pSensor[i], 0);
  store.addUInt("I,LAMBDA_INTERNA", 1);
  store.addString("I,NOME_KDS", "Vuoto");
  store.addUInt("I,KDS_ATTIVA", 0);
  store.addUInt("I,GMT94", 0);
  store.addUInt("PILOTA1_SBK", 0);
  for (int i = 12; i < ConversionKeys::kDecimali; ++i) store.addUInt(k.decimali[i], 1);
  const unsigned fixed[4] = {9608421, 11946386, 12023261, 9608421};
  const unsigned dynamic[4] = {171084963, 173184165, 173184165, 173184165};
  for (int m = 0; m < 4; ++m) store.addUInt(k.desPanigale[m], 0);
  for (int m = 0; m < 4; ++m) store.addUInt(k.fixedPanigale[m], fixed[m]);
  for (int m = 0; m < 4; ++m) store.addUInt(k.dynamicPanigale[m], dynamic[m]);
  // Seventeen '0' characters, the length of a standard VIN, so the field has its full width before
  // a number is entered.
  store.addString(kChiaveNumeroTelaio, std::string(17, '0'));
  store.addString(kChiaveDataCertificato, kDataCertificatoDefault);
}
