// Any bytes as a settings file: the store must never crash, and whatever it
// loaded must save and load back to the same text. The same bytes as the
// vehicle configuration file: every accessor answers within its range.
#include <unistd.h>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/SettingsStore.h"
#include "vehicle/ConversionSettings.h"

namespace {

SettingsStore registered() {
  SettingsStore store;
  store.addBool("b", false);
  store.addInt("i", -3);
  store.addUInt("u", 7);
  store.addFloat("f", 2.5f);
  store.addChar("c", 'x');
  store.addString("s", "text");
  store.addString("key with spaces", "");
  return store;
}

void check(bool ok) {
  if (!ok) std::abort();
}

// One file, in a folder of its own, removed at exit.
struct ConversionFile {
  ConversionFile() {
    char pattern[] = "/tmp/kelvra-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    path = folder + "/conversionSettings.cfg";
  }
  ~ConversionFile() {
    ::unlink(path.c_str());
    ::unlink((path + ".new").c_str());
    ::rmdir(folder.c_str());
  }
  std::string folder;
  std::string path;
};

const std::string& conversionFile() {
  static const ConversionFile file;
  return file.path;
}

void checkReadings(const ConversionSettings& s) {
  const unsigned tipoMoto = s.getTipoMoto();
  check(tipoMoto != 65 && s.leggiTipoMoto() != 65);
  check(!ConversionSettings::nomeTipoMoto(tipoMoto).isEmpty());
  const unsigned next = ConversionSettings::tipoMotoSuccessivo(tipoMoto);
  const unsigned previous = ConversionSettings::tipoMotoPrecedente(tipoMoto);
  check(next >= 8 && next <= 108 && previous >= 8 && previous <= 108);
  check(s.getTransponder() <= 6);
  check(s.isTransponderAttivo() == (s.getTransponder() != 0 && s.getTransponder() != 6));
  check(s.getTempopit() <= 99);
  const int dtcLimit = tipoMoto == 37 || tipoMoto == 46 ? 10 : 8;
  check(s.getLivelloDtc() >= 0 && s.getLivelloDtc() <= dtcLimit);
  check(s.getKawaPower() >= 0 && s.getKawaPower() <= 3);
  check(s.getKawaTc() >= 0 && s.getKawaTc() <= 4);
  for (int i = -2; i < 14; ++i) check(s.getPSensor(i) >= 0 && s.getPSensor(i) <= 3);
  check(s.leggiUserAbs() <= 3 && s.leggiUserDtc() <= 3 && s.leggiUserDdc() <= 3 && s.leggiUserEngine() <= 3);
  for (int t = -1; t <= 4; ++t) check(s.minimoTabellaSensore(t) <= s.massimoTabellaSensore(t));
  check(s.minimoTabellaSensore(0) == 0 && s.massimoTabellaSensore(4) == 0);
  unsigned sum = 0;
  for (unsigned i = 0; i < 160; ++i) sum += s.getDecimali(i);
  for (unsigned i = 0; i < 8; ++i) {
    sum += s.getR1MappaN(i) + s.getR1Blip(i) + s.getR1Ebm(i) + s.getR1Abs(i) + s.getR1Sospensioni(i) +
           s.getBmwPro(i) + s.getAprcAprilia(i) + s.getAscAprilia(i) + s.getCbrMappaN(i) +
           s.getCbrMappa20N(i) + s.getCbrSospensioni(i) + s.getCbrSospensioni20(i) + s.getFixedPanigale(i) +
           s.getDynamicPanigale(i) + s.getDesPanigale(i);
    check(s.getDdaPanigale(i) <= 255);
  }
  sum += s.getR1Mappa() + s.getLimiterV4() + s.getZX10REbc() + s.getZX10RKqs() + s.getZX10RKlcm() +
         s.getZX10RRider() + s.getBmwMappaPro() + s.getApriliaAbsLevel() + s.getApriliaCurrentRide() +
         s.getApriliaLimiter() + s.getCbrLivelli() + s.getCbrMappa() + s.getCbrMappa20() + s.getCbr20Qs() +
         s.getCbr20Fix() + s.getDravok() + s.getGmt94() + s.getYec() + s.getSogliaTemp() +
         s.getSogliaBenzina() + s.getSogliaOlio() + s.getDdaAttiva() + s.getDqsAttiva() + s.getCanaleTps() +
         s.getCanaleLambda();
  sum += s.isApriliaRide() + s.isApriliaPit() + s.isApriliaAqs() + s.isPilota1Sbk() + s.isVersoBenzina() +
         s.isVersoOlio() + s.isDdaAttiva() + s.isDqsAttiva() + s.isStechioAttiva() + s.isKdsAttiva() +
         s.getSospensioniAttive() + s.leggiLambdaInterna() + s.leggiApriliaAbs();
  sum += s.leggiMotoreImpu() + s.leggiVeloc1Pign() + s.leggiVeloc1Coro() + s.leggiVeloc1Impu() +
         s.leggiVeloc2Pign() + s.leggiVeloc2Coro() + s.leggiVeloc2Impu() + s.leggiUserLimiter() +
         s.leggiComRear() + s.leggiRebRear() + s.leggiFront() + s.leggiComFront() + s.leggiRebFront() +
         s.leggiSceltaPanigale() + s.leggiMappaPanigale();
  const float floats = s.getSogliaBatt() + s.leggiVeloc1Circ() + s.leggiVeloc2Circ();
  const std::size_t texts =
      s.getNumeroTelaio().size() + s.leggiNomeKds().size() + s.leggiDataCertificato().size();
  volatile unsigned sink = sum + static_cast<unsigned>(texts) + (floats == floats ? 1u : 0u);
  (void)sink;
}

void fuzzConversionSettings(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(conversionFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ConversionSettings settings(conversionFile());
  const CapacitaTipoMoto expected = TipoMoto::capacita(settings.getTipoMoto());
  check(settings.hasAllarmeCanA() == expected.allarmeCanA &&
        settings.hasAllarmeCanC() == expected.allarmeCanC &&
        settings.hasFiltroParola18() == expected.filtroParola18 &&
        settings.hasVoceExtra2() == expected.voceExtra2);
  checkReadings(settings);

  // Setters of every family, with indexes taken from the input.
  const unsigned a = size > 0 ? data[0] : 0;
  const unsigned b = size > 1 ? data[1] : 0;
  settings.setDecimali(a, b);
  settings.setPSensor(static_cast<int>(a) - 8, static_cast<int>(b) - 8);
  settings.setGears(static_cast<int>(a % 10) - 1, static_cast<float>(b));
  settings.setZX10RP(b, a % 8);
  settings.setAscAprilia(static_cast<int>(b) - 128, a % 8);
  settings.setDdaPanigale(a * 255u, b % 6);
  settings.setLivelloDtc(static_cast<int>(a) - 128);
  settings.setKawaTc(static_cast<int>(b) - 128);
  settings.setTempopit(a);
  settings.setTransponder(b);
  settings.setApriliaRide(a % 2 == 0);
  settings.setUserAbs(a);
  settings.setCbrLivelli(b);
  settings.setNomeKds(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 20)));
  settings.setTipoMoto(a);
  checkReadings(settings);
  settings.ricarica();
  checkReadings(settings);
  settings.setLambdaInternaCanale5();
  checkReadings(settings);
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

// Refused values are logged: thousands of lines a second only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsStore store = registered();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  store.load(in);
  const std::string text = store.toText();
  SettingsStore again = registered();
  std::istringstream saved(text);
  again.load(saved);
  if (again.toText() != text) std::abort();
  fuzzConversionSettings(data, size);
  return 0;
}
