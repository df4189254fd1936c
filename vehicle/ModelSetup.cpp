/*
 * Keeps a table of default settings per motorcycle model and writes a chosen row into the settings
 * objects. A row is built by chained steps, and what it does not mention stays unset, so that
 * applying it leaves the matching setting as it was. modelSetup finds the row by model code, and
 * its result must be tested for null before it goes to applyModelSetup. That function fills and
 * saves the vehicle settings first, then the shared display, alarm and acquisition settings when
 * the row names a screen or the Dravok team.
 */
#include "vehicle/ModelSetup.h"

#include <algorithm>
#include <initializer_list>

#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"

namespace {

using Input = ModelSetup::Input;
using Screen = ModelSetup::Screen;
using Team = ModelSetup::Team;

// A row as the table writes it, one step after another.
class Row {
 public:
  // One row can serve several model codes. Steps that are not called leave the defaults of
  // ModelSetup in place.
  explicit Row(std::initializer_list<unsigned> codes) { s_.codes = codes; }

  // The code to keep in the settings instead of the chosen one: choosing 53 stores 45. Different
  // rows may share a stored code, as 31 and 32 do with 9, and then differ by their values alone.
  Row& storedAs(unsigned code) {
    s_.storedAs = code;
    return *this;
  }
  Row& team(Team team) {
    s_.team = team;
    return *this;
  }
  // Appends instead of replacing, so a row can take a shared list and add its own inputs, as 19
  // does with kBmw. The list is applied in order: if an input number came twice, the later entry
  // would win.
  Row& inputs(const std::vector<Input>& inputs) {
    s_.inputs.insert(s_.inputs.end(), inputs.begin(), inputs.end());
    return *this;
  }
  // Sets both alarm inputs in one step. A row that calls oil alone, such as 37, leaves the fuel
  // input unset, and applying it does not touch the fuel settings.
  Row& fuelAndOil(bool versoBenzina, unsigned sogliaBenzina, bool versoOlio, unsigned sogliaOlio) {
    s_.fuel = ModelSetup::AlarmInput{versoBenzina, sogliaBenzina};
    return oil(versoOlio, sogliaOlio);
  }
  Row& oil(bool verso, unsigned soglia) {
    s_.oil = ModelSetup::AlarmInput{verso, soglia};
    return *this;
  }
  // Pinion and crown of both speed inputs at 1: the speeds come from the ECU.
  Row& unitGearing() {
    // The second input has only this flag, while the first goes through gearing1, so a later
    // gearing1 step would replace the first pair and leave the second at 1. Rows 41 and 57 call
    // gearing1(1, 1) themselves and do not touch the second input.
    s_.unitGearing2 = true;
    return gearing1(1, 1);
  }
  Row& gearing1(unsigned pignone, unsigned corona) {
    s_.gearing1 = ModelSetup::Gearing{pignone, corona};
    return *this;
  }
  // Engine and first wheel are given together; the second wheel has its own step. An engine count
  // of 0 would be stored like any other, and GearCalc doubles its ratios when it finds 0.
  Row& pulses(unsigned engine, unsigned wheel1) {
    s_.enginePulses = engine;
    s_.wheel1Pulses = wheel1;
    return *this;
  }
  Row& wheel2Pulses(unsigned pulses) {
    s_.wheel2Pulses = pulses;
    return *this;
  }
  // Index 0 is first gear and the values fall towards sixth, the same order in which GearCalc
  // stores the gears it learns.
  Row& ratios(const std::array<float, 6>& ratios) {
    s_.ratios = ratios;
    return *this;
  }
  Row& screen(Screen screen) {
    s_.screen = screen;
    return *this;
  }
  // Holds back the vehicle settings file only: the screen of the row is still written and saved.
  Row& noSave() {
    s_.save = false;
    return *this;
  }

  // Must stay implicit: the table is a list of ModelSetup written as Row chains, and each chain is
  // converted here by copying what it gathered.
  operator ModelSetup() const { return s_; }

 private:
  ModelSetup s_;
};

// Inputs some rows share.
const std::vector<Input> kR1 = {{1, "TPS", 0, 147}, {7, "APS", 0, 147}, {8, "TC", 0, 1023}};
// The limits lie outside 0 to 100 because the sensor does not use the whole raw range. On a
// straight line from -18.74 at raw 0 to 118.2 at raw 1023, raw 140 gives about 0 and raw 887 about
// 100.
const std::vector<Input> kZx10r16 = {
    {1, "GAS", -18.74f, 118.2f}, {7, "TPS", -18.74f, 118.2f}, {8, "TC-WHEELIE", 0, 1023}};
// The order within a list is free, since each entry carries its own input number. A maximum of 400
// at raw 1023 puts 100 at about raw 256.
const std::vector<Input> kBmw = {{1, "TPS", 0, 400}, {8, "DtcTOT", 0, 100}, {7, "DtcSPN", 0, 100}};
// By the same reckoning the maximum of 404.34 for input 8 puts 100 at raw 253.
const std::vector<Input> kS1000rr15 = {{1, "TPS", 0, 100}, {7, "APS", -18, 496}, {8, "TC", 0, 404.34f}};
// Inputs 1 to 7 of the Mectronik supersport set-ups.
const std::vector<Input> kR6 = {{1, "TPS", 0, 102.3f},   {2, "FORK", -20, 184.6f}, {3, "SHOCK", -20, 184.6f},
                                {4, "BRK F", 0, 81.84f}, {5, "LAMBDA", 0, 4.092f}, {6, "BRK R", 0, 81.84f},
                                {7, "GAS", 0, 102.3f}};
// The WSSP Mectronik inputs but 9, which the two rows name apart.
const std::vector<Input> kWssp = {
    {1, "TPS", -10, 92.3f},          {2, "FORK", -30, 72.3f},         {3, "SHOCK", -30, 72.3f},
    {4, "BRK F", -10, 0.23f},        {5, "LAMBDA", 0, 4.092f},        {6, "BRK R", -10, 0.23f},
    {7, "GAS", -10, 92.3f},          {8, "Oil Pressure", -10, 0.23f}, {10, "LOAD CELL", -1023, 1023},
    {11, "Clutch slip", -10, 92.3f}, {12, "Virtual RPM", 0, 1023}};

// Shared by the rows of 23, 24 and 35, so a change here reaches all three models. Like the input
// lists above, it has to stay ahead of the table: objects of one file are initialized in the order
// they are written, and the rows copy these values.
constexpr std::array<float, 6> kRapporti23 = {83.6081f, 77.9579f, 69.6878f, 60.1048f, 51.2568f, 41.7721f};

// The wheel circumferences some models list (1950 and 1980) are those every
// model change sets before its row: the rows leave them out.
const std::vector<ModelSetup> kSetups = {
    Row({14, 22, 69}).inputs({{1, "TPS", 0, 804}, {8, "TC", 0, 14614}}).fuelAndOil(true, 412, true, 372),
    Row({15, 16}).inputs(kBmw).fuelAndOil(true, 4, true, 96).unitGearing(),
    Row({17, 18}).inputs({{1, "TPS", 0, 512}}).fuelAndOil(true, 112, false, 16),
    Row({19})
        .inputs(kBmw)
        .inputs({{2, "Forcella", 0, 204.6f, "Fork"}, {3, "Mono", 0, 84.4f, "Shock"}})
        .fuelAndOil(true, 4, true, 96)
        .unitGearing(),
    Row({20}).inputs({{1, "TPS", 0, 400}, {8, "DtcTOT", 0, 100}}).fuelAndOil(true, 4, true, 96).unitGearing(),
    Row({21})
        .storedAs(47)
        .team(Team::Dravok)
        .inputs({{1, "TPS", -18.7f, 118.3f},
                 {2, "Forcella", -21.8474f, 128.152f},
                 {3, "Mono", -28, 46.99f},
                 {4, "Freno", -4.8f, 38.9f},
                 {5, "LAMBDA", 0, 24.28f},
                 {6, "NC", 0, 5},
                 {7, "realTPS", -12.4f, 112.4f},
                 {8, "10WC1TC", 0, 1023}})
        .fuelAndOil(true, 412, true, 372)
        .screen(Screen::Dravok),
    Row({23, 24}).fuelAndOil(false, 49, true, 500).pulses(1, 4).ratios(kRapporti23).gearing1(17, 43),
    Row({25, 26})
        .fuelAndOil(false, 49, true, 500)
        .pulses(1, 4)
        .ratios({77.8688f, 72.8517f, 65.9875f, 57.7913f, 48.1701f, 38.6221f})
        .gearing1(17, 43),
    Row({27, 28})
        .fuelAndOil(false, 24, true, 500)
        .pulses(1, 4)
        .ratios({65.8641f, 60.3091f, 53.2772f, 46.1798f, 38.5851f, 30.0826f})
        .gearing1(15, 45),
    Row({29})
        .inputs({{1, "TPS", 0, 1023}, {8, "R.B.W.", 0, 1023}})
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({30})
        .storedAs(11)
        .fuelAndOil(true, 400, true, 513)
        .pulses(2, 32)
        .ratios({84.4293f, 79.4178f, 72.1336f, 64.1697f, 54.1524f, 42.0818f})
        .gearing1(16, 45),
    Row({31})
        .storedAs(9)
        .fuelAndOil(true, 350, true, 500)
        .pulses(2, 8)
        .ratios({64.783f, 59.247f, 52.5941f, 45.5463f, 38.261f, 31.026f})
        .gearing1(16, 43),
    Row({32})
        .storedAs(9)
        .fuelAndOil(true, 350, true, 500)
        .pulses(2, 24)
        .ratios({95.2669f, 88.6331f, 80.0654f, 71.4693f, 60.5466f, 47.7666f})
        .gearing1(16, 43),
    Row({33})
        .storedAs(13)
        .fuelAndOil(true, 400, true, 160)
        .pulses(2, 20)
        .ratios({77.2156f, 69.0919f, 61.4488f, 53.2569f, 44.3867f, 34.3408f})
        .gearing1(15, 46),
    Row({34})
        .storedAs(11)
        .fuelAndOil(false, 40, true, 513)
        .pulses(2, 22)
        .ratios({82.719f, 76.6768f, 69.2766f, 59.9443f, 49.9697f, 36.2984f})
        .gearing1(16, 45),
    Row({35}).storedAs(8).fuelAndOil(true, 400, true, 160).pulses(2, 33).ratios(kRapporti23).gearing1(17, 45),
    Row({36}).inputs(
        {{1, "TPS", 0, 512}, {4, "Oil T.", 0, 1023}, {5, "Oil P.", 0, 63.93f}, {6, "Lambda", 0, 7.992f}}),
    Row({37})
        .inputs({{1, "TPS", 0, 102.3f},
                 {2, "Forcella", 0, 150, "Fork"},
                 {3, "Mono", 0, 75, "Shock"},
                 {4, "Freno", 0, 1023, "Brake"},
                 {5, "Lambda", 0, 2.046f},
                 {6, "TC Trim", -5, 1018},
                 {7, "Slip", 0, 102.3f},
                 {8, "TC CUT", 0, 401.17648f}})
        .oil(true, 513)
        .unitGearing(),
    Row({38, 39, 52}).inputs({{1, "TPS", 0, 512}, {8, "TC", 0, 512}}).fuelAndOil(false, 512, false, 512),
    Row({40, 56, 64, 75}).inputs({{1, "TPS", 0, 401}, {8, "TC", 0, 1023}}).fuelAndOil(true, 400, true, 400),
    Row({41}).inputs({{1, "TPS", 0, 1023}}).oil(false, 16).gearing1(1, 1),
    Row({43, 108}).inputs(kS1000rr15).fuelAndOil(true, 4, false, 96).unitGearing(),
    Row({44, 45, 63, 72, 73, 81}).inputs(kR1).fuelAndOil(true, 430, true, 372).unitGearing(),
    Row({46})
        .inputs({{1, "TPS", 0, 102.3f},
                 {2, "Fuel P.", 0, 16.368f},
                 {3, "Boost", 0, 16.368f},
                 {4, "Oil Temp.", 0, 818.4f},
                 {5, "Lambda", 1, 2047},
                 {6, "Lambda2", 1, 2047},
                 {7, "Slip", -102.3f, 102.3f},
                 {8, "Oil P.", 0, 16.368f}})
        .oil(true, 513)
        .unitGearing(),
    Row({47, 68}).inputs(kZx10r16).fuelAndOil(true, 412, true, 372),
    Row({49})
        .inputs({{1, "TPS", 0, 102.3f},
                 {2, "Trimmer", -20, 1003},
                 {3, "E.VALVE", 0, 102.3f},
                 {4, "DETO-1", 0, 50},
                 {5, "DETO-2", 0, 50},
                 {6, "DETO-3", 0, 50},
                 {7, "DETO-4", 0, 50},
                 {8, "FUEL P.", 0, 10.23f}})
        .fuelAndOil(false, 1024, true, 256)
        .unitGearing(),
    Row({50}).screen(Screen::TestBike).noSave(),
    Row({51, 82}).inputs({{1, "TPS", 0, 512}, {8, "TC", 0, 512}}).fuelAndOil(false, 512, false, 1500),
    // The GMT94 team's R1: stored as the R1 2015 with the team's display on.
    Row({53}).storedAs(45).team(Team::Gmt94).inputs(kR1).fuelAndOil(true, 430, true, 372).unitGearing(),
    Row({55}).inputs(kR1).fuelAndOil(false, 85, true, 372).unitGearing(),
    Row({57}).storedAs(57).fuelAndOil(false, 85, true, 372).pulses(1, 48).wheel2Pulses(48).gearing1(1, 1),
    Row({58})
        .inputs({{1, "TPS", 0, 102.3f},
                 {5, "Lambda", 0.512f, 1.535f},
                 {7, "Demand", 0, 102.3f},
                 {8, "LoadCell", 0, 1023},
                 {9, "MKL1 Temp", 0, 1023}})
        .fuelAndOil(true, 1024, true, 1024)
        .unitGearing(),
    Row({59})
        .inputs(kR6)
        .inputs({{8, "OPS", 0, 10.23f}, {9, "FPS", 0, 10.23f}, {10, "LOAD CELL", -1023, 1023}})
        .screen(Screen::Mectronik)
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({60}).fuelAndOil(false, 200, true, 400).unitGearing(),
    Row({61, 85, 87, 88, 92, 93, 97, 98, 104, 105})
        .inputs({{1, "APS", 0, 512},
                 {7, "TPS H", 0, 163.68f},
                 {8, "TPS V", 0, 163.68f},
                 {9, "TorqueRed S", 0, 1023},
                 {10, "TorqueRed F", 0, 1023},
                 {11, "Lean Angle", -450, 450},
                 {12, "Pitch Angle", -450, 450}})
        .fuelAndOil(false, 512, true, 512),
    Row({62, 67}).fuelAndOil(true, 112, true, 500).unitGearing().pulses(2, 50),
    Row({66})
        .inputs({{1, "TPS", 0, 123.2f}, {7, "APS", 0, 155}, {8, "TC", 0, 1023}})
        .fuelAndOil(true, 430, true, 372)
        .unitGearing(),
    Row({70})
        .inputs({{1, "TPS", 0, 161.63f}, {7, "Air Temp.", -30, 609.375f}, {8, "MAP", 0, 509.454f}})
        .fuelAndOil(false, 1023, false, 1023)
        .unitGearing(),
    Row({71})
        .inputs(kWssp)
        .inputs({{9, "FPS", 0, 10.23f}})
        .screen(Screen::Mectronik)
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({91})
        .inputs(kWssp)
        .inputs({{9, "CUT LEVEL", 0, 102.3f}})
        .screen(Screen::Mectronik)
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({76, 106, 107}).inputs(kS1000rr15).fuelAndOil(true, 50, false, 96).unitGearing(),
    Row({77})
        .inputs(kR6)
        .inputs({{8, "Cut level", 0, 1023}, {9, "FPS", 0, 10.23f}, {10, "LOAD CELL", -1023, 1023}})
        .fuelAndOil(false, 2000, true, 50)
        .unitGearing(),
    Row({78})
        .inputs(kR6)
        .inputs({{8, "Cut Level", 0, 1023}, {9, "FPS", 0, 10.23f}})
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({80})
        .inputs({{1, "TPS", 0, 102.3f}, {5, "LAMBDA", 0, 102.3f}, {6, "AIR TEMP", -100, 923}})
        .fuelAndOil(false, 2000, false, 2000)
        .unitGearing(),
    Row({84, 90, 101}).inputs({{1, "APS", 0, 102.3f}}).fuelAndOil(true, 430, true, 372).unitGearing(),
    Row({89})
        .inputs({{1, "TPS", -20, 82.3f},
                 {2, "Forcella", -10, 0.23f},
                 {3, "Mono", -10, 0.23f},
                 {4, "Freno ant", -10, 92.3f},
                 {6, "Freno post", -10, 92.3f},
                 {7, "Grip", -20, 82.3f},
                 {8, "Lean angle", -100, 2.3f},
                 {9, "Spare freno ant", 0, 10.23f},
                 {10, "Spare freno post", 0, 10.23f}})
        .screen(Screen::Motec)
        .fuelAndOil(false, 1024, true, 1)
        .unitGearing(),
    Row({94}).inputs({{1, "GAS", 0, 800}}).fuelAndOil(false, 461, true, 372),
    Row({95}).inputs(kZx10r16).fuelAndOil(false, 461, true, 372),
    Row({96}).inputs({{1, "TPS", -19.76f, 575}}).fuelAndOil(false, 187, true, 400).unitGearing(),
    Row({99})
        .inputs({{1, "TPS A", -10, 0.23f},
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
                 {12, "LAMBDA 2", 0, 4.092f}})
        .screen(Screen::Mectronik)
        .fuelAndOil(true, 350, true, 372)
        .unitGearing(),
    Row({100, 102}).inputs({{1, "TPS", 0, 1023}, {8, "TC", 0, 1023}}).fuelAndOil(true, 400, true, 400),
};

// Writes the part of a display that the full layouts have in common. The position in aree gives
// the area, counted from 1: {24, 2, 0, 1} puts item 24 in area 1, item 2 in area 2, item 0 in area
// 3 and item 1 in area 4. Nothing is saved here; the caller does that.
void vista(VisualSettings& v, unsigned colore, unsigned rpmMax, unsigned tipoVel,
           std::initializer_list<unsigned> aree) {
  v.setCambio(0);
  v.setColoreSfondo(colore);
  v.setRpmMax(rpmMax);
  v.setRpmMin(0);
  v.setTipoVel(tipoVel);
  v.setUnitaVel(0);
  int area = 1;
  for (unsigned item : aree) v.setVisualItemArea(item, area++);
}

void schermata(Screen screen) {
  // Without a screen the function must leave before the loop, which would otherwise save both
  // displays again for nothing.
  if (screen == Screen::None) return;
  for (VisualSettings* v : {&visualSettingsPista, &visualSettingsStrada}) {
    // The two displays are told apart by address, as only the Dravok layout differs between them.
    const bool strada = v == &visualSettingsStrada;
    switch (screen) {
      case Screen::None:
        break;
      // Changes just these two settings and keeps the rest of the display, unlike the cases below,
      // which go through vista.
      case Screen::TestBike:
        v->setCambio(0);
        v->setVisualItemArea(35, 4);
        break;
      case Screen::Dravok:
        // The road display gets a maximum of 14000 and four different items; the track display
        // gets 15000, with item 22 passed for areas 1, 3 and 4 and item 1 for area 2.
        vista(*v, 0, strada ? 14000 : 15000, 2,
              strada ? std::initializer_list<unsigned>{23, 21, 14, 15}
                     : std::initializer_list<unsigned>{22, 1, 22, 22});
        break;
      case Screen::Mectronik:
      // The two share one layout and differ only in the speed type, 2 for Motec and 3 for
      // Mectronik.
      case Screen::Motec:
        vista(*v, 4, 15000, screen == Screen::Motec ? 2 : 3, {24, 2, 0, 1});
        break;
    }
    // Inside the loop, so that each of the two displays is saved after its own changes.
    v->save();
  }
}

// The Dravok team's shift lights and automatic recording.
void luciERegistrazioneDravok() {
  // One value serves channels 0 and 8 to 11; with the loop over 1 to 7 below, channels 0 to 11 are
  // all rewritten and no earlier alarm survives in them. Fields not set here keep the defaults of
  // AlarmChannel.
  AlarmChannel spento;
  spento.soglia = 1000;
  alarmSettings.setCanaleAllarme(0, spento);
  for (int c = 8; c <= 11; ++c) alarmSettings.setCanaleAllarme(c, spento);
  // One rising threshold per channel, so the channels trip one after another as the engine speed
  // climbs: at 13100 the first three are exceeded. The size must match the loop below.
  const float soglie[7] = {12400, 12700, 13000, 13500, 13700, 13900, 14000};
  for (int c = 1; c <= 7; ++c) {
    // A fresh object for each channel, so no field carries over from the one before.
    AlarmChannel giri;
    giri.canaleAssociato = 8;  // engine speed
    giri.dirSoglia = 3;        // above
    giri.soglia = soglie[c - 1];
    // True for channel 1 alone, the one with the lowest threshold.
    giri.ledEffect = c == 1;
    alarmSettings.setCanaleAllarme(c, giri);
  }
  alarmSettings.setLedPower(0);
  alarmSettings.setModRpm(0);
  alarmSettings.setSingleLed(false);
  alarmSettings.setFuorigiri(1);
  // Saved once, after the last alarm setter; a setter moved below this line would change memory
  // but not what is saved.
  alarmSettings.save();
  // GearCalc reads only lines of the 100 Hz group, so sessions recorded at this rate can serve to
  // learn the gears.
  acquisitionSettings.setAcquisitionFrequency(100);
  acquisitionSettings.setAutoStartCriteria(4);
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.save();
}

}  // namespace

// Looks up the code the user's choice stands for, not the stored one: 53 finds the Gmt94 row,
// while the 45 it stores finds the plain R1 row. The pointer leads into the constant table, so it
// stays valid while the program runs and must not be freed.
const ModelSetup* modelSetup(unsigned code) {
  for (const ModelSetup& setup : kSetups)
    if (std::find(setup.codes.begin(), setup.codes.end(), code) != setup.codes.end()) return &setup;
  // A code that no row lists, such as 42, has no defaults to apply.
  return nullptr;
}

// Only what the row holds is written. Values that the row leaves out survive from before the call,
// so any general reset has to come first.
void applyModelSetup(const ModelSetup& m, ConversionSettings& s) {
  // 0 means that the row names no other code, and the one in the settings stays.
  if (m.storedAs != 0) s.setTipoMoto(m.storedAs);
  // The team flags are only switched on here. Going from a team row to an ordinary one does not
  // clear them in this function.
  if (m.team == Team::Dravok) s.setDravok(true);
  if (m.team == Team::Gmt94) s.setGmt94(true);
  // Language 0 takes the first name. Any other takes the English one where the entry has it: input
  // 2 of row 19 becomes "Fork", while in row 21 it stays "Forcella" in every language.
  const bool inglese = opzioniSettings.getLanguage() != 0;
  for (const Input& i : m.inputs)
    s.setCanaleAnalogico(i.n,
                         {inglese && i.nomeInglese != nullptr ? i.nomeInglese : i.nome, i.minimo, i.massimo});
  if (m.team == Team::Dravok) {
    // These channels count from 0 while the inputs of the row count from 1: TPS is input 1 and so
    // channel 0, LAMBDA is input 5 and so channel 4.
    s.setCanaleTps(0);
    s.setCanaleLambda(4);
    s.setKawaPower(1);
    s.setKawaTc(1);
    s.setStechioAttiva(true);
  }
  // Tests whether the row has a fuel input, not its values, so a direction of false or a threshold
  // of 0 is still written.
  if (m.fuel) {
    s.setVersoBenzina(m.fuel->verso);
    s.setSogliaBenzina(m.fuel->soglia);
  }
  if (m.oil) {
    s.setVersoOlio(m.oil->verso);
    s.setSogliaOlio(m.oil->soglia);
  }
  if (m.gearing1) {
    s.setVeloc1Pign(m.gearing1->pignone);
    s.setVeloc1Coro(m.gearing1->corona);
  }
  if (m.unitGearing2) {
    s.setVeloc2Pign(1);
    s.setVeloc2Coro(1);
  }
  // The pulse counts are tested separately, because a row may give the engine and first wheel
  // without the second, as most rows with pulses do.
  if (m.enginePulses) s.setMotoreImpu(*m.enginePulses);
  if (m.wheel1Pulses) s.setVeloc1Impu(*m.wheel1Pulses);
  if (m.wheel2Pulses) s.setVeloc2Impu(*m.wheel2Pulses);
  // Gear n takes index n - 1: for model 23, gear 1 gets 83.6081 and gear 6 gets 41.7721. Ratios
  // learned later by GearCalc replace these.
  if (m.ratios)
    for (int n = 1; n <= 6; ++n) s.setGears(n, (*m.ratios)[static_cast<std::size_t>(n - 1)]);
  // Comes after the last vehicle setter, so that the file holds the complete row. With noSave the
  // values are set in memory only.
  if (m.save) s.salva();
  // The race screen and the other settings files after the vehicle's own.
  schermata(m.screen);
  if (m.team == Team::Dravok) luciERegistrazioneDravok();
}
