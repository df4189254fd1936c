#include "vehicle/ConversionSettings.h"

#include "core/StringConversions.h"

#include <QDebug>
#include <algorithm>
#include <regex>

#include "can/CanSettings.h"

namespace {

constexpr const char* kTipoMoto = "I,TIPO_SENSORE_ACQUA";
constexpr const char* kLivelloDtc = "I,LIVELLO_DTC";
constexpr const char* kKawaTc = "I,KAWA_TC";
constexpr const char* kKawaPower = "I,KAWA_POWER";
constexpr const char* kTransponder = "I,TRANSPONDER";
constexpr const char* kTempopit = "I,TEMPOPIT";
constexpr const char* kApriliaRide = "APRILIA_RIDE";
constexpr const char* kApriliaCurrentRide = "APRILIA_CURRENT_RIDE";
constexpr const char* kNumeroTelaio = "numeroTelaio";
constexpr const char* kDataCertificatoDefault = "2022-2-1";

constexpr const char* kModi[4] = {"RACE", "SPORT", "WET", "MAP4"};
constexpr const char* kSospensioni[6] = {"A1", "A2", "A3", "M1", "M2", "M3"};
constexpr const char* kMappeR1[4] = {"A", "B", "C", "D"};
constexpr const char* kDecimaliAnalogici[12] = {
    "I,DECIMALI_UNO",    "I,DECIMALI_DUE",   "I,DECIMALI_TRE",    "I,DECIMALI_QUATTRO",
    "I,DECIMALI_CINQUE", "I,DECIMALI_SEI",   "I,DECIMALI_SETTE",  "I,DECIMALI_OTTO",
    "I,DECIMALI_NOVE",   "I,DECIMALI_DIECI", "I,DECIMALI_UNDICI", "I,DECIMALI_DODICI"};
constexpr const char* kAprc[6] = {"APRC_APRILIA_USER",   "APRC_APRILIA_STREET", "APRC_APRILIA_SPORT",
                                  "APRC_APRILIA_TRACK1", "APRC_APRILIA_TRACK2", "APRC_APRILIA_RACE"};
constexpr const char* kAsc[6] = {"ASC_APRILIA_A1", "ASC_APRILIA_A2", "ASC_APRILIA_A3",
                                 "ASC_APRILIA_M1", "ASC_APRILIA_M2", "ASC_APRILIA_M3"};
constexpr const char* kTabelle = "ABC";

constexpr float kPuntiDefault[ConversionSettings::kPuntiTabella] = {0,     113.6, 227.3, 340.9, 454.5,
                                                                    568.1, 681.7, 795.3, 908.9, 1023};

// What the displays read as "no choice" (they show their own default).
constexpr unsigned kDecimaliNessunaScelta = 4;

// Keys built from an index, made once on first use.
struct Chiavi {
  std::string analogMin[ConversionSettings::kIngressiAnalogici];
  std::string analogMax[ConversionSettings::kIngressiAnalogici];
  std::string analogNam[ConversionSettings::kIngressiAnalogici];
  std::string gears[6];
  std::string decimali[ConversionSettings::kDecimali];
  std::string sensore[3][ConversionSettings::kPuntiTabella];
  std::string numeroSensor[3];
  std::string pSensor[10];
  std::string ddaPanigale[4], desPanigale[4], fixedPanigale[4], dynamicPanigale[4];
  std::string r1MappaN[4], r1Blip[4], r1Ebm[4], r1Abs[4], r1Sospensioni[6];
  std::string cbrMappaN[5], cbrMappa20N[3], cbrSospensioni[6], cbrSospensioni20[6];
  std::string zx10rP[4], zx10rK[4];
  std::string bmwPro[3];

  Chiavi() {
    for (int n = 0; n < ConversionSettings::kIngressiAnalogici; ++n) {
      const std::string base = "I,ANALOG" + std::to_string(n + 1);
      analogMin[n] = base + "_MIN";
      analogMax[n] = base + "_MAX";
      analogNam[n] = base + "_NAM";
    }
    for (int n = 0; n < 6; ++n) gears[n] = "I,GEARS" + std::to_string(n + 1);
    for (int i = 0; i < 12; ++i) decimali[i] = kDecimaliAnalogici[i];
    for (int i = 12; i < ConversionSettings::kDecimali; ++i)
      decimali[i] = "I,DECIMALI_CAN" + std::to_string(i - 12);
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i < ConversionSettings::kPuntiTabella; ++i)
        sensore[t][i] = std::to_string(i) + ",SENSOR_" + kTabelle[t];
      numeroSensor[t] = std::string("NUMERO_SENSOR_") + kTabelle[t];
    }
    for (int i = 0; i < 10; ++i) pSensor[i] = "P,SENSOR-" + std::to_string(i);
    for (int m = 0; m < 4; ++m) {
      ddaPanigale[m] = std::string("I,DDA_PANIGALE_") + kModi[m];
      desPanigale[m] = std::string("I,DES_PANIGALE_") + kModi[m];
      fixedPanigale[m] = std::string("I,FIXED_PANIGALE_") + kModi[m];
      dynamicPanigale[m] = std::string("I,DYNAMIC_PANIGALE_") + kModi[m];
      r1MappaN[m] = std::string("I,R1_MAPPA_") + kMappeR1[m];
      r1Blip[m] = std::string("I,R1_BLIP_") + kMappeR1[m];
      r1Ebm[m] = std::string("I,R1_EBM_") + kMappeR1[m];
      r1Abs[m] = std::string("I,R1_ABS_") + kMappeR1[m];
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
  }
};

const Chiavi& chiavi() {
  static const Chiavi keys;
  return keys;
}

int limitaDtc(int value, unsigned tipoMoto) {
  if (value < 0) return 0;
  const int limite = tipoMoto == 37 || tipoMoto == 46 ? 10 : 8;
  return std::min(value, limite);
}

int limita(int value, int massimo) { return std::clamp(value, 0, massimo); }

// The user-mode options hold 0..3; anything above counts as 0.
unsigned modoUtente(unsigned value) { return value > 3 ? 0 : value; }

template <std::size_t N>
unsigned elemento(const std::uint32_t (&group)[N], unsigned i, unsigned fuori) {
  return i < N ? group[i] : fuori;
}

}  // namespace

ConversionSettings::ConversionSettings(const std::string& path) : SettingsFile(path) {
  registraChiavi();
  impostaLambdaInterna();
  load();
  cache_.livelloDtc = store_.getInt(kLivelloDtc);
  cache_.kawaPower = store_.getInt(kKawaPower);
  cache_.kawaTc = store_.getInt(kKawaTc);
  cache_.sospensioniAttive = 0;
  aggiornaCapacita();
}

// Store and cache together, under both locks: the DTC and Kawasaki levels
// live in the cache alone until salva.
ConversionSettings::ConversionSettings(const ConversionSettings& other) : SettingsFile(std::string()) {
  *this = other;
}

ConversionSettings& ConversionSettings::operator=(const ConversionSettings& other) {
  copyFrom(other, [&] { cache_ = other.cache_; });
  return *this;
}

void ConversionSettings::registraChiavi() {
  const Chiavi& k = chiavi();
  store_.addFloat("I,VELOC1_CIRC", 1951);
  store_.addUInt("I,VELOC1_PIGN", 16);
  store_.addUInt("I,VELOC1_CORO", 45);
  store_.addUInt("I,VELOC1_IMPU", 4);
  store_.addFloat("I,VELOC2_CIRC", 1980);
  store_.addUInt("I,VELOC2_PIGN", 1);
  store_.addUInt("I,VELOC2_CORO", 1);
  store_.addUInt("I,VELOC2_IMPU", 1);
  store_.addUInt("I,MOTORE_IMPU", 2);
  for (int n = 0; n < kIngressiAnalogici; ++n) {
    store_.addFloat(k.analogMin[n], 0);
    store_.addFloat(k.analogMax[n], 1023);
    store_.addString(k.analogNam[n],
                     n < 8 ? std::to_string(n + 1) + "ANALOG" : "EXT" + std::to_string(n - 7));
  }
  for (int n = 0; n < 6; ++n) store_.addFloat(k.gears[n], static_cast<float>(n + 1));
  store_.addUInt("I,SOGLIA_BENZINA", 1023);
  store_.addUInt("I,SOGLIA_OLIO", 1023);
  store_.addUInt("I,VERSO_BENZINA", 1);
  store_.addUInt("I,VERSO_OLIO", 1);
  store_.addUInt(kTipoMoto, TipoMoto::kDefault);
  store_.addUInt("I,CANALE_TPS", 1);
  store_.addUInt("I,CANALE_LAMBDA", 2);
  store_.addUInt("I,STECHIO_ATTIVA", 1);
  store_.addUInt("I,DDA_ATTIVA", 0);
  store_.addUInt("I,DQS_ATTIVA", 0);
  store_.addUInt(kLivelloDtc, 0);
  for (const char* key : {"I,COM_REAR", "I,REB_REAR", "I,FRONT", "I,COM_FRONT", "I,REB_FRONT"})
    store_.addUInt(key, 7);
  store_.addUInt(kKawaTc, 1);
  store_.addUInt(kKawaPower, 1);
  store_.addUInt("I,DRAVOK", 0);
  store_.addUInt("I,YEC", 0);
  store_.addUInt(kTransponder, 0);
  store_.addUInt(kTempopit, 0);
  store_.addUInt("I,SCRIPT", 0);
  store_.addUInt("I,SOGLIA_TEMP", 110);
  store_.addFloat("I,SOGLIA_BATT", 12.5f);

  // Per riding mode, in the order RACE, SPORT, WET, MAP4.
  const struct {
    const char* gruppo;
    unsigned valori[4];
  } panigale[] = {{"APS", {0, 0, 0, 0}}, {"ABS", {1, 2, 3, 1}}, {"EBC", {2, 2, 2, 2}},
                  {"DTC", {3, 4, 5, 3}}, {"DWC", {3, 4, 5, 3}}, {"DSC", {2, 2, 2, 2}}};
  for (const auto& gruppo : panigale)
    for (int m = 0; m < 4; ++m)
      store_.addUInt(std::string("I,") + gruppo.gruppo + "_PANIGALE_" + kModi[m], gruppo.valori[m]);
  store_.addUInt("I,SCELTA_PANIGALE", 0);
  store_.addUInt("I,MAPPA_PANIGALE", 0);
  const unsigned dqs[4] = {0, 1, 0, 0};
  const unsigned dda[4] = {1, 0, 0, 0};
  for (int m = 0; m < 4; ++m) store_.addUInt(std::string("I,DQS_PANIGALE_") + kModi[m], dqs[m]);
  for (int m = 0; m < 4; ++m) store_.addUInt(k.ddaPanigale[m], dda[m]);

  for (const char* key : {"I,USER_ABS", "I,USER_DTC", "I,USER_DDC", "I,USER_ENGINE", "I,USER_LIMITER"})
    store_.addUInt(key, 0);
  store_.addUInt("I,R1_MAPPA", 0);
  const unsigned r1Mappe[4] = {16968, 16969, 37522, 42651};
  for (int m = 0; m < 4; ++m) store_.addUInt(k.r1MappaN[m], r1Mappe[m]);
  for (int m = 0; m < 4; ++m) {
    store_.addUInt(k.r1Blip[m], 0);
    store_.addUInt(k.r1Ebm[m], 0);
    store_.addUInt(k.r1Abs[m], 0);
  }
  store_.addUInt("I,BMW_MAPPA_PRO", 0);
  for (int i = 0; i < 3; ++i) store_.addUInt(k.bmwPro[i], 0);
  const unsigned r1Sospensioni[6] = {169125, 169125, 169125, 537071, 737940, 748191};
  for (int s = 0; s < 6; ++s) store_.addUInt(k.r1Sospensioni[s], r1Sospensioni[s]);

  store_.addUInt("I,ZX10R_EBC", 0);
  store_.addUInt("I,ZX10R_KQS", 0);
  store_.addUInt("I,ZX10R_KLCM", 0);
  store_.addUInt("I,ZX10R_RIDER", 0);
  store_.addUInt("I,ZX10R_MODO", 1);
  for (int n = 0; n < 4; ++n) store_.addUInt(k.zx10rP[n], 1);
  for (int n = 0; n < 4; ++n) store_.addUInt(k.zx10rK[n], 1);

  store_.addUInt("I,CBR_MAPPA20", 0);
  const unsigned cbrMappe20[3] = {401, 938, 1221};
  for (int i = 0; i < 3; ++i) store_.addUInt(k.cbrMappa20N[i], cbrMappe20[i]);
  for (int s = 0; s < 3; ++s) store_.addUInt(k.cbrSospensioni20[s], 169125);
  const int cbrSospensioni20M[3] = {476493, 407882, 201761};
  for (int s = 0; s < 3; ++s) store_.addInt(k.cbrSospensioni20[s + 3], cbrSospensioni20M[s]);
  store_.addInt("I,CBR20_QS", 17);
  store_.addInt("I,CBR20_FIX", 0);
  store_.addUInt("I,CBR_MAPPA", 0);
  const unsigned cbrMappe[5] = {401, 938, 1221, 1705, 2346};
  for (int i = 0; i < 5; ++i) store_.addUInt(k.cbrMappaN[i], cbrMappe[i]);
  for (int s = 0; s < 3; ++s) store_.addUInt(k.cbrSospensioni[s], 169125);
  const int cbrSospensioniM[3] = {340169, 305316, 201794};
  for (int s = 0; s < 3; ++s) store_.addInt(k.cbrSospensioni[s + 3], cbrSospensioniM[s]);
  store_.addUInt("I,CBR_LIVELLI", 58);

  for (int i = 0; i < 12; ++i) store_.addUInt(k.decimali[i], kDecimaliNessunaScelta);
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < kPuntiTabella; ++i) store_.addFloat(k.sensore[t][i], kPuntiDefault[i]);
  for (int t = 0; t < 3; ++t) store_.addUInt(k.numeroSensor[t], kPuntiTabella);

  store_.addUInt("APRILIA_ABS", 1);
  store_.addUInt("APRILIA_PIT", 1);
  store_.addUInt("APRILIA_LIMITER", 50);
  store_.addUInt("APRILIA_ABS_LEVEL", 1);
  store_.addUInt(kApriliaRide, 0);
  store_.addUInt("APRILIA_AQS", 1);
  store_.addUInt(kApriliaCurrentRide, 0);
  const int aprc[6] = {43354, 44911, 43610, 5434, 54309, 21834};
  for (int i = 0; i < 6; ++i) store_.addInt(kAprc[i], aprc[i]);
  const int asc[6] = {7690103, 5592405, 5244245, 268938700, 268947094, 269345659};
  for (int i = 0; i < 6; ++i) store_.addInt(kAsc[i], asc[i]);
  store_.addInt("LIMITER_V4", 0);
  for (int i = 0; i < 10; ++i) store_.addInt(k.pSensor[i], 0);
  store_.addUInt("I,LAMBDA_INTERNA", 1);
  store_.addString("I,NOME_KDS", "Vuoto");
  store_.addUInt("I,KDS_ATTIVA", 0);
  store_.addUInt("I,GMT94", 0);
  store_.addUInt("PILOTA1_SBK", 0);
  for (int i = 12; i < kDecimali; ++i) store_.addUInt(k.decimali[i], 1);
  const unsigned fixed[4] = {9608421, 11946386, 12023261, 9608421};
  const unsigned dynamic[4] = {171084963, 173184165, 173184165, 173184165};
  for (int m = 0; m < 4; ++m) store_.addUInt(k.desPanigale[m], 0);
  for (int m = 0; m < 4; ++m) store_.addUInt(k.fixedPanigale[m], fixed[m]);
  for (int m = 0; m < 4; ++m) store_.addUInt(k.dynamicPanigale[m], dynamic[m]);
  store_.addString(kNumeroTelaio, std::string(17, '0'));
  store_.addString("dataCertificato", kDataCertificatoDefault);
}

// Analog input 5 carries the internal lambda sensor out of the box; its
// registered defaults stay those of any other input.
void ConversionSettings::impostaLambdaInterna() {
  const Chiavi& k = chiavi();
  store_.setFloat(k.analogMin[4], 8);
  store_.setFloat(k.analogMax[4], 22);
  store_.setString(k.analogNam[4], "LAMBDA INT.");
}

void ConversionSettings::aggiorna() {
  const auto lock = lockStore();
  aggiornaBloccato();
}

void ConversionSettings::aggiornaBloccato() {
  const Chiavi& k = chiavi();
  const auto u = [this](const std::string& key) { return store_.getUInt(key); };
  Cache& c = cache_;

  c.numeroTelaio = store_.getString(kNumeroTelaio);
  for (int i = 0; i < 6; ++i) {
    c.aprcAprilia[i] = u(kAprc[i]);
    c.ascAprilia[i] = u(kAsc[i]);
  }
  c.apriliaAbsLevel = u("APRILIA_ABS_LEVEL");
  c.apriliaLimiter = u("APRILIA_LIMITER");
  c.apriliaPit = u("APRILIA_PIT");
  c.apriliaRide = u(kApriliaRide);
  c.apriliaAqs = u("APRILIA_AQS");
  c.apriliaCurrentRide = u(kApriliaCurrentRide);
  for (int n = 0; n < kIngressiAnalogici; ++n) {
    c.analogMin[n] = store_.getFloat(k.analogMin[n]);
    c.analogMax[n] = store_.getFloat(k.analogMax[n]);
  }
  c.motoreImpu = u("I,MOTORE_IMPU");
  c.veloc1Impu = u("I,VELOC1_IMPU");
  c.veloc2Impu = u("I,VELOC2_IMPU");
  c.veloc1Pign = u("I,VELOC1_PIGN");
  c.veloc1Coro = u("I,VELOC1_CORO");
  c.veloc2Pign = u("I,VELOC2_PIGN");
  c.veloc2Coro = u("I,VELOC2_CORO");
  c.veloc1Circ = store_.getFloat("I,VELOC1_CIRC");
  c.veloc2Circ = store_.getFloat("I,VELOC2_CIRC");
  c.tipoMoto = TipoMoto::letto(u(kTipoMoto));
  c.sogliaBenzina = u("I,SOGLIA_BENZINA");
  c.sogliaOlio = u("I,SOGLIA_OLIO");
  c.sogliaTemp = u("I,SOGLIA_TEMP");
  c.sogliaBatt = store_.getFloat("I,SOGLIA_BATT");
  c.versoBenzina = u("I,VERSO_BENZINA");
  c.versoOlio = u("I,VERSO_OLIO");
  c.canaleTps = u("I,CANALE_TPS");
  c.canaleLambda = u("I,CANALE_LAMBDA");
  c.stechioAttiva = u("I,STECHIO_ATTIVA");
  c.kdsAttiva = u("I,KDS_ATTIVA");
  c.ddaAttiva = u("I,DDA_ATTIVA");
  c.dqsAttiva = u("I,DQS_ATTIVA");
  c.dravok = u("I,DRAVOK");
  c.gmt94 = u("I,GMT94");
  c.yec = u("I,YEC");
  // Out of range values read as the setters would have stored them.
  c.transponder = std::min(u(kTransponder), 6u);
  c.tempopit = std::min(u(kTempopit), 99u);
  c.transponderAttivo = c.transponder != 0 && c.transponder != 6;
  c.script = u("I,SCRIPT");
  for (int m = 0; m < 3; ++m) c.ddaPanigale[m] = static_cast<std::uint8_t>(u(k.ddaPanigale[m]) & 0xff);
  for (int i = 0; i < kDecimali; ++i) c.decimali[i] = u(k.decimali[i]);

  c.cbrMappa = u("I,CBR_MAPPA");
  for (int i = 0; i < 5; ++i) c.cbrMappaN[i] = u(k.cbrMappaN[i]);
  for (int s = 0; s < 6; ++s) {
    c.cbrSospensioni[s] = u(k.cbrSospensioni[s]);
    c.cbrSospensioni20[s] = u(k.cbrSospensioni20[s]);
    c.r1Sospensioni[s] = u(k.r1Sospensioni[s]);
  }
  c.cbrLivelli = u("I,CBR_LIVELLI");
  c.cbrMappa20 = u("I,CBR_MAPPA20");
  for (int i = 0; i < 3; ++i) c.cbrMappa20N[i] = u(k.cbrMappa20N[i]);
  c.cbr20Qs = u("I,CBR20_QS");
  c.cbr20Fix = u("I,CBR20_FIX");

  for (int m = 0; m < 4; ++m) {
    c.r1MappaN[m] = u(k.r1MappaN[m]);
    c.r1Blip[m] = u(k.r1Blip[m]);
    c.r1Ebm[m] = u(k.r1Ebm[m]);
    c.r1Abs[m] = u(k.r1Abs[m]);
  }
  c.r1Mappa = u("I,R1_MAPPA");

  // The file may hold any size; the conversions need 2 to 10 points.
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < kPuntiTabella; ++i) c.tabellaSensore[t][i] = store_.getFloat(k.sensore[t][i]);
    c.numeroSensor[t] =
        std::clamp(u(k.numeroSensor[t]), kMinPuntiTabella, static_cast<unsigned>(kPuntiTabella));
  }
  for (int i = 0; i < 10; ++i) {
    const std::int32_t table = static_cast<std::int32_t>(u(k.pSensor[i]));
    c.pSensor[i] = table >= 0 && table <= 3 ? table : 0;
  }
  c.pSensor[10] = 0;
  c.pSensor[11] = 0;

  c.pilota1Sbk = u("PILOTA1_SBK");
  c.limiterV4 = u("LIMITER_V4");
  for (int m = 0; m < 4; ++m) {
    c.fixedPanigale[m] = u(k.fixedPanigale[m]);
    c.dynamicPanigale[m] = u(k.dynamicPanigale[m]);
    c.desPanigale[m] = u(k.desPanigale[m]);
  }
  c.bmwMappaPro = u("I,BMW_MAPPA_PRO");
  for (int i = 0; i < 3; ++i) c.bmwPro[i] = u(k.bmwPro[i]);
  c.zx10rEbc = u("I,ZX10R_EBC");
  c.zx10rKlcm = u("I,ZX10R_KLCM");
  c.zx10rKqs = u("I,ZX10R_KQS");
  c.zx10rRider = u("I,ZX10R_RIDER");
  c.zx10rModo = u("I,ZX10R_MODO");
  for (int n = 0; n < 4; ++n) {
    c.zx10rP[n] = u(k.zx10rP[n]);
    c.zx10rK[n] = u(k.zx10rK[n]);
  }
}

void ConversionSettings::salva() {
  const auto lock = lockStore();
  store_.setInt(kLivelloDtc, cache_.livelloDtc);
  store_.setInt(kKawaPower, cache_.kawaPower);
  store_.setInt(kKawaTc, cache_.kawaTc);
  store_.save(path());
  aggiornaBloccato();
}

void ConversionSettings::ricarica() { load(); }

void ConversionSettings::setLambdaInternaCanale5() {
  const auto lock = lockStore();
  store_.restoreDefaults();
  impostaLambdaInterna();
  aggiornaBloccato();
}

// Store access.

unsigned ConversionSettings::leggiUInt(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getUInt(key);
}

int ConversionSettings::leggiInt(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getInt(key);
}

float ConversionSettings::leggiFloat(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getFloat(key);
}

std::string ConversionSettings::leggiString(const std::string& key) const {
  const auto lock = lockStoreShared();
  return store_.getString(key);
}

void ConversionSettings::scriviUInt(const std::string& key, unsigned value) {
  const auto lock = lockStore();
  store_.setUInt(key, value);
}

void ConversionSettings::scriviInt(const std::string& key, int value) {
  const auto lock = lockStore();
  store_.setInt(key, value);
}

void ConversionSettings::scriviFloat(const std::string& key, float value) {
  const auto lock = lockStore();
  store_.setFloat(key, value);
}

void ConversionSettings::scriviString(const std::string& key, const std::string& value) {
  const auto lock = lockStore();
  store_.setString(key, value);
}

void ConversionSettings::scriviUIntEAggiorna(const std::string& key, unsigned value) {
  const auto lock = lockStore();
  store_.setUInt(key, value);
  aggiornaBloccato();
}

template <std::size_t N>
void ConversionSettings::scriviGruppoEAggiorna(const std::string (&keys)[N], unsigned i, unsigned value) {
  const auto lock = lockStore();
  if (i < N) store_.setUInt(keys[i], value);
  aggiornaBloccato();
}

void ConversionSettings::scriviFloatEAggiorna(const std::string& key, float value) {
  const auto lock = lockStore();
  store_.setFloat(key, value);
  aggiornaBloccato();
}

void ConversionSettings::scriviStringEAggiorna(const std::string& key, const std::string& value) {
  const auto lock = lockStore();
  store_.setString(key, value);
  aggiornaBloccato();
}

// Model code.

unsigned ConversionSettings::leggiTipoMoto() const { return TipoMoto::letto(leggiUInt(kTipoMoto)); }

void ConversionSettings::setTipoMoto(unsigned code) {
  scriviUIntEAggiorna(kTipoMoto, code);
  aggiornaCapacita();
  // The CAN channels take the presets of the new model: the CAN settings
  // follow the vehicle settings in use.
  if (this == &conversionSettings) canSettings.aggiornaDefaultModello(true);
}

void ConversionSettings::aggiornaCapacita() { cache_.capacita = TipoMoto::capacita(cache_.tipoMoto); }

QString ConversionSettings::nomeTipoMoto(unsigned code) { return QString::fromLatin1(TipoMoto::nome(code)); }
unsigned ConversionSettings::tipoMotoSuccessivo(unsigned code) { return TipoMoto::successivo(code); }
unsigned ConversionSettings::tipoMotoPrecedente(unsigned code) { return TipoMoto::precedente(code); }

// Cached getters.

std::string ConversionSettings::getNumeroTelaio() const {
  const auto lock = lockStoreShared();
  return cache_.numeroTelaio;
}

unsigned ConversionSettings::getR1MappaN(unsigned i) const { return elemento(cache_.r1MappaN, i, 0); }
unsigned ConversionSettings::getR1Blip(unsigned i) const { return elemento(cache_.r1Blip, i, 0); }
unsigned ConversionSettings::getR1Ebm(unsigned i) const { return elemento(cache_.r1Ebm, i, 0); }
unsigned ConversionSettings::getR1Abs(unsigned i) const { return elemento(cache_.r1Abs, i, 0); }
unsigned ConversionSettings::getR1Sospensioni(unsigned i) const {
  return elemento(cache_.r1Sospensioni, i, 0);
}
unsigned ConversionSettings::getBmwPro(unsigned i) const { return elemento(cache_.bmwPro, i, 0); }
unsigned ConversionSettings::getAprcAprilia(unsigned i) const {
  return elemento(cache_.aprcAprilia, i, 21834);
}
unsigned ConversionSettings::getAscAprilia(unsigned i) const { return elemento(cache_.ascAprilia, i, 0); }
unsigned ConversionSettings::getCbrMappaN(unsigned i) const {
  return elemento(cache_.cbrMappaN, i, cache_.cbrMappaN[0]);
}
unsigned ConversionSettings::getCbrMappa20N(unsigned i) const {
  return elemento(cache_.cbrMappa20N, i, cache_.cbrMappa20N[0]);
}
unsigned ConversionSettings::getCbrSospensioni(unsigned i) const {
  return elemento(cache_.cbrSospensioni, i, cache_.cbrSospensioni[0]);
}
unsigned ConversionSettings::getCbrSospensioni20(unsigned i) const {
  return elemento(cache_.cbrSospensioni20, i, cache_.cbrSospensioni20[0]);
}
unsigned ConversionSettings::getFixedPanigale(unsigned i) const {
  return elemento(cache_.fixedPanigale, i, 0);
}
unsigned ConversionSettings::getDynamicPanigale(unsigned i) const {
  return elemento(cache_.dynamicPanigale, i, 0);
}
unsigned ConversionSettings::getDesPanigale(unsigned i) const { return elemento(cache_.desPanigale, i, 0); }
unsigned ConversionSettings::getDdaPanigale(unsigned i) const { return i < 3 ? cache_.ddaPanigale[i] : 0; }
int ConversionSettings::getPSensor(int i) const { return i >= 0 && i < 10 ? cache_.pSensor[i] : 0; }

unsigned ConversionSettings::getDecimali(unsigned i) const {
  return i < static_cast<unsigned>(kDecimali) ? cache_.decimali[i] : kDecimaliNessunaScelta;
}

// Store readers.

unsigned ConversionSettings::leggiMotoreImpu() const { return leggiUInt("I,MOTORE_IMPU"); }
float ConversionSettings::leggiVeloc1Circ() const { return leggiFloat("I,VELOC1_CIRC"); }
float ConversionSettings::leggiVeloc2Circ() const { return leggiFloat("I,VELOC2_CIRC"); }
unsigned ConversionSettings::leggiVeloc1Pign() const { return leggiUInt("I,VELOC1_PIGN"); }
unsigned ConversionSettings::leggiVeloc1Coro() const { return leggiUInt("I,VELOC1_CORO"); }
unsigned ConversionSettings::leggiVeloc1Impu() const { return leggiUInt("I,VELOC1_IMPU"); }
unsigned ConversionSettings::leggiVeloc2Pign() const { return leggiUInt("I,VELOC2_PIGN"); }
unsigned ConversionSettings::leggiVeloc2Coro() const { return leggiUInt("I,VELOC2_CORO"); }
unsigned ConversionSettings::leggiVeloc2Impu() const { return leggiUInt("I,VELOC2_IMPU"); }
unsigned ConversionSettings::leggiUserLimiter() const { return leggiUInt("I,USER_LIMITER"); }
unsigned ConversionSettings::leggiUserAbs() const { return modoUtente(leggiUInt("I,USER_ABS")); }
unsigned ConversionSettings::leggiUserDtc() const { return modoUtente(leggiUInt("I,USER_DTC")); }
unsigned ConversionSettings::leggiUserDdc() const { return modoUtente(leggiUInt("I,USER_DDC")); }
unsigned ConversionSettings::leggiUserEngine() const { return modoUtente(leggiUInt("I,USER_ENGINE")); }
unsigned ConversionSettings::leggiComRear() const { return leggiUInt("I,COM_REAR"); }
unsigned ConversionSettings::leggiRebRear() const { return leggiUInt("I,REB_REAR"); }
unsigned ConversionSettings::leggiFront() const { return leggiUInt("I,FRONT"); }
unsigned ConversionSettings::leggiComFront() const { return leggiUInt("I,COM_FRONT"); }
unsigned ConversionSettings::leggiRebFront() const { return leggiUInt("I,REB_FRONT"); }
unsigned ConversionSettings::leggiSceltaPanigale() const { return leggiUInt("I,SCELTA_PANIGALE"); }
unsigned ConversionSettings::leggiMappaPanigale() const { return leggiUInt("I,MAPPA_PANIGALE"); }
bool ConversionSettings::leggiLambdaInterna() const { return leggiUInt("I,LAMBDA_INTERNA") == 1; }
bool ConversionSettings::leggiApriliaAbs() const { return leggiUInt("APRILIA_ABS") == 1; }
// The date goes into the clock-setting command at start-up: a hand-edited
// text other than year-month-day numbers reads as the default date.
std::string ConversionSettings::leggiDataCertificato() const {
  const std::string text = stripTrailingCR(leggiString("dataCertificato"));
  static const std::regex forma("[0-9]{1,4}-[0-9]{1,2}-[0-9]{1,2}");
  return std::regex_match(text, forma) ? text : kDataCertificatoDefault;
}
std::string ConversionSettings::leggiNomeKds() const { return stripTrailingCR(leggiString("I,NOME_KDS")); }

// Store setters without refresh.

void ConversionSettings::setMappaPanigale(unsigned value) { scriviUInt("I,MAPPA_PANIGALE", value); }
void ConversionSettings::setSceltaPanigale(unsigned value) { scriviUInt("I,SCELTA_PANIGALE", value); }

void ConversionSettings::setApriliaCurrentRide(unsigned value) {
  scriviUInt(kApriliaCurrentRide, value);
  cache_.apriliaCurrentRide = value;
}

void ConversionSettings::setCbrLivelli(unsigned value) {
  scriviUInt("I,CBR_LIVELLI", value);
  cache_.cbrLivelli = value;
}

void ConversionSettings::setCbrMappa20(unsigned value) {
  scriviUInt("I,CBR_MAPPA20", value);
  cache_.cbrMappa20 = value;
}

void ConversionSettings::setCbr20Qs(unsigned value) {
  scriviUInt("I,CBR20_QS", value);
  cache_.cbr20Qs = value;
}

void ConversionSettings::setCbr20Fix(unsigned value) {
  scriviUInt("I,CBR20_FIX", value);
  cache_.cbr20Fix = value;
}

void ConversionSettings::setUserLimiter(unsigned value) { scriviUInt("I,USER_LIMITER", value); }
void ConversionSettings::setUserAbs(unsigned value) { scriviUInt("I,USER_ABS", modoUtente(value)); }
void ConversionSettings::setUserDtc(unsigned value) { scriviUInt("I,USER_DTC", modoUtente(value)); }
void ConversionSettings::setUserDdc(unsigned value) { scriviUInt("I,USER_DDC", modoUtente(value)); }
void ConversionSettings::setUserEngine(unsigned value) { scriviUInt("I,USER_ENGINE", modoUtente(value)); }
void ConversionSettings::setComRear(unsigned value) { scriviUInt("I,COM_REAR", value); }
void ConversionSettings::setRebRear(unsigned value) { scriviUInt("I,REB_REAR", value); }
void ConversionSettings::setFront(unsigned value) { scriviUInt("I,FRONT", value); }
void ConversionSettings::setComFront(unsigned value) { scriviUInt("I,COM_FRONT", value); }
void ConversionSettings::setRebFront(unsigned value) { scriviUInt("I,REB_FRONT", value); }
void ConversionSettings::setDataCertificato(const std::string& value) {
  scriviString("dataCertificato", value);
}
void ConversionSettings::setNomeKds(const std::string& value) { scriviString("I,NOME_KDS", value); }

// Values kept in members. The getters only read: the member keeps what was
// stored, and the answer follows the model code in use.

int ConversionSettings::getLivelloDtc() const { return limitaDtc(cache_.livelloDtc, cache_.tipoMoto); }
void ConversionSettings::setLivelloDtc(int value) { cache_.livelloDtc = limitaDtc(value, cache_.tipoMoto); }
int ConversionSettings::getKawaPower() const { return limita(cache_.kawaPower, 3); }
void ConversionSettings::setKawaPower(int value) { cache_.kawaPower = limita(value, 3); }
int ConversionSettings::getKawaTc() const { return limita(cache_.kawaTc, 4); }
void ConversionSettings::setKawaTc(int value) { cache_.kawaTc = limita(value, 4); }
void ConversionSettings::setSospensioniAttive(bool attive) { cache_.sospensioniAttive = attive ? 1 : 0; }

// Store setters with refresh.

void ConversionSettings::setNumeroTelaio(const std::string& value) {
  scriviStringEAggiorna(kNumeroTelaio, value);
}

void ConversionSettings::setR1Mappa(unsigned value) { scriviUIntEAggiorna("I,R1_MAPPA", value); }
void ConversionSettings::setLimiterV4(unsigned value) { scriviUIntEAggiorna("LIMITER_V4", value); }
void ConversionSettings::setZX10REbc(unsigned value) { scriviUIntEAggiorna("I,ZX10R_EBC", value); }
void ConversionSettings::setZX10RKqs(unsigned value) { scriviUIntEAggiorna("I,ZX10R_KQS", value); }
void ConversionSettings::setZX10RKlcm(unsigned value) { scriviUIntEAggiorna("I,ZX10R_KLCM", value); }
void ConversionSettings::setZX10RRider(unsigned value) { scriviUIntEAggiorna("I,ZX10R_RIDER", value); }
void ConversionSettings::setZX10RModo(unsigned value) { scriviUIntEAggiorna("I,ZX10R_MODO", value); }
void ConversionSettings::setBmwMappaPro(unsigned value) { scriviUIntEAggiorna("I,BMW_MAPPA_PRO", value); }
void ConversionSettings::setApriliaAbsLevel(unsigned value) {
  scriviUIntEAggiorna("APRILIA_ABS_LEVEL", value);
}
void ConversionSettings::setApriliaLimiter(unsigned value) { scriviUIntEAggiorna("APRILIA_LIMITER", value); }
void ConversionSettings::setCbrMappa(unsigned value) { scriviUIntEAggiorna("I,CBR_MAPPA", value); }
void ConversionSettings::setDdaAttivaValore(unsigned value) { scriviUIntEAggiorna("I,DDA_ATTIVA", value); }
void ConversionSettings::setDqsAttivaValore(unsigned value) { scriviUIntEAggiorna("I,DQS_ATTIVA", value); }
void ConversionSettings::setSogliaTemp(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_TEMP", value); }
void ConversionSettings::setSogliaOlio(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_OLIO", value); }
void ConversionSettings::setSogliaBenzina(unsigned value) { scriviUIntEAggiorna("I,SOGLIA_BENZINA", value); }
void ConversionSettings::setVeloc1Pign(unsigned value) { scriviUIntEAggiorna("I,VELOC1_PIGN", value); }
void ConversionSettings::setVeloc1Coro(unsigned value) { scriviUIntEAggiorna("I,VELOC1_CORO", value); }
void ConversionSettings::setVeloc1Impu(unsigned value) { scriviUIntEAggiorna("I,VELOC1_IMPU", value); }
void ConversionSettings::setVeloc2Pign(unsigned value) { scriviUIntEAggiorna("I,VELOC2_PIGN", value); }
void ConversionSettings::setVeloc2Coro(unsigned value) { scriviUIntEAggiorna("I,VELOC2_CORO", value); }
void ConversionSettings::setVeloc2Impu(unsigned value) { scriviUIntEAggiorna("I,VELOC2_IMPU", value); }
void ConversionSettings::setMotoreImpu(unsigned value) { scriviUIntEAggiorna("I,MOTORE_IMPU", value); }
void ConversionSettings::setCanaleTps(unsigned value) { scriviUIntEAggiorna("I,CANALE_TPS", value); }
void ConversionSettings::setCanaleLambda(unsigned value) { scriviUIntEAggiorna("I,CANALE_LAMBDA", value); }

void ConversionSettings::setSogliaBatt(float value) { scriviFloatEAggiorna("I,SOGLIA_BATT", value); }

void ConversionSettings::setVeloc1Circ(float value) { scriviFloatEAggiorna("I,VELOC1_CIRC", value); }

void ConversionSettings::setVeloc2Circ(float value) { scriviFloatEAggiorna("I,VELOC2_CIRC", value); }

void ConversionSettings::setDravok(bool on) { scriviUIntEAggiorna("I,DRAVOK", on ? 1 : 0); }
void ConversionSettings::setGmt94(bool on) { scriviUIntEAggiorna("I,GMT94", on ? 1 : 0); }
void ConversionSettings::setYec(bool on) { scriviUIntEAggiorna("I,YEC", on ? 1 : 0); }
void ConversionSettings::setPilota1Sbk(bool on) { scriviUIntEAggiorna("PILOTA1_SBK", on ? 1 : 0); }
void ConversionSettings::setApriliaPit(bool on) { scriviUIntEAggiorna("APRILIA_PIT", on ? 1 : 0); }
void ConversionSettings::setApriliaAqs(bool on) { scriviUIntEAggiorna("APRILIA_AQS", on ? 1 : 0); }
void ConversionSettings::setDdaAttiva(bool on) { scriviUIntEAggiorna("I,DDA_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setDqsAttiva(bool on) { scriviUIntEAggiorna("I,DQS_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setStechioAttiva(bool on) { scriviUIntEAggiorna("I,STECHIO_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setKdsAttiva(bool on) { scriviUIntEAggiorna("I,KDS_ATTIVA", on ? 1 : 0); }
void ConversionSettings::setLambdaInterna(bool on) { scriviUIntEAggiorna("I,LAMBDA_INTERNA", on ? 1 : 0); }
void ConversionSettings::setVersoBenzina(bool on) { scriviUIntEAggiorna("I,VERSO_BENZINA", on ? 1 : 0); }
void ConversionSettings::setVersoOlio(bool on) { scriviUIntEAggiorna("I,VERSO_OLIO", on ? 1 : 0); }

void ConversionSettings::setTempopit(unsigned value) { scriviUIntEAggiorna(kTempopit, std::min(value, 99u)); }
void ConversionSettings::setTransponder(unsigned value) {
  scriviUIntEAggiorna(kTransponder, std::min(value, 6u));
}

void ConversionSettings::setApriliaRide(bool on) {
  scriviUInt(kApriliaRide, on ? 1 : 0);
  if (on && cache_.apriliaCurrentRide <= 2) setApriliaCurrentRide(3);
  if (!on && cache_.apriliaCurrentRide > 2) setApriliaCurrentRide(0);
  aggiorna();
}

void ConversionSettings::setZX10RP(unsigned value, unsigned n) {
  scriviGruppoEAggiorna(chiavi().zx10rP, n - 1, value);
}

void ConversionSettings::setZX10RK(unsigned value, unsigned n) {
  scriviGruppoEAggiorna(chiavi().zx10rK, n - 1, value);
}

void ConversionSettings::setAscAprilia(int value, unsigned i) {
  if (i < 6) scriviInt(kAsc[i], value);
  aggiorna();
}

void ConversionSettings::setFixedPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().fixedPanigale, m, value);
}

void ConversionSettings::setDynamicPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().dynamicPanigale, m, value);
}

void ConversionSettings::setDesPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().desPanigale, m, value);
}

void ConversionSettings::setDdaPanigale(unsigned value, unsigned m) {
  scriviGruppoEAggiorna(chiavi().ddaPanigale, m, value);
}

// An index outside the group would name a key that does not exist: it is
// refused here instead of raising the store's programming error.
void ConversionSettings::setPSensor(int i, int table) {
  if (i >= 0 && i < 10)
    scriviInt(chiavi().pSensor[i], table);
  else
    qWarning("ERROR: ConversionSettings::setPSensor: no analog input %d", i);
  aggiorna();
}

void ConversionSettings::setDecimali(unsigned i, unsigned value) {
  if (i < static_cast<unsigned>(kDecimali))
    scriviUInt(chiavi().decimali[i], value);
  else
    qWarning("ERROR: ConversionSettings::setDecimali: no channel %u", i);
  aggiorna();
}

void ConversionSettings::setGears(int n, float ratio) {
  if (n >= 1 && n <= 6)
    scriviFloat(chiavi().gears[n - 1], ratio);
  else
    qWarning("ERROR: ConversionSettings::setGears: no gear %d", n);
  aggiorna();
}

// Sensor-table extremes over the points in use.

float ConversionSettings::estremoTabellaSensore(int t, bool massimo) const {
  if (t < 1 || t > 3) return 0;
  const float* punti = cache_.tabellaSensore[t - 1];
  const unsigned n = std::min(cache_.numeroSensor[t - 1], static_cast<unsigned>(kPuntiTabella));
  float result = punti[0];
  for (unsigned i = 1; i < n; ++i)
    if (massimo ? punti[i] > result : punti[i] < result) result = punti[i];
  return result;
}

float ConversionSettings::minimoTabellaSensore(int t) const { return estremoTabellaSensore(t, false); }
float ConversionSettings::massimoTabellaSensore(int t) const { return estremoTabellaSensore(t, true); }
