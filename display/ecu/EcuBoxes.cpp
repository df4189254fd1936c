/*
 * Builds the maker boxes around one label index and one shared state, then passes each layout
 * change to the box that serves the model. The boxes hold pointers to both, which as earlier
 * members are built before them and destroyed after them.
 */
#include "display/ecu/EcuBoxes.h"

#include "display/ecu/Box1198.h"
#include "display/ecu/BoxAprilia.h"
#include "display/ecu/BoxBmw.h"
#include "display/ecu/BoxCampionato.h"
#include "display/ecu/BoxDucati.h"
#include "display/ecu/BoxHonda.h"
#include "display/ecu/BoxKawasaki.h"
#include "display/ecu/BoxMectronik.h"
#include "display/ecu/BoxMotec.h"
#include "display/ecu/BoxMv.h"
#include "display/ecu/BoxSuzuki.h"
#include "display/ecu/BoxYamaha.h"

EcuBoxes::EcuBoxes(const QWidget& schermo, const QPalette& paletta1, const QPalette& paletta2,
                   const QPalette& paletta3, CockpitAccess* cockpit,
                   std::function<void(bool)> istruzioniLaunch, std::function<std::int64_t()> trascorsoMs)
    : etichette_(schermo) {
  // A local is enough: each box keeps its own copy, callbacks included, while the pointers in it
  // still lead to the same objects.
  EcuBox::Ambiente ambiente;
  ambiente.schermo = &schermo;
  ambiente.etichette = &etichette_;
  ambiente.stato = &stato_;
  ambiente.paletta1 = &paletta1;
  ambiente.paletta2 = &paletta2;
  ambiente.paletta3 = &paletta3;
  ambiente.cockpit = cockpit;
  ambiente.istruzioniLaunch = std::move(istruzioniLaunch);
  ambiente.trascorsoMs = std::move(trascorsoMs);
  ducati_ = std::make_unique<BoxDucati>(ambiente);
  ducati1198_ = std::make_unique<Box1198>(ambiente);
  bmw_ = std::make_unique<BoxBmw>(ambiente);
  mv_ = std::make_unique<BoxMv>(ambiente);
  aprilia_ = std::make_unique<BoxAprilia>(ambiente);
  kawasaki_ = std::make_unique<BoxKawasaki>(ambiente);
  honda_ = std::make_unique<BoxHonda>(ambiente);
  suzuki_ = std::make_unique<BoxSuzuki>(ambiente);
  yamaha_ = std::make_unique<BoxYamaha>(ambiente);
  campionato_ = std::make_unique<BoxCampionato>(ambiente);
  mectronik_ = std::make_unique<BoxMectronik>(ambiente);
  motec_ = std::make_unique<BoxMotec>(ambiente);
  // The list owns nothing, and its order matters if two boxes claim a model: perModello returns
  // the first.
  tutte_ = {ducati_.get(),  ducati1198_.get(), bmw_.get(),       mv_.get(),
            aprilia_.get(), kawasaki_.get(),   honda_.get(),     suzuki_.get(),
            yamaha_.get(),  campionato_.get(), mectronik_.get(), motec_.get()};
}

// Defined here because deleting the boxes needs their full types, which the header only
// forward-declares.
EcuBoxes::~EcuBoxes() = default;

EcuBox* EcuBoxes::perModello(unsigned modello) const {
  for (EcuBox* box : tutte_)
    if (box->serve(modello)) return box;
  return nullptr;
}

// A model that no box serves is passed over.
void EcuBoxes::dopoLayout(unsigned modello) {
  if (EcuBox* box = perModello(modello)) box->dopoLayout(modello);
}
