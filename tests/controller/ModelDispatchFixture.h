#pragma once

#include <QColor>
#include <QLabel>
#include <QStackedWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "acquisition/I2C.h"
#include "controller/ModelDispatch.h"
#include "controller/SerialLine2.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialLine.h"
#include "sim/SimulatedBoard.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/GlobalVehicleTest.h"
#include "ui/GuiController.h"

// Word w of sample s set to a value; every other word 0.
using Parola = std::tuple<int, int, std::uint32_t>;

SensorDataPacket pacchetto(std::initializer_list<Parola> parole);

// Sample 2 word 18 and so on, as the board puts the ECU's bytes there.
constexpr int W18 = SensorSample::ACQUA;
constexpr int W19 = SensorSample::ULTERIORE;
constexpr int W20 = SensorSample::OLIO;

// A model, its ECU's words in one packet, and the texts its box then shows
// (each label shown).
struct TestiEcu {
  unsigned modello;
  std::vector<Parola> parole;
  std::vector<std::pair<const char*, const char*>> attesi;
};

// The model step of the packet handling on a real race screen, with the
// board's end of serial line 2 and the simulated board, and a clock the
// test moves.
class ModelDispatchTest : public GlobalVehicleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The model chosen, its layout on the race screen, the board's settings
  // pushed (the Ducati words count only after that).
  void modello(unsigned codice);
  void invia(std::initializer_list<Parola> parole) { modelli_->inoltra(pacchetto(parole)); }
  // Each case's model chosen in turn and sent its words.
  void verificaTesti(const std::vector<TestiEcu>& cases);

  QLabel* label(const char* nome) const { return race_->findChild<QLabel*>(nome); }
  std::string testo(const char* nome) const { return label(nome)->text().toStdString(); }
  bool visibile(const char* nome) const { return !label(nome)->isHidden(); }
  QColor colore(const char* nome) const { return label(nome)->palette().color(QPalette::WindowText); }

  // What the board received on serial line 2 since the last call, sentence by sentence.
  std::vector<std::string> frasi();
  // A sentence as it goes out: padded to 60 with spaces, ending in CR.
  static std::string riga(const std::string& testo);
  std::size_t scritture() const { return scheda_->scritture().size(); }
  // The Aprilia settings of the parameter sentence "PAR-RSV4,ride,1,55,1,0,291,7,":
  // pit on, limiter 55, no AQS, the packed value 0x123 (field A 2, field B 1)
  // for rides 0, 1 and 3, ride 0 current.
  static void impostaAprilia();

  // The model dispatch's clock, ms.
  std::int64_t adessoMs_ = 1000000;
  int azzeramentiDistanza_ = 0;
  std::unique_ptr<SimulatedBoard> scheda_;
  std::unique_ptr<I2C> i2c_;
  std::unique_ptr<QStackedWidget> stack_;
  std::unique_ptr<FakeCockpit> cockpit_;
  std::unique_ptr<GuiController> gui_;
  RaceWidgetQuor* race_ = nullptr;
  PseudoTerminal scheda_board_;
  SerialLine linea_{root() + "/dev/ttymxc1"};
  SerialLine2 seriale2_;
  std::unique_ptr<ModelDispatch> modelli_;
};
