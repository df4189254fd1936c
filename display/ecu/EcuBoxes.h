#pragma once

#include <memory>
#include <vector>

#include "display/ecu/EcuBox.h"
#include "display/ecu/EtichetteEcu.h"
#include "display/ecu/StatoEcu.h"

class Box1198;
class BoxAprilia;
class BoxBmw;
class BoxCampionato;
class BoxDucati;
class BoxHonda;
class BoxKawasaki;
class BoxMectronik;
class BoxMotec;
class BoxMv;
class BoxSuzuki;
class BoxYamaha;

// Every ECU mode box of the race screen, the state they share, and the
// dispatch by model code: which box shows a model's electronics. The race
// screen's slots reach the boxes through the accessors; its layout calls
// dopoLayout for the model it has just placed. A maker group comes as one
// box class, added here once.
class EcuBoxes {
 public:
  // The screen's labels exist and are named; the palettes and the
  // controller outlive the boxes.
  EcuBoxes(const QWidget& schermo, const QPalette& paletta1, const QPalette& paletta2,
           const QPalette& paletta3, CockpitAccess* cockpit, std::function<void(bool)> istruzioniLaunch,
           std::function<std::int64_t()> trascorsoMs);
  ~EcuBoxes();

  BoxDucati& ducati() { return *ducati_; }
  Box1198& ducati1198() { return *ducati1198_; }
  BoxBmw& bmw() { return *bmw_; }
  BoxMv& mv() { return *mv_; }
  BoxAprilia& aprilia() { return *aprilia_; }
  BoxKawasaki& kawasaki() { return *kawasaki_; }
  const BoxKawasaki& kawasaki() const { return *kawasaki_; }
  BoxHonda& honda() { return *honda_; }
  BoxSuzuki& suzuki() { return *suzuki_; }
  BoxYamaha& yamaha() { return *yamaha_; }
  BoxCampionato& campionato() { return *campionato_; }
  BoxMectronik& mectronik() { return *mectronik_; }
  BoxMotec& motec() { return *motec_; }
  StatoEcu& stato() { return stato_; }
  const StatoEcu& stato() const { return stato_; }
  const EtichetteEcu& etichette() const { return etichette_; }

  // The box of a model code; null for a model without one.
  EcuBox* perModello(unsigned modello) const;
  // The model's box was just placed: its last values and refresh routine.
  void dopoLayout(unsigned modello);

 private:
  EtichetteEcu etichette_;
  StatoEcu stato_;
  std::unique_ptr<BoxDucati> ducati_;
  std::unique_ptr<Box1198> ducati1198_;
  std::unique_ptr<BoxBmw> bmw_;
  std::unique_ptr<BoxMv> mv_;
  std::unique_ptr<BoxAprilia> aprilia_;
  std::unique_ptr<BoxKawasaki> kawasaki_;
  std::unique_ptr<BoxHonda> honda_;
  std::unique_ptr<BoxSuzuki> suzuki_;
  std::unique_ptr<BoxYamaha> yamaha_;
  std::unique_ptr<BoxCampionato> campionato_;
  std::unique_ptr<BoxMectronik> mectronik_;
  std::unique_ptr<BoxMotec> motec_;
  // The boxes above, for the dispatch.
  std::vector<EcuBox*> tutte_;
};
