#include "tests/controller/ModelDispatchFixture.h"

#include <gtest/gtest.h>

#include "core/Edition.h"
#include "tests/support/PageStandIn.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

// When a word is listed twice, the last value wins.
SensorDataPacket pacchetto(std::initializer_list<Parola> parole) {
  SensorDataPacket p;
  for (const auto& [campione, parola, valore] : parole) p.campioni[campione].parole[parola] = valore;
  return p;
}

void ModelDispatchTest::verificaTesti(const std::vector<TestiEcu>& cases) {
  for (const TestiEcu& c : cases) {
    SCOPED_TRACE(c.modello);
    modello(c.modello);
    SensorDataPacket p;
    for (const auto& [campione, parola, valore] : c.parole) p.campioni[campione].parole[parola] = valore;
    modelli_->inoltra(p);
    // The data logger's race screen is never laid out for a model: its
    // boxes' labels are nothing a rider sees.
    if (Edition::dataLogger) continue;
    for (const auto& [nome, atteso] : c.attesi) {
      SCOPED_TRACE(nome);
      EXPECT_EQ(testo(nome), atteso);
      EXPECT_TRUE(visibile(nome));
    }
  }
}

void ModelDispatchTest::SetUp() {
  GlobalVehicleTest::SetUp();
  scheda_ = std::make_unique<SimulatedBoard>(root(), "");
  ASSERT_TRUE(scheda_->avvia());
  i2c_ = std::make_unique<I2C>();
  stack_ = std::make_unique<QStackedWidget>();
  cockpit_ = std::make_unique<FakeCockpit>(stack_.get());
  gui_ = std::make_unique<GuiController>(stack_.get(), cockpit_.get());
  for (int id = PageId::kFirstPage; id <= PageId::kLastPage; ++id) {
    // The factory reads gui_ when it runs, not when it is registered.
    cockpit_->registerPage(id, [this, id](QStackedWidget* parent) -> QWidget* {
      return new PageStandIn(id, gui_.get(), parent);
    });
  }
  // The race screen on the dispatch's clock, as the program gives both the one clock.
  race_ = new RaceWidgetQuor(gui_.get(), cockpit_.get(), nullptr, stack_.get(), [this] { return adessoMs_; });
  stack_->addWidget(race_);
  stack_->setCurrentIndex(0);
  ASSERT_TRUE(scheda_board_.open(root() + "/dev/ttymxc1"));
  ASSERT_TRUE(linea_.open());
  seriale2_.apri(linea_.descriptor());
  modelli_ = std::make_unique<ModelDispatch>(
      *race_, *i2c_, seriale2_, *gui_, [this] { return adessoMs_; }, [this] { ++azzeramentiDistanza_; });
}

// The dispatch goes first because it was built on references to the others. The stack deletes
// race_ as its child, so that pointer must not be used afterwards.
void ModelDispatchTest::TearDown() {
  modelli_.reset();
  gui_.reset();
  stack_.reset();
  cockpit_.reset();
  i2c_.reset();
  scheda_.reset();
  GlobalVehicleTest::TearDown();
}

void ModelDispatchTest::modello(unsigned codice) {
  conversionSettings.setTipoMoto(codice);
  i2c_->aggiornaTipoMoto();
  i2c_->inviaTuttiSettaggi();
  race_->aggiornaSfondo();
}

std::vector<std::string> ModelDispatchTest::frasi() {
  std::string bytes;
  char buffer[1024];
  // Reads may split a sentence, so all bytes are joined before cutting. At a width of 60, 130
  // bytes give two full sentences and a last piece of 10.
  long n = 0;
  while ((n = scheda_board_.read(buffer, sizeof buffer, 50)) > 0) bytes.append(buffer, std::size_t(n));
  std::vector<std::string> tutte;
  for (std::size_t inizio = 0; inizio < bytes.size(); inizio += SerialLine2::kLarghezza)
    tutte.push_back(bytes.substr(inizio, SerialLine2::kLarghezza));
  return tutte;
}

// The text may have at most kLarghezza - 1 characters, or the unsigned padding count wraps.
std::string ModelDispatchTest::riga(const std::string& testo) {
  return testo + std::string(SerialLine2::kLarghezza - 1 - testo.size(), ' ') + "\r";
}

void ModelDispatchTest::impostaAprilia() {
  conversionSettings.setApriliaRide(false);
  conversionSettings.setApriliaCurrentRide(0);
  conversionSettings.setApriliaPit(true);
  conversionSettings.setApriliaLimiter(55);
  conversionSettings.setApriliaAqs(false);
  // Ride 2 is not written and keeps its earlier value; 0x123 is 256 + 32 + 3 = 291.
  for (unsigned ride : {0u, 1u, 3u}) conversionSettings.setAprcAprilia(0x123, ride);
  conversionSettings.setAscAprilia(7, 0);
}
