#include "display/ecu/EcuBoxes.h"

#include "display/ecu/Box1198.h"
#include "display/ecu/BoxAprilia.h"
#include "display/ecu/BoxBmw.h"
#include "display/ecu/BoxDucati.h"
#include "display/ecu/BoxMv.h"

EcuBoxes::EcuBoxes(const QWidget& schermo, const QPalette& paletta1, const QPalette& paletta2,
                   const QPalette& paletta3, CockpitAccess* cockpit,
                   std::function<void(bool)> istruzioniLaunch)
    : etichette_(schermo) {
  EcuBox::Ambiente ambiente;
  ambiente.schermo = &schermo;
  ambiente.etichette = &etichette_;
  ambiente.stato = &stato_;
  ambiente.paletta1 = &paletta1;
  ambiente.paletta2 = &paletta2;
  ambiente.paletta3 = &paletta3;
  ambiente.cockpit = cockpit;
  ambiente.istruzioniLaunch = std::move(istruzioniLaunch);
  ducati_ = std::make_unique<BoxDucati>(ambiente);
  ducati1198_ = std::make_unique<Box1198>(ambiente);
  bmw_ = std::make_unique<BoxBmw>(ambiente);
  mv_ = std::make_unique<BoxMv>(ambiente);
  aprilia_ = std::make_unique<BoxAprilia>(ambiente);
  tutte_ = {ducati_.get(), ducati1198_.get(), bmw_.get(), mv_.get(), aprilia_.get()};
}

EcuBoxes::~EcuBoxes() = default;

EcuBox* EcuBoxes::perModello(unsigned modello) const {
  for (EcuBox* box : tutte_)
    if (box->serve(modello)) return box;
  return nullptr;
}

void EcuBoxes::dopoLayout(unsigned modello) {
  if (EcuBox* box = perModello(modello)) box->dopoLayout(modello);
}
