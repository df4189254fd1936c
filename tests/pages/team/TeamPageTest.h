#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "pages/team/OpzioniSBK.h"
#include "pages/team/Sbk1Page.h"
#include "pages/team/SbkDataPage.h"
#include "pages/team/SbkRacePage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"

// The superbike team's pages on the page fixture, as the controller builds
// them; its page moves between the race and pit pages as the controller
// makes them. Packets are built word by word.
class TeamPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerCockpitPage<SbkRacePage>(PageId::kSbkRacePage);
    registerCockpitPage<Sbk1Page>(PageId::kSbk1Page);
    registerCockpitPage<Sbk2Page>(PageId::kSbk2Page);
    registerCockpitPage<Sbk3Page>(PageId::kSbk3Page);
    registerCockpitPage<Sbk4Page>(PageId::kSbk4Page);
    registerBoardPage<OpzioniSBK>(PageId::kOpzioniSBK);
    standIns();
    cockpit->onMostraPaginaSbk = [this](bool gara) {
      if (gara && gara_ != nullptr) gara_->evitaControlloVel();
      controller->goToPage(gara ? PageId::kSbkRacePage : PageId::kSbk1Page);
    };
  }

  // Word w of sample s at a value, the others as they are.
  struct Parola {
    int campione;
    int parola;
    std::uint32_t valore;
  };
  static SensorDataPacket pacchetto(std::initializer_list<Parola> parole, unsigned velocita = 100) {
    SensorDataPacket p;
    p.campioni[9].parole[SensorSample::VELOCITA_1] = velocita;
    for (const Parola& w : parole) p.campioni[w.campione].parole[w.parola] = w.valore;
    return p;
  }
  // The 16 message characters in words 1 and 2 of samples 0 to 7 (0 bytes as given).
  static SensorDataPacket conMessaggio(const std::string& testo, std::uint32_t abilita,
                                       unsigned velocita = 100) {
    SensorDataPacket p = pacchetto({}, velocita);
    for (std::size_t i = 0; i < testo.size() && i < 16; ++i)
      p.campioni[i % 8].parole[1 + i / 8] = static_cast<unsigned char>(testo[i]);
    p.campioni[8].parole[1] = abilita;
    return p;
  }

  SbkRacePage* gara() {
    if (gara_ == nullptr) {
      controller->showPage(PageId::kSbkRacePage);
      gara_ = dynamic_cast<SbkRacePage*>(top());
    }
    return gara_;
  }
  template <typename P>
  P* pagina(int id) {
    for (int i = 0; i < stack->count(); ++i)
      if (auto* p = dynamic_cast<P*>(stack->widget(i))) return p;
    controller->showPage(id);
    return dynamic_cast<P*>(top());
  }
  // The packet to the page on screen, as the controller hands it.
  void refresh(const SensorDataPacket& p) {
    if (auto* g = dynamic_cast<SbkRacePage*>(top()))
      g->aggiornaValori(p);
    else if (auto* b = dynamic_cast<Sbk1Page*>(top()))
      b->aggiornaValori(p);
    else if (auto* d = dynamic_cast<Sbk2Page*>(top()))
      d->aggiornaValori(p);
    else if (auto* d3 = dynamic_cast<Sbk3Page*>(top()))
      d3->aggiornaValori(p);
    else if (auto* d4 = dynamic_cast<Sbk4Page*>(top()))
      d4->aggiornaValori(p);
  }

  SbkRacePage* gara_ = nullptr;
};
