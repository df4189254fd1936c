// Model selection: the code and each model's ready set-up.
#include <QtGlobal>
#include <initializer_list>
#include <string>

#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"

#include "core/StringConversions.h"

namespace {

// Applies a motorcycle model to the settings: impostaTipoMoto clears the team options, sets the
// wheels, stores the code and then runs the steps listed for that code. The steps go through
// Impostazione, a thin helper that forwards to the setters of the same ConversionSettings object.
// Analog inputs pass through setCanaleAnalogico, which keeps each one under three keys such as
// "I,ANALOG3_MAX". Some models also change the global visual, alarm and acquisition settings,
// which are saved by the helper and not by salva(). What a model does not mention keeps its
// earlier value.
std::string chiaveAnalogico(int n, const char* campo) { return "I,ANALOG" + std::to_string(n) + campo; }

// Inputs count from 1, as in the keys. The reader and the writer of a channel share this test, so
// they accept the same range.
bool ingressoValido(int n) { return n >= 1 && n <= ConversionSettings::kIngressiAnalogici; }

// One analog input of a set-up; a few names have an English form.
struct Ingresso {
  int n;
  const char* nome;
  float minimo;
  float massimo;
  // Null means that nome serves in every language; rows that give just four values get this
  // default.
  const char* nomeInglese = nullptr;
};

// The race screen of a set-up, written to both the track and the road settings.
enum class Schermata { Nessuna, Dravok, TestBike, Mectronik, Motec };

// First to sixth gear. Models 23, 24 and 35 share these ratios, so a change here reaches all
// three.
constexpr float kRapporti23[6] = {83.6081f, 77.9579f, 69.6878f, 60.1048f, 51.2568f, 41.7721f};

// The set-up of one model, applied to the vehicle settings in the order of
// its steps.
class Impostazione {
 public:
  // Keeps a reference and no copy, so each step acts at once on the object being set up, which
  // must outlive this helper.
  explicit Impostazione(ConversionSettings& s) : s_(s) {}

  // Replaces the code that impostaTipoMoto has just stored. The switch is not run again: model 21
  // ends up stored as 47 but keeps the inputs of its own case.
  void memorizzaCome(unsigned codice) { s_.setTipoMoto(codice); }

  // Inputs missing from the list keep their previous name and range, so a case may call this twice
  // to add rows, as model 19 does. With language 0 its input 2 is named "Forcella", with any other
  // language "Fork".
  void ingressi(std::initializer_list<Ingresso> elenco) {
    const bool inglese = opzioniSettings.getLanguage() != 0;
    for (const Ingresso& i : elenco)
      s_.setCanaleAnalogico(
          i.n, {inglese && i.nomeInglese != nullptr ? i.nomeInglese : i.nome, i.minimo, i.massimo});
  }

  // Fuel and oil alarm inputs: direction and threshold of each.
  void benzinaOlio(bool versoBenzina, unsigned sogliaBenzina, bool versoOlio, unsigned sogliaOlio) {
    s_.setVersoBenzina(versoBenzina);
    s_.setSogliaBenzina(sogliaBenzina);
    s_.setVersoOlio(versoOlio);
    s_.setSogliaOlio(sogliaOlio);
  }
  // For models 37, 41 and 46: the direction and threshold of the fuel input stay as they were.
  void soloOlio(bool versoOlio, unsigned sogliaOlio) {
    s_.setVersoOlio(versoOlio);
    s_.setSogliaOlio(sogliaOlio);
  }

  // Pinion and crown of both speed inputs at 1: the speeds come from the ECU.
  void pignoniCorone1() {
    // Ratio 1 to 1 on the first input, then the same on the second, so no sprocket reduction is
    // left over from the model chosen before.
    pignoneCorona1(1, 1);
    s_.setVeloc2Pign(1);
    s_.setVeloc2Coro(1);
  }
  // Touches the first speed input alone; the second keeps its pinion and crown unless
  // pignoniCorone1 is used.
  void pignoneCorona1(unsigned pignone, unsigned corona) {
    s_.setVeloc1Pign(pignone);
    s_.setVeloc1Coro(corona);
  }

  // Covers the engine and the first speed input. Model 57 has to set the pulses of the second one
  // by itself.
  void impulsi(unsigned motore, unsigned veloc1) {
    s_.setMotoreImpu(motore);
    s_.setVeloc1Impu(veloc1);
  }

  // The parameter is an array of exactly six: a longer list does not compile, while a shorter one
  // would be filled up with zeros. Gears count from 1, hence marce[n - 1].
  void rapporti(const float (&marce)[6]) {
    for (int n = 1; n <= 6; ++n) s_.setGears(n, marce[n - 1]);
  }

  // The same two values that impostaTipoMoto sets for each code before the switch; change both
  // places together.
  void circonferenze() {
    s_.setVeloc1Circ(1950);
    s_.setVeloc2Circ(1980);
  }

  // Runs once for the track and once for the road settings and saves each of them. The Dravok
  // screen is the one that differs between the two.
  void schermata(Schermata tipo) {
    for (VisualSettings* v : {&visualSettingsPista, &visualSettingsStrada}) {
      // Compares addresses, not contents: it tells which of the two global objects this pass is
      // working on.
      const bool strada = v == &visualSettingsStrada;
      switch (tipo) {
        case Schermata::Nessuna:
          return;
        case Schermata::TestBike:
          // Places item 35 in area 4 and leaves the other areas, the colours and the rpm range as
          // the user had them.
          v->setCambio(0);
          v->setVisualItemArea(35, 4);
          break;
        case Schermata::Dravok:
          // The road screen ends at 14000 rpm and the track screen at 15000. Each branch spells
          // out its list type because a bare braced list cannot be an operand of the conditional
          // operator.
          vista(*v, 0, strada ? 14000 : 15000, 2,
                strada ? std::initializer_list<unsigned>{23, 21, 14, 15}
                       : std::initializer_list<unsigned>{22, 1, 22, 22});
          break;
        case Schermata::Mectronik:
        case Schermata::Motec:
          // Mectronik and Motec share everything but the fifth-from-last detail, the speed type: 2
          // for Motec and 3 for Mectronik.
          vista(*v, 4, 15000, tipo == Schermata::Motec ? 2 : 3, {24, 2, 0, 1});
          break;
      }
      v->save();
    }
  }

  // The Dravok team's shift lights and automatic recording.
  void luciERegistrazioneDravok() {
    // One channel with threshold 1000 and otherwise default fields, written to 0 and to 8 through
    // 11. Together with the shift lights on 1 through 7 this replaces channels 0 to 11, so no
    // earlier alarm survives there.
    AlarmChannel spento;
    spento.soglia = 1000;
    alarmSettings.setCanaleAllarme(0, spento);
    for (int c = 8; c <= 11; ++c) alarmSettings.setCanaleAllarme(c, spento);
    // Rising engine speeds, one per channel: channel 1 reacts above 12400 and channel 7 above
    // 14000.
    const float soglie[7] = {12400, 12700, 13000, 13500, 13700, 13900, 14000};
    for (int c = 1; c <= 7; ++c) {
      AlarmChannel giri;
      giri.canaleAssociato = 8;  // engine speed
      giri.dirSoglia = 3;        // above
      giri.soglia = soglie[c - 1];
      // True for channel 1 alone, the lowest threshold.
      giri.ledEffect = c == 1;
      alarmSettings.setCanaleAllarme(c, giri);
    }
    alarmSettings.setLedPower(0);
    alarmSettings.setModRpm(0);
    alarmSettings.setSingleLed(false);
    alarmSettings.setFuorigiri(1);
    // Alarm and acquisition settings are separate objects from the vehicle settings, so each needs
    // its own save here; salva() is called on the vehicle settings alone.
    alarmSettings.save();
    acquisitionSettings.setAcquisitionFrequency(100);
    acquisitionSettings.setAutoStartCriteria(4);
    acquisitionSettings.setRecordingActive(true);
    acquisitionSettings.save();
  }

 private:
  // Sets the fields shared by the full race screens, then fills the areas in list order. Areas
  // beyond the end of the list keep their item.
  static void vista(VisualSettings& v, unsigned colore, unsigned rpmMax, unsigned tipoVel,
                    std::initializer_list<unsigned> aree) {
    v.setCambio(0);
    v.setColoreSfondo(colore);
    v.setRpmMax(rpmMax);
    v.setRpmMin(0);
    v.setTipoVel(tipoVel);
    v.setUnitaVel(0);
    // Areas are numbered from 1 here: {24, 2, 0, 1} puts item 24 in area 1, item 2 in area 2, item
    // 0 in area 3 and item 1 in area 4.
    int area = 1;
    for (unsigned item : aree) v.setVisualItemArea(item, area++);
  }

  ConversionSettings& s_;
};

// Inputs 1 to 7 of the Mectronik supersport set-ups.
constexpr Ingresso kR6[7] = {{1, "TPS", 0, 102.3f},   {2, "FORK", -20, 184.6f}, {3, "SHOCK", -20, 184.6f},
                             {4, "BRK F", 0, 81.84f}, {5, "LAMBDA", 0, 4.092f}, {6, "BRK R", 0, 81.84f},
                             {7, "GAS", 0, 102.3f}};

}  // namespace

// A number outside the range leaves the store untouched and logs a warning.
void ConversionSettings::setCanaleAnalogico(int n, const DatiCanaleAnalogico& dati) {
  if (!ingressoValido(n)) {
    qWarning("ERROR: analog input %d does not exist", n);
    return;
  }
  scriviFloat(chiaveAnalogico(n, "_MAX"), dati.massimo);
  scriviFloat(chiaveAnalogico(n, "_MIN"), dati.minimo);
  scriviString(chiaveAnalogico(n, "_NAM"), dati.nome);
  // Runs once after the three writes, so it meets a complete channel and not a new maximum beside
  // an old name. A set-up with twelve rows therefore runs it twelve times.
  aggiorna();
}

// An invalid input gives an empty result without the warning that the setter logs, so a caller
// cannot tell it from a blank channel.
DatiCanaleAnalogico ConversionSettings::canaleAnalogico(int n) const {
  if (!ingressoValido(n)) return {};
  DatiCanaleAnalogico dati;
  dati.massimo = leggiFloat(chiaveAnalogico(n, "_MAX"));
  dati.minimo = leggiFloat(chiaveAnalogico(n, "_MIN"));
  // Drops a carriage return left at the end of the stored text, which would otherwise become part
  // of the name.
  dati.nome = stripTrailingCR(leggiString(chiaveAnalogico(n, "_NAM")));
  return dati;
}

// The order matters: defaults first, then the code, then the steps of the model, which may
// override both. A code with no case is still stored.
void ConversionSettings::impostaTipoMoto(int code) {
  // Cleared for each selection, so that a team option does not outlive a change of model. Models
  // 21 and 53 turn their own back on below; no case turns the Yec option on.
  setDravok(false);
  setGmt94(false);
  setYec(false);
  setVeloc1Circ(1950);
  setVeloc2Circ(1980);
  // Must come before the switch, which takes the code back from the store through leggiTipoMoto.
  setTipoMoto(static_cast<unsigned>(code));

  Impostazione m(*this);
  // A local copy that stays the same when memorizzaCome changes the stored code; the case for 71
  // and 91 tests it again.
  const unsigned tipoMoto = leggiTipoMoto();
  switch (tipoMoto) {
    case 14:
    case 22:
    case 69:
      m.ingressi({{1, "TPS", 0, 804}, {8, "TC", 0, 14614}});
      m.benzinaOlio(true, 412, true, 372);
      break;
    case 15:
    case 16:
      m.ingressi({{1, "TPS", 0, 400}, {8, "DtcTOT", 0, 100}, {7, "DtcSPN", 0, 100}});
      m.benzinaOlio(true, 4, true, 96);
      m.pignoniCorone1();
      break;
    case 17:
    case 18:
      m.ingressi({{1, "TPS", 0, 512}});
      m.benzinaOlio(true, 112, false, 16);
      break;
    case 19:
      m.ingressi({{1, "TPS", 0, 400}, {8, "DtcTOT", 0, 100}, {7, "DtcSPN", 0, 100}});
      // Adds fork and shock to the inputs of models 15 and 16; the rest of this case matches
      // theirs.
      m.ingressi({{2, "Forcella", 0, 204.6f, "Fork"}, {3, "Mono", 0, 84.4f, "Shock"}});
      m.benzinaOlio(true, 4, true, 96);
      m.pignoniCorone1();
      break;
    case 20:
      m.ingressi({{1, "TPS", 0, 400}, {8, "DtcTOT", 0, 100}});
      m.benzinaOlio(true, 4, true, 96);
      m.pignoniCorone1();
      break;
    case 21:
      // Stored as 47, with the Dravok option telling the two apart. Choosing 47 directly clears
      // that option and applies the shorter list of its own case.
      m.memorizzaCome(47);
      setDravok(true);
      m.ingressi({{1, "TPS", -18.7f, 118.3f},
                  {2, "Forcella", -21.8474f, 128.152f},
                  {3, "Mono", -28, 46.99f},
                  {4, "Freno", -4.8f, 38.9f},
                  {5, "LAMBDA", 0, 24.28f},
                  {6, "NC", 0, 5},
                  {7, "realTPS", -12.4f, 112.4f},
                  {8, "10WC1TC", 0, 1023}});
      // These channel numbers match the list above counted from zero: 0 is input 1, TPS, and 4 is
      // input 5, LAMBDA.
      setCanaleTps(0);
      setCanaleLambda(4);
      setKawaPower(1);
      setKawaTc(1);
      setStechioAttiva(true);
      m.benzinaOlio(true, 412, true, 372);
      // Needed here because this case returns without reaching the shared salva() at the end. The
      // screens, alarms and recording that follow save themselves.
      salva();
      m.schermata(Schermata::Dravok);
      m.luciERegistrazioneDravok();
      return;
    case 23:
    case 24:
      // Models 23 to 28 leave the analog inputs alone and describe the drive instead: pulses, six
      // gear ratios and the first pair of sprockets.
      m.benzinaOlio(false, 49, true, 500);
      m.impulsi(1, 4);
      m.rapporti(kRapporti23);
      m.pignoneCorona1(17, 43);
      break;
    case 25:
    case 26:
      m.benzinaOlio(false, 49, true, 500);
      m.impulsi(1, 4);
      m.rapporti({77.8688f, 72.8517f, 65.9875f, 57.7913f, 48.1701f, 38.6221f});
      m.pignoneCorona1(17, 43);
      break;
    case 27:
    case 28:
      m.benzinaOlio(false, 24, true, 500);
      m.impulsi(1, 4);
      m.rapporti({65.8641f, 60.3091f, 53.2772f, 46.1798f, 38.5851f, 30.0826f});
      m.pignoneCorona1(15, 45);
      break;
    case 29:
      m.ingressi({{1, "TPS", 0, 1023}, {8, "R.B.W.", 0, 1023}});
      m.benzinaOlio(true, 350, true, 372);
      m.pignoniCorone1();
      break;
    case 30:
      // Models 30 and 34 are both stored as 11, so afterwards the code no longer tells them apart;
      // the written values do, such as 32 pulses against 22. Code 11 has no case of its own, so
      // choosing it directly applies none of this.
      m.memorizzaCome(11);
      m.benzinaOlio(true, 400, true, 513);
      m.impulsi(2, 32);
      m.rapporti({84.4293f, 79.4178f, 72.1336f, 64.1697f, 54.1524f, 42.0818f});
      m.pignoneCorona1(16, 45);
      break;
    case 31:
      m.memorizzaCome(9);
      m.benzinaOlio(true, 350, true, 500);
      m.impulsi(2, 8);
      m.rapporti({64.783f, 59.247f, 52.5941f, 45.5463f, 38.261f, 31.026f});
      m.pignoneCorona1(16, 43);
      break;
    case 32:
      // Shares code 9 with model 31 but has its own ratios and 24 pulses where that one has 8.
      m.memorizzaCome(9);
      m.benzinaOlio(true, 350, true, 500);
      m.impulsi(2, 24);
      m.rapporti({95.2669f, 88.6331f, 80.0654f, 71.4693f, 60.5466f, 47.7666f});
      m.pignoneCorona1(16, 43);
      break;
    case 33:
      m.memorizzaCome(13);
      m.benzinaOlio(true, 400, true, 160);
      m.impulsi(2, 20);
      m.rapporti({77.2156f, 69.0919f, 61.4488f, 53.2569f, 44.3867f, 34.3408f});
      m.pignoneCorona1(15, 46);
      break;
    case 34:
      m.memorizzaCome(11);
      m.benzinaOlio(false, 40, true, 513);
      m.impulsi(2, 22);
      m.rapporti({82.719f, 76.6768f, 69.2766f, 59.9443f, 49.9697f, 36.2984f});
      m.pignoneCorona1(16, 45);
      break;
    case 35:
      m.memorizzaCome(8);
      m.benzinaOlio(true, 400, true, 160);
      m.impulsi(2, 33);
      // The ratios of model 23 with a crown of 45 teeth instead of 43.
      m.rapporti(kRapporti23);
      m.pignoneCorona1(17, 45);
      break;
    case 36:
      // Sets four inputs and nothing else: alarm inputs, sprockets and pulses carry over from the
      // previous model.
      m.ingressi(
          {{1, "TPS", 0, 512}, {4, "Oil T.", 0, 1023}, {5, "Oil P.", 0, 63.93f}, {6, "Lambda", 0, 7.992f}});
      break;
    case 37:
      m.ingressi({{1, "TPS", 0, 102.3f},
                  {2, "Forcella", 0, 150, "Fork"},
                  {3, "Mono", 0, 75, "Shock"},
                  {4, "Freno", 0, 1023, "Brake"},
                  {5, "Lambda", 0, 2.046f},
                  {6, "TC Trim", -5, 1018},
                  {7, "Slip", 0, 102.3f},
                  {8, "TC CUT", 0, 401.17648f}});
      m.soloOlio(true, 513);
      m.pignoniCorone1();
      break;
    case 38:
    case 39:
    case 52:
      m.ingressi({{1, "TPS", 0, 512}, {8, "TC", 0, 512}});
      m.benzinaOlio(false, 512, false, 512);
      break;
    case 40:
    case 56:
    case 64:
    case 75:
      m.ingressi({{1, "TPS", 0, 401}, {8, "TC", 0, 1023}});
      m.benzinaOlio(true, 400, true, 400);
      break;
    case 41:
      m.ingressi({{1, "TPS", 0, 1023}});
      m.soloOlio(false, 16);
      // Just the first speed input goes to 1 to 1; pignoniCorone1 would reset the second as well.
      m.pignoneCorona1(1, 1);
      setVeloc1Circ(1950);
      break;
    case 43:
    case 108:
      m.ingressi({{1, "TPS", 0, 100}, {7, "APS", -18, 496}, {8, "TC", 0, 404.34f}});
      m.benzinaOlio(true, 4, false, 96);
      m.pignoniCorone1();
      break;
    case 44:
    case 45:
    case 63:
    case 72:
    case 73:
    case 81:
      m.ingressi({{1, "TPS", 0, 147}, {7, "APS", 0, 147}, {8, "TC", 0, 1023}});
      m.benzinaOlio(true, 430, true, 372);
      m.pignoniCorone1();
      break;
    case 46:
      m.ingressi({{1, "TPS", 0, 102.3f},
                  {2, "Fuel P.", 0, 16.368f},
                  {3, "Boost", 0, 16.368f},
                  {4, "Oil Temp.", 0, 818.4f},
                  {5, "Lambda", 1, 2047},
                  {6, "Lambda2", 1, 2047},
                  {7, "Slip", -102.3f, 102.3f},
                  {8, "Oil P.", 0, 16.368f}});
      m.soloOlio(true, 513);
      m.pignoniCorone1();
      break;
    case 47:
    case 68:
      m.ingressi({{1, "GAS", -18.74f, 118.2f}, {7, "TPS", -18.74f, 118.2f}, {8, "TC-WHEELIE", 0, 1023}});
      m.benzinaOlio(true, 412, true, 372);
      break;
    case 49:
      m.ingressi({{1, "TPS", 0, 102.3f},
                  {2, "Trimmer", -20, 1003},
                  {3, "E.VALVE", 0, 102.3f},
                  {4, "DETO-1", 0, 50},
                  {5, "DETO-2", 0, 50},
                  {6, "DETO-3", 0, 50},
                  {7, "DETO-4", 0, 50},
                  {8, "FUEL P.", 0, 10.23f}});
      m.benzinaOlio(false, 1024, true, 256);
      m.pignoniCorone1();
      break;
    case 50:
      m.schermata(Schermata::TestBike);
      // Nothing but the screens belongs to this model, and schermata has already saved them, so
      // the shared salva() is skipped.
      return;
    case 51:
    case 82:
      m.ingressi({{1, "TPS", 0, 512}, {8, "TC", 0, 512}});
      m.benzinaOlio(false, 512, false, 1500);
      break;
    case 53:
      // The GMT94 team's R1: stored as the R1 2015 with the team's display on.
      m.memorizzaCome(45);
      // Has to follow the reset at the top. The inputs, thresholds and sprockets below equal those
      // of model 45, so this option is what sets the two selections apart.
      setGmt94(true);
      m.ingressi({{1, "TPS", 0, 147}, {7, "APS", 0, 147}, {8, "TC", 0, 1023}});
      m.benzinaOlio(true, 430, true, 372);
      m.pignoniCorone1();
      break;
    case 55:
      m.ingressi({{1, "TPS", 0, 147}, {7, "APS", 0, 147}, {8, "TC", 0, 1023}});
      m.benzinaOlio(false, 85, true, 372);
      m.pignoniCorone1();
      break;
    case 57:
      m.memorizzaCome(57);
      m.benzinaOlio(false, 85, true, 372);
      m.impulsi(1, 48);
      // Set directly because impulsi has no argument for the second speed input.
      setVeloc2Impu(48);
      m.pignoneCorona1(1, 1);
      break;
    case 58:
      m.ingressi({{1, "TPS", 0, 102.3f},
                  {5, "Lambda", 0.512f, 1.535f},
                  {7, "Demand", 0, 102.3f},
                  {8, "LoadCell", 0, 1023},
                  {9, "MKL1 Temp", 0, 1023}});
      m.benzinaOlio(true, 1024, true, 1024);
      m.circonferenze();
      m.pignoniCorone1();
      break;
    case 59:
      // The rows are named one by one because an initializer_list cannot be built from an array.
      // Models 59, 77 and 78 share them and differ from input 8 on.
      m.ingressi({kR6[0], kR6[1], kR6[2], kR6[3], kR6[4], kR6[5], kR6[6]});
      m.ingressi({{8, "OPS", 0, 10.23f}, {9, "FPS", 0, 10.23f}, {10, "LOAD CELL", -1023, 1023}});
      m.schermata(Schermata::Mectronik);
      m.benzinaOlio(true, 350, true, 372);
      m.pignoniCorone1();
      break;
    case 60:
      m.benzinaOlio(false, 200, true, 400);
      m.circonferenze();
      m.pignoniCorone1();
      break;
    case 61:
    case 85:
    case 87:
    case 88:
    case 92:
    case 93:
    case 97:
    case 98:
    case 104:
    case 105:
      // Inputs 2 to 6 are not written and keep their old names and ranges. Model 93 belongs to
      // this group and is also the one whose engine-brake level leggiEbcPanigale limits to 2.
      m.ingressi({{1, "APS", 0, 512},
                  {7, "TPS H", 0, 163.68f},
                  {8, "TPS V", 0, 163.68f},
                  {9, "TorqueRed S", 0, 1023},
                  {10, "TorqueRed F", 0, 1023},
                  {11, "Lean Angle", -450, 450},
                  {12, "Pitch Angle", -450, 450}});
      m.benzinaOlio(false, 512, true, 512);
      break;
    case 62:
    case 67:
      m.benzinaOlio(true, 112, true, 500);
      m.circonferenze();
      m.pignoniCorone1();
      m.impulsi(2, 50);
      break;
    case 66:
      m.ingressi({{1, "TPS", 0, 123.2f}, {7, "APS", 0, 155}, {8, "TC", 0, 1023}});
      m.benzinaOlio(true, 430, true, 372);
      m.pignoniCorone1();
      break;
    case 70:
      m.ingressi({{1, "TPS", 0, 161.63f}, {7, "Air Temp.", -30, 609.375f}, {8, "MAP", 0, 509.454f}});
      m.benzinaOlio(false, 1023, false, 1023);
      m.circonferenze();
      m.pignoniCorone1();
      break;
    case 71:
    case 91:
      // Models 71 and 91 differ in input 9 alone: "CUT LEVEL" up to 102.3 for 91 and "FPS" up to
      // 10.23 for 71.
      m.ingressi({{1, "TPS", -10, 92.3f},
                  {2, "FORK", -30, 72.3f},
                  {3, "SHOCK", -30, 72.3f},
                  {4, "BRK F", -10, 0.23f},
                  {5, "LAMBDA", 0, 4.092f},
                  {6, "BRK R", -10, 0.23f},
                  {7, "GAS", -10, 92.3f},
                  {8, "Oil Pressure", -10, 0.23f},
                  tipoMoto == 91 ? Ingresso{9, "CUT LEVEL", 0, 102.3f} : Ingresso{9, "FPS", 0, 10.23f},
                  {10, "LOAD CELL", -1023, 1023},
                  {11, "Clutch slip", -10, 92.3f},
                  {12, "Virtual RPM", 0, 1023}});
      m.schermata(Schermata::Mectronik);
      m.benzinaOlio(true, 350, true, 372);
      m.pignoniCorone1();
      break;
    case 76:
    case 106:
    case 107:
      m.ingressi({{1, "TPS", 0, 100}, {7, "APS", -18, 496}, {8, "TC", 0, 404.34f}});
      // Same inputs as models 43 and 108, but with a fuel threshold of 50 instead of 4.
      m.benzinaOlio(true, 50, false, 96);
      m.pignoniCorone1();
      break;
    case 77:
      m.ingressi({kR6[0], kR6[1], kR6[2], kR6[3], kR6[4], kR6[5], kR6[6]});
      m.ingressi({{8, "Cut level", 0, 1023}, {9, "FPS", 0, 10.23f}, {10, "LOAD CELL", -1023, 1023}});
      m.benzinaOlio(false, 2000, true, 50);
      m.pignoniCorone1();
      break;
    case 78:
      m.ingressi({kR6[0], kR6[1], kR6[2], kR6[3], kR6[4], kR6[5], kR6[6]});
      // Stops at input 9, so input 10 keeps what an earlier model wrote, unlike models 59 and 77,
      // which name it "LOAD CELL".
      m.ingressi({{8, "Cut Level", 0, 1023}, {9, "FPS", 0, 10.23f}});
      m.benzinaOlio(true, 350, true, 372);
      m.pignoniCorone1();
      break;
    case 80:
      m.ingressi({{1, "TPS", 0, 102.3f}, {5, "LAMBDA", 0, 102.3f}, {6, "AIR TEMP", -100, 923}});
      m.benzinaOlio(false, 2000, false, 2000);
      m.pignoniCorone1();
      break;
    case 84:
    case 90:
    case 101:
      m.ingressi({{1, "APS", 0, 102.3f}});
      m.benzinaOlio(true, 430, true, 372);
      m.pignoniCorone1();
      break;
    case 89:
      m.ingressi({{1, "TPS", -20, 82.3f},
                  {2, "Forcella", -10, 0.23f},
                  {3, "Mono", -10, 0.23f},
                  {4, "Freno ant", -10, 92.3f},
                  {6, "Freno post", -10, 92.3f},
                  {7, "Grip", -20, 82.3f},
                  {8, "Lean angle", -100, 2.3f},
                  {9, "Spare freno ant", 0, 10.23f},
                  {10, "Spare freno post", 0, 10.23f}});
      m.schermata(Schermata::Motec);
      m.benzinaOlio(false, 1024, true, 1);
      m.pignoniCorone1();
      break;
    case 94:
      m.ingressi({{1, "GAS", 0, 800}});
      m.benzinaOlio(false, 461, true, 372);
      break;
    case 95:
      m.ingressi({{1, "GAS", -18.74f, 118.2f}, {7, "TPS", -18.74f, 118.2f}, {8, "TC-WHEELIE", 0, 1023}});
      // The inputs are those of models 47 and 68; the fuel alarm has the opposite direction and
      // threshold 461 instead of 412.
      m.benzinaOlio(false, 461, true, 372);
      break;
    case 96:
      m.ingressi({{1, "TPS", -19.76f, 575}});
      m.benzinaOlio(false, 187, true, 400);
      m.circonferenze();
      m.pignoniCorone1();
      break;
    case 99:
      // Two throttle and two lambda signals: the second of each sits on inputs 11 and 12, apart
      // from its partner on 1 and 5.
      m.ingressi({{1, "TPS A", -10, 0.23f},
                  {2, "FORK", -30, 72.3f},
                  {3, "SHOCK", -30, 72.3f},
                  {4, "BRK F", -10, 0.23f},
                  {5, "LAMBDA 1", 0, 4.092f},
                  {6, "BRK R", -10, 0.23f},
                  {7, "GAS", -10, 0.23f},
                  {8, "Oil Pressure", -10, 0.23f},
                  {9, "FPS", 0, 10.23f},
                  {10, "LOAD CELL", -1023, 1023},
                  {11, "TPS B", -10, 0.23f},
                  {12, "LAMBDA 2", 0, 4.092f}});
      m.schermata(Schermata::Mectronik);
      m.benzinaOlio(true, 350, true, 372);
      m.pignoniCorone1();
      break;
    case 100:
    case 102:
      m.ingressi({{1, "TPS", 0, 1023}, {8, "TC", 0, 1023}});
      m.benzinaOlio(true, 400, true, 400);
      break;
    default:
      // Models without a set-up keep everything but the code, the team
      // options and the wheels.
      return;
  }
  // Reached by each case that ends in break, so one call follows the complete set-up. A new case
  // that returns early has to save its vehicle settings itself, as model 21 does.
  salva();
}
