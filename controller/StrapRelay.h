#pragma once

#include <QMetaObject>
#include <functional>
#include <vector>

// Between the heart-rate strap client and the rest of the system: the
// strap connection switched on and off (with its reports connected only
// while on), each beat to the page on screen and, while recording, to the
// data logger, and the strap's link state to the camera client. GUI thread.
class StrapRelay {
 public:
  struct Azioni {
    // The page on screen.
    std::function<int()> pagina = [] { return 0; };
    // Page 48's slots (called only while it is on screen).
    std::function<void(int)> battitoPaginaFascia = [](int) {};
    std::function<void(bool)> connessionePaginaFascia = [](bool) {};
    std::function<void()> connectingPaginaFascia = [] {};
    // The race screen's strap icon and heart.
    std::function<void(bool)> fasciaAttivaGara = [](bool) {};
    std::function<void(int)> battitoGara = [](int) {};
    // The strap client's six reports to the controller and the race screen.
    std::function<std::vector<QMetaObject::Connection>()> collegaFascia = [] {
      return std::vector<QMetaObject::Connection>();
    };
    // The controller's signals to the strap and camera clients and the logger.
    std::function<void(bool)> attivaConnessioneFascia = [](bool) {};
    std::function<void(bool)> fasciaConnessa = [](bool) {};
    std::function<void(int)> beat = [](int) {};
    std::function<bool()> registrazioneAttiva = [] { return false; };
    // The last heart rate, which a recording starts from.
    std::function<void(int)> ultimoBattito = [](int) {};
  };

  explicit StrapRelay(Azioni azioni);
  ~StrapRelay();

  void abilitaBluetooth(bool abilita);
  // The switch-on some seconds after start-up, by the setting: not while
  // the device list is on screen, which keeps the strap off for its scan
  // (the strap page switches it by the setting, with the strap chosen
  // there, when the rider comes back).
  void abilitaBluetoothIniziale(bool abilita);
  bool isAbilitata() const { return abilitata_; }
  void aggiornaBattito(int battito);
  void disconnettiFascia();
  void connectingFascia();
  void fasciaConnessa();

 private:
  void scollega();

  Azioni azioni_;
  bool abilitata_ = false;
  std::vector<QMetaObject::Connection> connessioni_;
};
