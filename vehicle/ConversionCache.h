#pragma once

#include <cstdint>
#include <string>

#include "core/AtomicValue.h"
#include "vehicle/ConversionKeys.h"
#include "vehicle/TipoMoto.h"

class SettingsStore;

// What the vehicle settings mirror of their store, so that the code that
// runs for every packet never looks a key up. Copied whole with the settings
// object. The GUI thread rewrites the numbers (a refresh, a setter) while
// the acquisition and data-logger threads read them or copy them: each one
// is an atomic value. The chassis number and the capabilities change only
// with the store lock held, and other threads read them only under it.
struct ConversionCache {
  static constexpr int kIngressiAnalogici = ConversionKeys::kIngressi;
  static constexpr int kPuntiTabella = ConversionKeys::kPunti;
  static constexpr int kDecimali = ConversionKeys::kDecimali;
  // A sensor table in use has 2 to 10 points.
  static constexpr unsigned kMinPuntiTabella = 2;

  std::string numeroTelaio;
  AtomicValue<std::uint32_t> aprcAprilia[6] = {};
  AtomicValue<std::uint32_t> ascAprilia[6] = {};
  AtomicValue<std::uint32_t> apriliaAbsLevel = 0, apriliaLimiter = 0, apriliaPit = 0, apriliaRide = 0,
                             apriliaAqs = 0, apriliaCurrentRide = 0;
  CapacitaTipoMoto capacita;
  AtomicValue<float> analogMin[kIngressiAnalogici] = {};
  AtomicValue<float> analogMax[kIngressiAnalogici] = {};
  AtomicValue<std::uint32_t> motoreImpu = 0, veloc1Impu = 0, veloc2Impu = 0, veloc1Pign = 0, veloc1Coro = 0,
                             veloc2Pign = 0, veloc2Coro = 0;
  AtomicValue<float> veloc1Circ = 0, veloc2Circ = 0;
  // Never 65: a stored 65 is cached as 8.
  AtomicValue<std::uint32_t> tipoMoto = TipoMoto::kDefault;
  AtomicValue<std::uint32_t> sogliaBenzina = 0, sogliaOlio = 0, sogliaTemp = 0;
  AtomicValue<float> sogliaBatt = 0;
  AtomicValue<std::uint32_t> versoBenzina = 0, versoOlio = 0, canaleTps = 0, canaleLambda = 0,
                             stechioAttiva = 0, kdsAttiva = 0, ddaAttiva = 0, dqsAttiva = 0;
  // Read from the store at construction only, written back by salva.
  AtomicValue<std::int32_t> livelloDtc = 0, kawaTc = 0, kawaPower = 0;
  AtomicValue<std::uint32_t> dravok = 0, gmt94 = 0, yec = 0, transponder = 0, tempopit = 0;
  AtomicValue<std::uint8_t> sospensioniAttive = 0;
  AtomicValue<std::uint8_t> transponderAttivo = 0;
  AtomicValue<std::uint32_t> script = 0;
  AtomicValue<std::uint8_t> ddaPanigale[3] = {};
  AtomicValue<std::uint32_t> decimali[kDecimali] = {};
  AtomicValue<std::uint32_t> cbrMappa = 0, cbrMappaN[5] = {}, cbrSospensioni[6] = {}, cbrLivelli = 0,
                             cbrMappa20 = 0, cbrMappa20N[3] = {}, cbrSospensioni20[6] = {}, cbr20Qs = 0,
                             cbr20Fix = 0;
  AtomicValue<std::uint32_t> r1MappaN[4] = {}, r1Blip[4] = {}, r1Ebm[4] = {}, r1Abs[4] = {}, r1Mappa = 0,
                             r1Sospensioni[6] = {};
  // Tables A, B, C.
  AtomicValue<float> tabellaSensore[3][kPuntiTabella] = {};
  // Points in use, always 2..10 whatever the file holds.
  AtomicValue<std::uint32_t> numeroSensor[3] = {};
  // Table of each analog input, always 0..3; inputs 11 and 12 never use one.
  AtomicValue<std::int32_t> pSensor[kIngressiAnalogici] = {};
  AtomicValue<std::uint32_t> pilota1Sbk = 0, limiterV4 = 0;
  AtomicValue<std::uint32_t> fixedPanigale[4] = {}, dynamicPanigale[4] = {}, desPanigale[4] = {};
  AtomicValue<std::uint32_t> bmwMappaPro = 0, bmwPro[3] = {};
  AtomicValue<std::uint32_t> zx10rEbc = 0, zx10rKlcm = 0, zx10rKqs = 0, zx10rRider = 0, zx10rModo = 0,
                             zx10rP[4] = {}, zx10rK[4] = {};

  // The members that follow the store, read from it; the levels kept apart
  // (DTC, Kawasaki power and traction control), the suspension switch and
  // the capabilities are left as they are.
  void leggi(const SettingsStore& store);
};
