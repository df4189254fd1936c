/*
 * One pass over the store fills the cache, with key names taken from conversionKeys(), from
 * constants or from literals. Most values are copied as they come, while a few are mapped, capped,
 * masked or derived here, so that readers find them already in range. The fields are written one
 * after another, so another thread can see new values beside old ones while the pass is running.
 */
#include "vehicle/ConversionCache.h"

#include <algorithm>

#include "core/SettingsStore.h"

void ConversionCache::leggi(const SettingsStore& store) {
  const ConversionKeys& k = conversionKeys();
  const auto u = [&store](const std::string& key) { return store.getUInt(key); };
  ConversionCache& c = *this;

  // This is a plain string and not an atomic value, so the caller must hold the store lock if
  // other threads may be reading it.
  c.numeroTelaio = store.getString(kChiaveNumeroTelaio);
  for (int i = 0; i < 6; ++i) {
    c.aprcAprilia[i] = u(k.aprc[i]);
    c.ascAprilia[i] = u(k.asc[i]);
  }
  c.apriliaAbsLevel = u("APRILIA_ABS_LEVEL");
  c.apriliaLimiter = u("APRILIA_LIMITER");
  c.apriliaPit = u("APRILIA_PIT");
  c.apriliaRide = u(kChiaveApriliaRide);
  c.apriliaAqs = u("APRILIA_AQS");
  c.apriliaCurrentRide = u(kChiaveApriliaCurrentRide);
  for (int n = 0; n < kIngressiAnalogici; ++n) {
    c.analogMin[n] = store.getFloat(k.analogMin[n]);
    c.analogMax[n] = store.getFloat(k.analogMax[n]);
  }
  c.motoreImpu = u("I,MOTORE_IMPU");
  c.veloc1Impu = u("I,VELOC1_IMPU");
  c.veloc2Impu = u("I,VELOC2_IMPU");
  c.veloc1Pign = u("I,VELOC1_PIGN");
  c.veloc1Coro = u("I,VELOC1_CORO");
  c.veloc2Pign = u("I,VELOC2_PIGN");
  c.veloc2Coro = u("I,VELOC2_CORO");
  c.veloc1Circ = store.getFloat("I,VELOC1_CIRC");
  c.veloc2Circ = store.getFloat("I,VELOC2_CIRC");
  c.tipoMoto = TipoMoto::letto(u(kChiaveTipoMoto));
  c.sogliaBenzina = u("I,SOGLIA_BENZINA");
  c.sogliaOlio = u("I,SOGLIA_OLIO");
  c.sogliaTemp = u("I,SOGLIA_TEMP");
  c.sogliaBatt = store.getFloat("I,SOGLIA_BATT");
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
  c.transponder = std::min(u(kChiaveTransponder), 6u);
  c.tempopit = std::min(u(kChiaveTempopit), 99u);
  // This must follow the cap, since it tests the cached value. A stored 9 has become 6 and counts
  // as inactive, as 0 does; 1 to 5 count as active.
  c.transponderAttivo = c.transponder != 0 && c.transponder != 6;
  c.script = u("I,SCRIPT");
  // Only the low byte is kept to fit the 8-bit field, so a stored 258 reads as 2.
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
    // Every slot is filled, including those beyond the number of points in use.
    for (int i = 0; i < kPuntiTabella; ++i) c.tabellaSensore[t][i] = store.getFloat(k.sensore[t][i]);
    // A stored 0 becomes 2 and a stored 25 becomes 10.
    c.numeroSensor[t] =
        std::clamp(u(k.numeroSensor[t]), kMinPuntiTabella, static_cast<unsigned>(kPuntiTabella));
  }
  for (int i = 0; i < 10; ++i) {
    // Read as signed, a stored 4294967295 becomes -1. That and any number above 3 select table 0
    // instead of the nearest valid table.
    const std::int32_t table = static_cast<std::int32_t>(u(k.pSensor[i]));
    c.pSensor[i] = table >= 0 && table <= 3 ? table : 0;
  }
  // Only ten inputs have a key read here, so the last two are set by hand.
  c.pSensor[10] = 0;
  c.pSensor[11] = 0;

  c.pilota1Sbk = u("PILOTA1_SBK");
  c.limiterV4 = u("LIMITER_V4");
  // The loop bounds are written as numbers and must match the array sizes in the header and in the
  // keys. An element left out would keep its earlier value after a refresh.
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
