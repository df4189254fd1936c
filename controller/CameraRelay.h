#pragma once

#include <functional>

class MenuGopro;

// Between the camera client and the rest of the system: the camera
// connection switched on and off (at start, on the camera page, in
// stand-by and at shutdown), its link state to the race screen, to page 72
// and to the strap client, and the search and pairing reports to page 72
// while it is on screen. GUI thread.
class CameraRelay {
 public:
  struct Azioni {
    std::function<bool()> avvioInCorso = [] { return false; };
    // Page 72 while it is on screen, else null.
    std::function<MenuGopro*()> paginaGopro = []() -> MenuGopro* { return nullptr; };
    // The race screen's camera icon.
    std::function<void(bool)> goproAttivaGara = [](bool) {};
    // The controller's signals to the camera and strap clients.
    std::function<void(bool)> attivaConnessioneGopro = [](bool) {};
    std::function<void(bool)> goProConnessa = [](bool) {};
    std::function<void()> resetPairing = [] {};
    std::function<void()> ricercaGopro = [] {};
  };

  explicit CameraRelay(Azioni azioni);

  // The camera connection as the setting has it, a second after the strap's.
  void abilitaGoproIniziale();
  void abilitaGopro(bool abilita);
  // Stand-by and shutdown switch the camera off; a resume as the setting has it.
  void spegni();
  void riprendi();
  void emettiResetPairing() { azioni_.resetPairing(); }
  void emettiRicercaGopro() { azioni_.ricercaGopro(); }
  // False while the start-up runs.
  bool isGoproConnessa() const;

  // The camera client's reports.
  void setConnettiGopro();
  void setDisconnettiGopro();
  void setPairingInCorso();
  void setPairingOk();
  void setPairingFallito();
  void setScansioneFinita();
  void erroreScansioneGopro();
  void nomeRicevuto();

 private:
  void collegata(bool connessa);

  Azioni azioni_;
  bool connessa_ = false;
};
