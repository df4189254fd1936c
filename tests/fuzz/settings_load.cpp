// Any bytes as a settings file, read from memory: the store must never
// crash, and whatever it loaded must save and load back to the same text. The same bytes as the file
// of each settings class must give answers from every getter, never a crash;
// each CAN channel holds only values its setters accept and writes back stably;
// the vehicle configuration answers within its ranges after every setter,
// and so do its conversions of any raw value; the shift-light sentence is
// well formed for any alarm file and model.
#include <sys/mman.h>
#include <unistd.h>
#include <QStringList>
#include <QtGlobal>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/SensorDataPacket.h"
#include "core/SettingsStore.h"
#include "core/VisualSettings.h"
#include "platform/RootFolder.h"
#include "tests/support/CanSettingsGetters.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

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

// The input as the file of every settings class: a file in memory, written
// once an input and read by each object as its constructor reads a settings
// file, through a path like any other.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("settings", MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {
    if (fd_ < 0) std::abort();
  }
  void set(const std::string& bytes) const {
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      std::abort();
  }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

const MemoryFile& memoryFile() {
  static const MemoryFile file;
  return file;
}

const std::string& classFile() { return memoryFile().path(); }

// For the classes whose construction is their keys' registration and a
// load: one object, built once on no file, given the defaults and the
// input's text again for every input, as a new object on the file would
// be, without registering its keys anew.
template <typename T>
T& loaded(const std::string& bytes) {
  static T& object = *new T(RootFolder::resolve("/no-file.cfg"));
  object.restoreDefaults();
  std::istringstream in(bytes);
  object.load(in);
  return object;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Keeps every answer alive without arithmetic on it.
volatile std::size_t sink;
void use() {}
template <typename T, typename... Rest>
void use(const T& value, const Rest&... rest);
template <typename... Rest>
void use(const std::string& value, const Rest&... rest) {
  sink = sink + value.size();
  use(rest...);
}
template <typename T, typename... Rest>
void use(const T& value, const Rest&... rest) {
  sink = sink + static_cast<std::size_t>(value);
  use(rest...);
}

void acquisitionGetters(const std::string& bytes) {
  const AcquisitionSettings& s = loaded<AcquisitionSettings>(bytes);
  use(s.getRecordingActive(), s.getWifiActive(), s.getBtActive(), s.getGoProActive(),
      s.getRecordingVideoActive(), s.getFlipVideoActive(), s.getCompresso(), s.getImapAttivo(),
      s.getSmtpAttivo(), s.getAttivaZr5(), s.getGoProPeriodico(), s.getMostraSessioni(), s.getLapsActive(),
      s.getLapsPrivati(), s.getSaturaBT());
  use(s.getQualitaVideo(), s.getModelloGopro(), s.getTpms_attivo(), s.getUltimaSessioneSalvata(),
      s.getMinSpeed(), s.getAutoStartCriteria(), s.getCalibrazione(), s.getTipoMemoria(), s.getTipoFasciaBT(),
      s.getAcquisitionFrequency(), s.getHotspot(), s.getCode_corrente_front(), s.getCode_corrente_rear());
  use(s.getUserIMAPCached(), s.getPasswordIMAPCached(), s.getCodeIMAPCached(), s.getMAC_addressCached(),
      s.getPrefisso(), s.getNomeRete(), s.getNomeReteHot(), s.getPassword(), s.getPasswordHot(),
      s.getNomeGopro(), s.getPin(), s.getId1Code(), s.getId2Code(), s.getNomeBt(), s.getAddressGopro(),
      s.getUtenteLaps(), s.getPasswordLaps());
  for (int i = -1; i <= 4; ++i) use(s.getId1CodeSet(i), s.getId2CodeSet(i));
}

void alarmGetters(const AlarmSettings& a) {
  for (int n = 0; n < AlarmSettings::kChannels; ++n) {
    const AlarmChannel c = a.getCanaleAllarme(n);
    use(c.canaleAssociato, c.dirSoglia, c.ledEffect, c.soglia == c.soglia);
  }
  use(a.getModRpm(), a.getFuorigiri(), a.getSingleLed(), a.getGearDown(), a.getLedPower(),
      a.getSpegnimenti());
}

void contatoriGetters(const std::string& bytes) {
  const ContatoriSettings& c = loaded<ContatoriSettings>(bytes);
  use(c.getContA() == c.getContA(), c.getContB() == c.getContB(), c.getContC() == c.getContC(),
      c.getContR() == c.getContR(), c.getContBmw() == c.getContBmw(), c.getContNR() == c.getContNR(),
      c.getMot1Time() == c.getMot1Time(), c.getMot2Time() == c.getMot2Time());
  use(c.getLap(), c.getKawaPower(), c.getNumeroSessione());
}

void visualGetters(const std::string& bytes) {
  const VisualSettings& v = loaded<VisualSettings>(bytes);
  use(v.getTipoVel(), v.getTipoVel2(), v.getUnitaVel(), v.getRpmMin(), v.getRpmMax(), v.getCambio(),
      v.getPaginabox(), v.isPaginabox(), v.getColoreSfondo(), v.getPredictiveMode(),
      v.getPredictiveReference());
  for (int area = 0; area <= 5; ++area) use(v.getVisualItemArea(area));
  for (int page = 0; page < VisualSettings::kBoxPages; ++page)
    for (int cell = 0; cell < VisualSettings::kBoxCells; ++cell) use(v.getSceltaPagina(page, cell));
}

// The same bytes as the track/road mode file.
void modeFile(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = RootFolder::resolve("/home/root/settings");
  std::filesystem::create_directories(folder);
  writeFile(folder + "/modalitaGlobale.cfg", data, size);
  caricaModalitaGlobale();
  if (modalitaGlobale != 0 && modalitaGlobale != 1) std::abort();
  if (currentVisualSettings.get() != (modalitaGlobale == 1 ? &visualSettingsStrada : &visualSettingsPista))
    std::abort();
}

// The CAN settings of the input, checked; none when the input holds none.
std::unique_ptr<const CanSettings> checkCanSettings(const std::string& bytes) {
  // Without these words no line names a registered key and the object holds
  // its defaults: the first such input checks them, the others are skipped so
  // that the store keeps its pace.
  static bool defaultsChecked = false;
  if (bytes.find("canale") == std::string::npos && bytes.find("soglia") == std::string::npos) {
    if (defaultsChecked) return nullptr;
    defaultsChecked = true;
  }
  auto built = std::make_unique<const CanSettings>(classFile());
  const CanSettings& settings = *built;
  for (int c = 0; c < CanSettings::kNumeroCanali; ++c) {
    const CanChannelRecord r = canChannelFromGetters(settings, c);
    if (settings.isDefaultPresente(c)) std::abort();
    if (!isValidCanName(r.nome) || !isValidCanIdentifier(r.indirizzo) || !isValidCanMask(r.maschera) ||
        !isValidCanBytePosition(r.byteLsb) || !isValidCanBytePosition(r.byteMsb) ||
        !isValidCanMultiplexPosition(r.byteMultiplex) || !isValidCanScale(r.minimo) ||
        !isValidCanScale(r.massimo) || (r.lineaCan != 1 && r.lineaCan != 2) || (c != 0 && r.frequenza == 0))
      std::abort();
    const std::string text = canChannelRecordToText(r);
    if (canChannelRecordToText(canChannelRecordFromText(text, c)) != text) std::abort();
  }
  for (int i = 0; i < CanSettings::kNumeroSoglie; ++i) (void)settings.getSoglia(i);
  for (int i = 0; i < 15; ++i) (void)settings.getDivisioneMD(i);
  const int attivi = settings.getNumeroCanaliAttivi();
  for (int n = 0; n <= attivi; ++n) {
    const int c = settings.getCanaleAttivo(n);
    if ((n < attivi) != (c >= 8 && c < CanSettings::kNumeroCanali)) std::abort();
  }
  return built;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void conversionReadings(const ConversionSettings& s) {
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
  for (unsigned i = 0; i < 160; ++i) use(s.getDecimali(i));
  for (unsigned i = 0; i < 8; ++i) {
    use(s.getR1MappaN(i), s.getR1Blip(i), s.getR1Ebm(i), s.getR1Abs(i), s.getR1Sospensioni(i), s.getBmwPro(i),
        s.getAprcAprilia(i), s.getAscAprilia(i), s.getCbrMappaN(i), s.getCbrMappa20N(i),
        s.getCbrSospensioni(i), s.getCbrSospensioni20(i), s.getFixedPanigale(i), s.getDynamicPanigale(i),
        s.getDesPanigale(i));
    check(s.getDdaPanigale(i) <= 255);
  }
  use(s.getR1Mappa(), s.getLimiterV4(), s.getZX10REbc(), s.getZX10RKqs(), s.getZX10RKlcm(), s.getZX10RRider(),
      s.getBmwMappaPro(), s.getApriliaAbsLevel(), s.getApriliaCurrentRide(), s.getApriliaLimiter(),
      s.getCbrLivelli(), s.getCbrMappa(), s.getCbrMappa20(), s.getCbr20Qs(), s.getCbr20Fix(), s.getDravok(),
      s.getGmt94(), s.getYec(), s.getSogliaTemp(), s.getSogliaBenzina(), s.getSogliaOlio(), s.getDdaAttiva(),
      s.getDqsAttiva(), s.getCanaleTps(), s.getCanaleLambda());
  use(s.isApriliaRide(), s.isApriliaPit(), s.isApriliaAqs(), s.isPilota1Sbk(), s.isVersoBenzina(),
      s.isVersoOlio(), s.isDdaAttiva(), s.isDqsAttiva(), s.isStechioAttiva(), s.isKdsAttiva(),
      s.getSospensioniAttive(), s.leggiLambdaInterna(), s.leggiApriliaAbs());
  use(s.leggiMotoreImpu(), s.leggiVeloc1Pign(), s.leggiVeloc1Coro(), s.leggiVeloc1Impu(), s.leggiVeloc2Pign(),
      s.leggiVeloc2Coro(), s.leggiVeloc2Impu(), s.leggiUserLimiter(), s.leggiComRear(), s.leggiRebRear(),
      s.leggiFront(), s.leggiComFront(), s.leggiRebFront(), s.leggiSceltaPanigale(), s.leggiMappaPanigale());
  use(s.getSogliaBatt() == s.getSogliaBatt(), s.leggiVeloc1Circ() == s.leggiVeloc1Circ(),
      s.leggiVeloc2Circ() == s.leggiVeloc2Circ());
  use(s.getNumeroTelaio(), s.leggiNomeKds(), s.leggiDataCertificato());
}

// A packet whose words are the input's bytes, four to a word.
SensorDataPacket packetOf(const std::string& bytes) {
  SensorDataPacket packet;
  std::size_t next = 0;
  for (SensorSample& sample : packet.campioni)
    for (std::uint32_t& word : sample.parole) {
      word = 0;
      for (int k = 0; k < 4; ++k, ++next)
        word = word << 8 | (next < bytes.size() ? static_cast<unsigned char>(bytes[next]) : 0u);
    }
  return packet;
}

bool finite(float value) { return std::isfinite(value); }

// Every conversion of any raw value answers a finite number within its range.
void conversionValues(const ConversionSettings& s, const std::string& bytes) {
  const SensorDataPacket packet = packetOf(bytes);
  const int raws[] = {0,
                      1,
                      511,
                      1023,
                      1024,
                      65535,
                      70000,
                      -1,
                      INT_MIN,
                      INT_MAX,
                      static_cast<int>(packet.campioni[0].parole[0]),
                      static_cast<int>(packet.campioni[0].parole[1])};
  for (const int raw : raws) {
    for (int n = -1; n <= 13; ++n) check(finite(s.valoreAnalogico(raw, n)));
    for (int t = -1; t <= 4; ++t) check(finite(s.valoreTabellaSensore(t, raw)));
    for (int i = -1; i <= 11; ++i) {
      const int linear = s.rawDaTabellaSensore(i, raw);
      check(linear == raw || linear >= 0);
    }
    for (int sensore = 0; sensore <= 2; ++sensore) {
      const float knots = s.velocitaDaRaw(raw, sensore);
      check(finite(knots) && knots >= 0);
      // The board's own pulses give at most 350 knots.
      const int tipo = canSettings.getTipoCanale(sensore == 1 ? 3 : 2);
      if (tipo == 0 || tipo == 1) check(knots <= 350);
      const int period = s.rawDaVelocita(raw, sensore);
      check(period >= 1 && period <= 65535);
    }
    const int period = s.rawDaRpm(raw);
    check(period >= 1 && period <= 65535);
    use(s.rpmDaRaw(raw), s.rpmPerModello(raw), s.valoreTemperaturaAcqua(raw, true),
        s.valoreTemperaturaAcqua(raw, false), s.valoreOlio(raw));
    check(finite(s.valoreBenzina(static_cast<unsigned>(raw))) && finite(s.pressioneDaRaw(raw)) &&
          finite(s.temperaturaDaRaw(raw)) && finite(s.tensioneBatteria(raw)) && finite(s.valoreGrezzo(raw)));
    for (unsigned n = 0; n <= 129; n += 43) {
      check(finite(s.valoreCanaleCan(n, raw)) && finite(s.valoreLineareCanale(static_cast<int>(n) + 8, raw)));
      const int linear = s.rawCanaleCan(n, raw);
      check(linear == raw || linear >= 0);
    }
  }
  for (unsigned i = 0; i <= 10; ++i) use(s.valoreDaPacchettoCan(i, packet));
  use(s.temperaturaMotore(packet));
  for (unsigned m = 0; m <= 4; ++m) {
    const QString frase = s.fraseSospV4(m);
    check(frase.startsWith("$SOSP_V4,") && frase.endsWith(",\r") && frase.count(',') == 8);
    use(s.leggiApsPanigale(m), s.leggiAbsPanigale(m), s.leggiDtcPanigale(m), s.leggiDwcPanigale(m),
        s.leggiDscPanigale(m), s.leggiDqsPanigale(m), s.leggiDdaPanigale(m));
    check(s.getTipoMoto() != 93 || s.leggiEbcPanigale(m) <= 2);
  }
  const QString zx10r = s.fraseZX10R21();
  check(zx10r.startsWith("$ZX10R21,") && zx10r.count(',') == 14);
  check(s.fraseF3Vin().startsWith("$F3VIN,"));
  for (unsigned t = 0; t <= 3; ++t) {
    use(s.leggiNumeroSensor(t));
    for (unsigned p = 0; p <= 10; ++p) use(s.leggiTabellaSensore(t, p) == s.leggiTabellaSensore(t, p));
  }
  for (int n = 0; n <= 7; ++n) use(s.leggiGears(n) == s.leggiGears(n));
}

// The vehicle settings of the input as read, before the setters; none when
// the input holds none.
std::unique_ptr<const ConversionSettings> checkConversionSettings(const std::string& bytes,
                                                                  const CanSettings* can) {
  // Every key holds one of these words: without them the object holds its
  // defaults, checked once.
  static bool defaultsChecked = false;
  const bool keys = bytes.find("I,") != std::string::npos || bytes.find("SENSOR") != std::string::npos ||
                    bytes.find("APR") != std::string::npos || bytes.find("ASC_") != std::string::npos ||
                    bytes.find("_V4") != std::string::npos || bytes.find("SBK") != std::string::npos ||
                    bytes.find("numeroTelaio") != std::string::npos ||
                    bytes.find("dataCertificato") != std::string::npos;
  if (!keys) {
    if (defaultsChecked) return nullptr;
    defaultsChecked = true;
  }
  ConversionSettings settings(classFile());
  auto read = std::make_unique<const ConversionSettings>(settings);
  const CapacitaTipoMoto expected = TipoMoto::capacita(settings.getTipoMoto());
  check(settings.hasAllarmeCanA() == expected.allarmeCanA &&
        settings.hasAllarmeCanC() == expected.allarmeCanC &&
        settings.hasFiltroParola18() == expected.filtroParola18 &&
        settings.hasVoceExtra2() == expected.voceExtra2);
  conversionReadings(settings);
  // The conversions read the CAN channels of the same bytes.
  if (bytes.find("canale") != std::string::npos)
    canSettings = can != nullptr ? *can : CanSettings(classFile());
  conversionValues(settings, bytes);

  // Setters of every family, with indexes taken from the input.
  const unsigned a = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
  const unsigned b = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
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
  settings.setNomeKds(bytes.substr(0, 20));
  settings.setDtcPanigale(b, a % 6);
  settings.setR1Abs(b, a % 8);
  settings.setCbrSospensioni20(b, a % 8);
  settings.setAprcAprilia(static_cast<int>(b) - 128, a % 8);
  settings.setNumeroSensor(a % 4, b);
  settings.setTabellaSensore(a % 4, b % 12, static_cast<float>(a) - 100);
  settings.setTipoMoto(a);
  conversionReadings(settings);
  settings.aggiorna();
  conversionValues(settings, bytes);
  settings.ricarica();
  conversionReadings(settings);
  settings.setLambdaInternaCanale5();
  conversionReadings(settings);
  return read;
}

// The same bytes as the shift-light file and as the alarm and vehicle files
// behind the sentence: every threshold a number, every sentence well formed,
// and a threshold written at corrected indexes reads back.
void checkSbkSettings(const std::string& bytes, const AlarmSettings& allarmi,
                      const ConversionSettings* veicolo) {
  static bool defaultsChecked = false;
  bool keys = false;
  for (const char* word : {"GEAR", "FREEZE", "GAP", "soglia", "modRpm", "fuorigiri", "singleLed", "I,TIPO"})
    keys = keys || bytes.find(word) != std::string::npos;
  if (!keys) {
    if (defaultsChecked) return;
    defaultsChecked = true;
  }
  alarmSettings = allarmi;
  // The model from the same bytes: choosing it through the setter would also
  // retype and save the CAN settings on every input.
  conversionSettings = veicolo != nullptr ? *veicolo : ConversionSettings(classFile());
  SbkSettings sbk(classFile());
  check(!sbk.getGEAR_ACTIVE());
  const bool perGear = sbk.store().getUInt("GEAR_ACTIVE") != 0;
  use(sbk.getFREEZE(), sbk.getGAP());
  for (unsigned g = 0; g <= SbkSettings::kMarce + 1; ++g) {
    const unsigned gear = g == 0 ? 1 : g > SbkSettings::kMarce ? SbkSettings::kMarce : g;
    const QStringList fields = sbk.buildFamLedSentence(g).split(',');
    check(fields.size() == 12 && fields[0] == "$FAM_LED" && fields[11].endsWith('\r'));
    bool ok = false;
    check(fields[1].toUInt(&ok) == gear && ok);
    for (unsigned n = 0; n <= SbkSettings::kLed + 1; ++n) {
      const int rpm = sbk.getGearLed(g, n);
      check(rpm >= 0 && rpm == sbk.getGearLed(gear, n == 0                  ? 1
                                                    : n > SbkSettings::kLed ? SbkSettings::kLed
                                                                            : n));
    }
    for (unsigned n = 1; n <= SbkSettings::kLed; ++n) {
      const int value = fields[static_cast<int>(n) + 1].toInt(&ok);
      check(ok && (!perGear || value == conversionSettings.rpmPerModello(sbk.getGearLed(gear, n))));
    }
    for (int f = 9; f <= 11; ++f) {
      const int flag = fields[f].trimmed().toInt(&ok);
      check(ok && (flag == 0 || flag == 1));
    }
  }
  const unsigned g = static_cast<unsigned>(bytes.size()), n = g / 3;
  sbk.setGearLed(g, n, 12000);
  check(sbk.getGearLed(g, n) == 12000 && sbk.store().entries().size() == 45);
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

// Refused values are logged: thousands of lines a second only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SettingsStore store = registered();
  std::istringstream in(bytes);
  store.load(in);
  const std::string text = store.toText();
  SettingsStore again = registered();
  std::istringstream saved(text);
  again.load(saved);
  if (again.toText() != text) std::abort();

  memoryFile().set(bytes);
  acquisitionGetters(bytes);
  // Built on the file: its constructor does more than a load.
  const AlarmSettings allarmi(classFile());
  alarmGetters(allarmi);
  contatoriGetters(bytes);
  visualGetters(bytes);
  modeFile(data, size);
  const std::unique_ptr<const CanSettings> can = checkCanSettings(bytes);
  const std::unique_ptr<const ConversionSettings> veicolo = checkConversionSettings(bytes, can.get());
  checkSbkSettings(bytes, allarmi, veicolo.get());
  return 0;
}
