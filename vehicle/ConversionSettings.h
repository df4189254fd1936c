#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/SettingsFile.h"
#include "vehicle/DatiCanaleAnalogico.h"
#include "vehicle/TipoMoto.h"

class SensorDataPacket;

// The vehicle configuration: model code, wheel and pulse data, analog input
// scaling and names, alarm thresholds, decimals per channel, sensor tables,
// ECU options of the model pages, chassis number and last GPS date. Kept in
// one settings file; most keys are mirrored in plain members so that the code
// that runs for every packet never looks a key up.
//
// Threads: the GUI thread writes (setters, refresh, save, reload, whole-object
// assignment). The acquisition and data-logger threads read the cached
// getters, which never write anything, and the logger looks a few keys up in
// the store; every store access therefore takes the store lock.
class ConversionSettings : public SettingsFile {
 public:
  explicit ConversionSettings(const std::string& path);
  ConversionSettings(const ConversionSettings& other);
  ConversionSettings& operator=(const ConversionSettings& other);

  // Cache, file and factory reset.
  void aggiorna();
  void salva();
  void ricarica();
  void setLambdaInternaCanale5();

  // Model code and its tables.
  unsigned getTipoMoto() const { return cache_.tipoMoto; }
  unsigned leggiTipoMoto() const;
  // Stores the code; the cache, the capabilities and (for the global object)
  // the CAN presets follow it at once. Does not save.
  void setTipoMoto(unsigned code);
  // A model chosen on the options pages: the code and the model's ready
  // set-up (analog inputs, fuel and oil alarm inputs, wheel, pulse and gear
  // data, and for a few models the race screen, shift lights and recording).
  // Saves the vehicle settings for every model that has a set-up but 50.
  void impostaTipoMoto(int code);
  // Analog input n (1..12): name and scale, written to and read from the store.
  void setCanaleAnalogico(int n, const DatiCanaleAnalogico& dati);
  DatiCanaleAnalogico canaleAnalogico(int n) const;
  void aggiornaCapacita();
  static QString nomeTipoMoto(unsigned code);
  static unsigned tipoMotoSuccessivo(unsigned code);
  static unsigned tipoMotoPrecedente(unsigned code);

  // Cached getters.
  unsigned getR1Mappa() const { return cache_.r1Mappa; }
  unsigned getLimiterV4() const { return cache_.limiterV4; }
  unsigned getZX10REbc() const { return cache_.zx10rEbc; }
  unsigned getZX10RKqs() const { return cache_.zx10rKqs; }
  unsigned getZX10RKlcm() const { return cache_.zx10rKlcm; }
  unsigned getZX10RRider() const { return cache_.zx10rRider; }
  unsigned getBmwMappaPro() const { return cache_.bmwMappaPro; }
  unsigned getApriliaAbsLevel() const { return cache_.apriliaAbsLevel; }
  unsigned getApriliaCurrentRide() const { return cache_.apriliaCurrentRide; }
  unsigned getApriliaLimiter() const { return cache_.apriliaLimiter; }
  unsigned getCbrLivelli() const { return cache_.cbrLivelli; }
  unsigned getCbrMappa() const { return cache_.cbrMappa; }
  unsigned getCbrMappa20() const { return cache_.cbrMappa20; }
  unsigned getCbr20Qs() const { return cache_.cbr20Qs; }
  unsigned getCbr20Fix() const { return cache_.cbr20Fix; }
  unsigned getDravok() const { return cache_.dravok; }
  unsigned getGmt94() const { return cache_.gmt94; }
  unsigned getYec() const { return cache_.yec; }
  unsigned getTransponder() const { return cache_.transponder; }
  unsigned getTempopit() const { return cache_.tempopit; }
  unsigned getSogliaTemp() const { return cache_.sogliaTemp; }
  float getSogliaBatt() const { return cache_.sogliaBatt; }
  unsigned getSogliaBenzina() const { return cache_.sogliaBenzina; }
  unsigned getSogliaOlio() const { return cache_.sogliaOlio; }
  unsigned getDdaAttiva() const { return cache_.ddaAttiva; }
  unsigned getDqsAttiva() const { return cache_.dqsAttiva; }
  unsigned getCanaleTps() const { return cache_.canaleTps; }
  unsigned getCanaleLambda() const { return cache_.canaleLambda; }
  bool isTransponderAttivo() const { return cache_.transponderAttivo != 0; }
  bool getSospensioniAttive() const { return cache_.sospensioniAttive != 0; }
  std::string getNumeroTelaio() const;

  // Cached flags: true exactly when the value is 1.
  bool isApriliaRide() const { return cache_.apriliaRide == 1; }
  bool isApriliaPit() const { return cache_.apriliaPit == 1; }
  bool isApriliaAqs() const { return cache_.apriliaAqs == 1; }
  bool isPilota1Sbk() const { return cache_.pilota1Sbk == 1; }
  bool isVersoBenzina() const { return cache_.versoBenzina == 1; }
  bool isVersoOlio() const { return cache_.versoOlio == 1; }
  bool isDdaAttiva() const { return cache_.ddaAttiva == 1; }
  bool isDqsAttiva() const { return cache_.dqsAttiva == 1; }
  bool isStechioAttiva() const { return cache_.stechioAttiva == 1; }
  bool isKdsAttiva() const { return cache_.kdsAttiva == 1; }

  // Indexed cached getters; an index outside the group gives the group's
  // fallback value.
  unsigned getR1MappaN(unsigned i) const;
  unsigned getR1Blip(unsigned i) const;
  unsigned getR1Ebm(unsigned i) const;
  unsigned getR1Abs(unsigned i) const;
  unsigned getR1Sospensioni(unsigned i) const;
  unsigned getBmwPro(unsigned i) const;
  unsigned getAprcAprilia(unsigned i) const;
  unsigned getAscAprilia(unsigned i) const;
  unsigned getCbrMappaN(unsigned i) const;
  unsigned getCbrMappa20N(unsigned i) const;
  unsigned getCbrSospensioni(unsigned i) const;
  unsigned getCbrSospensioni20(unsigned i) const;
  unsigned getFixedPanigale(unsigned i) const;
  unsigned getDynamicPanigale(unsigned i) const;
  unsigned getDesPanigale(unsigned i) const;
  unsigned getDdaPanigale(unsigned i) const;
  int getPSensor(int i) const;
  // 0..11 analog inputs 1 to 12, 12..139 CAN channels 1 to 128.
  unsigned getDecimali(unsigned i) const;

  // Capabilities of the cached model code.
  bool hasAllarmeCanA() const { return cache_.capacita.allarmeCanA; }
  bool hasIngressiAvanzati() const { return cache_.capacita.ingressiAvanzati; }
  bool hasAllarmeCanB() const { return cache_.capacita.allarmeCanB; }
  bool hasAllarmeCanC() const { return cache_.capacita.allarmeCanC; }
  bool hasFunzioneTasto4() const { return cache_.capacita.funzioneTasto4; }
  bool hasFiltroParola20() const { return cache_.capacita.filtroParola20; }
  bool hasCapacitaScheda() const { return cache_.capacita.capacitaScheda; }
  bool hasFiltroParola18() const { return cache_.capacita.filtroParola18; }
  bool hasOdometro() const { return cache_.capacita.odometro; }
  bool hasConsumo() const { return cache_.capacita.consumo; }
  bool hasVoceExtra1() const { return cache_.capacita.voceExtra1; }
  bool hasVoceExtra2() const { return cache_.capacita.voceExtra2; }

  // Readers of the store (current values, refreshed or not).
  unsigned leggiMotoreImpu() const;
  float leggiVeloc1Circ() const;
  float leggiVeloc2Circ() const;
  unsigned leggiVeloc1Pign() const;
  unsigned leggiVeloc1Coro() const;
  unsigned leggiVeloc1Impu() const;
  unsigned leggiVeloc2Pign() const;
  unsigned leggiVeloc2Coro() const;
  unsigned leggiVeloc2Impu() const;
  unsigned leggiUserLimiter() const;
  unsigned leggiUserAbs() const;
  unsigned leggiUserDtc() const;
  unsigned leggiUserDdc() const;
  unsigned leggiUserEngine() const;
  unsigned leggiComRear() const;
  unsigned leggiRebRear() const;
  unsigned leggiFront() const;
  unsigned leggiComFront() const;
  unsigned leggiRebFront() const;
  unsigned leggiSceltaPanigale() const;
  unsigned leggiMappaPanigale() const;
  bool leggiLambdaInterna() const;
  bool leggiApriliaAbs() const;
  std::string leggiDataCertificato() const;
  std::string leggiNomeKds() const;

  // Store setters without refresh (some also set their own cached member).
  void setMappaPanigale(unsigned value);
  void setSceltaPanigale(unsigned value);
  void setApriliaCurrentRide(unsigned value);
  void setCbrLivelli(unsigned value);
  void setCbrMappa20(unsigned value);
  void setCbr20Qs(unsigned value);
  void setCbr20Fix(unsigned value);
  void setUserLimiter(unsigned value);
  void setUserAbs(unsigned value);
  void setUserDtc(unsigned value);
  void setUserDdc(unsigned value);
  void setUserEngine(unsigned value);
  void setComRear(unsigned value);
  void setRebRear(unsigned value);
  void setFront(unsigned value);
  void setComFront(unsigned value);
  void setRebFront(unsigned value);
  void setDataCertificato(const std::string& value);
  void setNomeKds(const std::string& value);

  // Values kept in members, written to the store by salva; read within range.
  int getLivelloDtc() const;
  void setLivelloDtc(int value);
  int getKawaPower() const;
  void setKawaPower(int value);
  int getKawaTc() const;
  void setKawaTc(int value);
  void setSospensioniAttive(bool attive);

  // Store setters with refresh.
  void setNumeroTelaio(const std::string& value);
  void setR1Mappa(unsigned value);
  void setLimiterV4(unsigned value);
  void setZX10REbc(unsigned value);
  void setZX10RKqs(unsigned value);
  void setZX10RKlcm(unsigned value);
  void setZX10RRider(unsigned value);
  void setZX10RModo(unsigned value);
  void setBmwMappaPro(unsigned value);
  void setApriliaAbsLevel(unsigned value);
  void setApriliaLimiter(unsigned value);
  void setCbrMappa(unsigned value);
  void setDdaAttivaValore(unsigned value);
  void setDqsAttivaValore(unsigned value);
  void setSogliaTemp(unsigned value);
  void setSogliaBatt(float value);
  void setSogliaOlio(unsigned value);
  void setSogliaBenzina(unsigned value);
  void setVeloc1Circ(float value);
  void setVeloc1Pign(unsigned value);
  void setVeloc1Coro(unsigned value);
  void setVeloc1Impu(unsigned value);
  void setVeloc2Circ(float value);
  void setVeloc2Pign(unsigned value);
  void setVeloc2Coro(unsigned value);
  void setVeloc2Impu(unsigned value);
  void setMotoreImpu(unsigned value);
  void setCanaleTps(unsigned value);
  void setCanaleLambda(unsigned value);

  void setDravok(bool on);
  void setGmt94(bool on);
  void setYec(bool on);
  void setPilota1Sbk(bool on);
  void setApriliaPit(bool on);
  void setApriliaAqs(bool on);
  void setDdaAttiva(bool on);
  void setDqsAttiva(bool on);
  void setStechioAttiva(bool on);
  void setKdsAttiva(bool on);
  void setLambdaInterna(bool on);
  void setVersoBenzina(bool on);
  void setVersoOlio(bool on);

  void setTempopit(unsigned value);
  void setTransponder(unsigned value);
  void setApriliaRide(bool on);
  // n = 1..4; any other n writes nothing (the refresh still runs).
  void setZX10RP(unsigned value, unsigned n);
  void setZX10RK(unsigned value, unsigned n);
  // i = 0..5 and m = 0..3 (RACE, SPORT, WET, MAP4); others write nothing.
  void setAscAprilia(int value, unsigned i);
  void setFixedPanigale(unsigned value, unsigned m);
  void setDynamicPanigale(unsigned value, unsigned m);
  void setDesPanigale(unsigned value, unsigned m);
  void setDdaPanigale(unsigned value, unsigned m);
  // i = 0..9, i = 0..139 and n = 1..6; an index outside writes nothing.
  void setPSensor(int i, int table);
  void setDecimali(unsigned i, unsigned value);
  void setGears(int n, float ratio);

  // Smallest and largest point in use of sensor table 1..3; 0 for any other.
  float minimoTabellaSensore(int t) const;
  float massimoTabellaSensore(int t) const;

  static constexpr int kIngressiAnalogici = 12;
  static constexpr int kPuntiTabella = 10;
  static constexpr int kDecimali = 140;
  // A sensor table in use has 2 to 10 points.
  static constexpr unsigned kMinPuntiTabella = 2;

 private:
  // Every cached member, copied whole with the object.
  struct Cache {
    std::string numeroTelaio;
    std::uint32_t aprcAprilia[6] = {};
    std::uint32_t ascAprilia[6] = {};
    std::uint32_t apriliaAbsLevel = 0, apriliaLimiter = 0, apriliaPit = 0, apriliaRide = 0, apriliaAqs = 0,
                  apriliaCurrentRide = 0;
    CapacitaTipoMoto capacita;
    float analogMin[kIngressiAnalogici] = {};
    float analogMax[kIngressiAnalogici] = {};
    std::uint32_t motoreImpu = 0, veloc1Impu = 0, veloc2Impu = 0, veloc1Pign = 0, veloc1Coro = 0,
                  veloc2Pign = 0, veloc2Coro = 0;
    float veloc1Circ = 0, veloc2Circ = 0;
    // Never 65: a stored 65 is cached as 8.
    std::uint32_t tipoMoto = TipoMoto::kDefault;
    std::uint32_t sogliaBenzina = 0, sogliaOlio = 0, sogliaTemp = 0;
    float sogliaBatt = 0;
    std::uint32_t versoBenzina = 0, versoOlio = 0, canaleTps = 0, canaleLambda = 0, stechioAttiva = 0,
                  kdsAttiva = 0, ddaAttiva = 0, dqsAttiva = 0;
    // Read from the store at construction only, written back by salva.
    std::int32_t livelloDtc = 0, kawaTc = 0, kawaPower = 0;
    std::uint32_t dravok = 0, gmt94 = 0, yec = 0, transponder = 0, tempopit = 0;
    std::uint8_t sospensioniAttive = 0;
    std::uint8_t transponderAttivo = 0;
    std::uint32_t script = 0;
    std::uint8_t ddaPanigale[3] = {};
    std::uint32_t decimali[kDecimali] = {};
    std::uint32_t cbrMappa = 0, cbrMappaN[5] = {}, cbrSospensioni[6] = {}, cbrLivelli = 0, cbrMappa20 = 0,
                  cbrMappa20N[3] = {}, cbrSospensioni20[6] = {}, cbr20Qs = 0, cbr20Fix = 0;
    std::uint32_t r1MappaN[4] = {}, r1Blip[4] = {}, r1Ebm[4] = {}, r1Abs[4] = {}, r1Mappa = 0,
                  r1Sospensioni[6] = {};
    // Tables A, B, C.
    float tabellaSensore[3][kPuntiTabella] = {};
    // Points in use, always 2..10 whatever the file holds.
    std::uint32_t numeroSensor[3] = {};
    // Table of each analog input, always 0..3; inputs 11 and 12 never use one.
    std::int32_t pSensor[kIngressiAnalogici] = {};
    std::uint32_t pilota1Sbk = 0, limiterV4 = 0;
    std::uint32_t fixedPanigale[4] = {}, dynamicPanigale[4] = {}, desPanigale[4] = {};
    std::uint32_t bmwMappaPro = 0, bmwPro[3] = {};
    std::uint32_t zx10rEbc = 0, zx10rKlcm = 0, zx10rKqs = 0, zx10rRider = 0, zx10rModo = 0, zx10rP[4] = {},
                  zx10rK[4] = {};
  };

  // salva, ricarica and setLambdaInternaCanale5 are this class's forms of
  // these.
  using SettingsFile::load;
  using SettingsFile::restoreDefaults;
  using SettingsFile::save;

  void onStoreReplaced() override { aggiornaBloccato(); }
  void registraChiavi();
  // The refresh, with the store lock held.
  void aggiornaBloccato();
  void impostaLambdaInterna();

  // Store access under the lock.
  unsigned leggiUInt(const std::string& key) const;
  int leggiInt(const std::string& key) const;
  float leggiFloat(const std::string& key) const;
  std::string leggiString(const std::string& key) const;
  void scriviUInt(const std::string& key, unsigned value);
  void scriviInt(const std::string& key, int value);
  void scriviFloat(const std::string& key, float value);
  void scriviString(const std::string& key, const std::string& value);
  // Writes the key and refreshes the cache.
  void scriviUIntEAggiorna(const std::string& key, unsigned value);
  void scriviFloatEAggiorna(const std::string& key, float value);
  void scriviStringEAggiorna(const std::string& key, const std::string& value);
  // Writes key i of a group when i is inside it, and refreshes in any case.
  template <std::size_t N>
  void scriviGruppoEAggiorna(const std::string (&keys)[N], unsigned i, unsigned value);
  float estremoTabellaSensore(int t, bool massimo) const;

  Cache cache_;

  // Conversions of raw values (ConversionSettingsConversions.cpp). They read
  // the cache, the CAN channel settings and the unit option, write nothing and
  // answer a number for any input.
 public:
  // Analog input n (1..12; beyond counts as the nearest), by its scale or table.
  float valoreAnalogico(int raw, int n) const;
  // Sensor table t (1..3) at raw; 0 for any other t.
  float valoreTabellaSensore(int t, int raw) const;
  // The raw value of analog input i + 1 (i = 0..9) made linear for its scale.
  int rawDaTabellaSensore(int i, int raw) const;
  int valoreTemperaturaAcqua(int raw, bool celsius) const;
  int valoreOlio(int raw) const;
  float valoreBenzina(unsigned raw) const;
  // User CAN channel n (0..127).
  float valoreCanaleCan(unsigned n, int raw) const;
  float valoreLineareCanale(int c, int raw) const;
  int rawCanaleCan(unsigned n, int raw) const;
  float pressioneDaRaw(int raw) const;
  float temperaturaDaRaw(int raw) const;
  float valoreGrezzo(int raw) const;
  float tensioneBatteria(int raw) const;
  int temperaturaMotore(const SensorDataPacket& packet) const;
  // Speeds in knots of input 1 (sensore 1) or 2, engine speeds, and back.
  float velocitaDaRaw(int raw, int sensore) const;
  int rawDaVelocita(int raw, int sensore) const;
  int rpmDaRaw(int raw) const;
  int rawDaRpm(int raw) const;
  int rpmPerModello(int rpm) const;
  // Model value 0..9 of the packet words.
  int valoreDaPacchettoCan(unsigned indice, const SensorDataPacket& packet) const;

  // Sentences for the board (ConversionSettingsConversions.cpp).
  QString fraseF3Vin() const;
  QString fraseZX10R21() const;
  // Riding mode 0..3 (RACE, SPORT, WET, MAP4).
  QString fraseSospV4(unsigned modo) const;

  // ECU option groups by index (ConversionSettingsOptionGroups.cpp): one key
  // each, no refresh; an index outside the group writes nothing and reads 0.
  void setApsPanigale(unsigned value, unsigned m);
  void setAbsPanigale(unsigned value, unsigned m);
  void setEbcPanigale(unsigned value, unsigned m);
  void setDtcPanigale(unsigned value, unsigned m);
  void setDwcPanigale(unsigned value, unsigned m);
  void setDscPanigale(unsigned value, unsigned m);
  void setDqsPanigale(unsigned value, unsigned m);
  unsigned leggiApsPanigale(unsigned m) const;
  unsigned leggiAbsPanigale(unsigned m) const;
  unsigned leggiEbcPanigale(unsigned m) const;
  unsigned leggiDtcPanigale(unsigned m) const;
  unsigned leggiDwcPanigale(unsigned m) const;
  unsigned leggiDscPanigale(unsigned m) const;
  unsigned leggiDqsPanigale(unsigned m) const;
  unsigned leggiDdaPanigale(unsigned m) const;
  // Cached groups: the member follows at once.
  void setR1MappaN(unsigned value, unsigned i);
  void setR1Blip(unsigned value, unsigned i);
  void setR1Ebm(unsigned value, unsigned i);
  void setR1Abs(unsigned value, unsigned i);
  void setR1Sospensioni(unsigned value, unsigned i);
  void setCbrMappaN(unsigned value, unsigned i);
  void setCbrSospensioni(unsigned value, unsigned i);
  void setCbrMappa20N(unsigned value, unsigned i);
  void setCbrSospensioni20(unsigned value, unsigned i);
  void setBmwPro(unsigned value, unsigned i);
  void setAprcAprilia(int value, unsigned i);
  // Sensor tables 0..2 (A, B, C), points 0..9; gear ratios 1..6.
  void setNumeroSensor(unsigned t, unsigned size);
  unsigned leggiNumeroSensor(unsigned t) const;
  void setTabellaSensore(unsigned t, unsigned punto, float value);
  float leggiTabellaSensore(unsigned t, unsigned punto) const;
  float leggiGears(int n) const;
};

// The vehicle settings in use (defined in app/ with the other global objects).
extern ConversionSettings conversionSettings;
