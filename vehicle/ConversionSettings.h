#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/SettingsFile.h"
#include "vehicle/ConversionCache.h"
#include "vehicle/DatiCanaleAnalogico.h"
#include "vehicle/TipoMoto.h"
#include "vehicle/VehicleConversions.h"

class SensorDataPacket;

// The vehicle configuration: model code, wheel and pulse data, analog input
// scaling and names, alarm thresholds, decimals per channel, sensor tables,
// ECU options of the model pages, chassis number and last GPS date. Kept in
// one settings file; most keys are mirrored in plain members so that the code
// that runs for every packet never looks a key up.
//
// The conversions of raw values come with it (VehicleConversions).
//
// Threads: the GUI thread writes (setters, refresh, save, reload, whole-object
// assignment). The acquisition and data-logger threads read the cached
// getters and the conversions, which never write anything, and the logger
// looks a few keys up in the store; every store access therefore takes the
// store lock.
class ConversionSettings : public SettingsFile, public VehicleConversions {
 public:
  explicit ConversionSettings(const std::string& path);
  ConversionSettings(const ConversionSettings& other);
  ConversionSettings& operator=(const ConversionSettings& other);

  // Cache, file and factory reset. salva answers false when the file could
  // not be written (the old one stays).
  void aggiorna();
  bool salva();
  void ricarica();
  void setLambdaInternaCanale5();

  // Model code and its tables.
  unsigned getTipoMoto() const { return cache_.tipoMoto; }
  unsigned leggiTipoMoto() const;
  // The stored code is the superbike team's (65, which every reader of the
  // code sees as 8): its own display takes the race screen's place.
  bool isSquadraSbk() const;
  // Stores the code; the cache, the capabilities and (for the global object)
  // the CAN presets and, with the tyre-pressure switch on, the tyre sensors'
  // CAN channels (TpmsSwitch) follow it at once. Does not save the vehicle
  // settings; the CAN settings are written.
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
  // The team displays, the air/fuel analysis and the corner-by-corner
  // setting read as off in the data logger, its lambda input as internal.
  unsigned getDravok() const;
  unsigned getGmt94() const;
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
  bool isStechioAttiva() const;
  bool isKdsAttiva() const;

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

  static constexpr int kIngressiAnalogici = ConversionCache::kIngressiAnalogici;
  static constexpr int kPuntiTabella = ConversionCache::kPuntiTabella;
  static constexpr int kDecimali = ConversionCache::kDecimali;
  // A sensor table in use has 2 to 10 points.
  static constexpr unsigned kMinPuntiTabella = ConversionCache::kMinPuntiTabella;

  // Sentences for the board.
  QString fraseF3Vin() const;
  QString fraseZX10R21() const;
  // Riding mode 0..3 (RACE, SPORT, WET, MAP4).
  QString fraseSospV4(unsigned modo) const;

  // ECU option groups by index: one key each, no refresh; an index outside
  // the group writes nothing and reads 0.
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

 private:
  // salva, ricarica and setLambdaInternaCanale5 are this class's forms of
  // these.
  using SettingsFile::load;
  using SettingsFile::restoreDefaults;
  using SettingsFile::save;

  void onStoreReplaced() override { aggiornaBloccato(); }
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
  // Key i of a group when i is inside it; outside, nothing is written and 0 read.
  template <std::size_t N>
  unsigned leggiGruppo(const std::string (&keys)[N], unsigned i) const;
  template <std::size_t N>
  void scriviGruppo(const std::string (&keys)[N], unsigned i, unsigned value);
  // The same, and the cached member follows.
  template <std::size_t N>
  void scriviGruppoInCache(const std::string (&keys)[N], AtomicValue<std::uint32_t> (&cache)[N], unsigned i,
                           unsigned value);
  float estremoTabellaSensore(int t, bool massimo) const;
};

// The vehicle settings in use (defined in app/ with the other global objects).
extern ConversionSettings conversionSettings;
