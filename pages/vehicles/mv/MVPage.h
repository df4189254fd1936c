#pragma once

#include <array>
#include <cstdint>

#include "pages/vehicles/ErrorList.h"
#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class I2C;
class PageRows;

// Page 30, the MV Agusta F3's: seven riding settings that the board passes
// to the motorcycle (packed into two vehicle settings and sent with command
// 0x88 when the page is left), the ECU's error codes live, and the
// vehicle identification number that the controller sends to the board.
class MVPage : public Page {
  Q_OBJECT
 public:
  using Parole = std::array<std::uint32_t, 8>;

  MVPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  // The ECU's error words of a packet, while the page is shown (words 6
  // and 7 carry none).
  void aggiornaValori(const Parole& parole);
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga {
    kAbs,
    kCoppia,
    kFrenoMotore,
    kRisposta,
    kLimitatore,
    kGas,
    kQuickShift,
    kNumeroErrori,
    kCodiceErrore,
    kVin,
  };
  static constexpr int kValori = 7;

  void decodificaErrori();
  static QString testoErrore(int codice);
  void aggiornaPagina();
  void evidenzia(int r, bool acceso);

  [[maybe_unused]] CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows;
  EditableLabel* vin;
  bool inModifica = false;
  int rigaSelezionata = kAbs;
  // ABS, torque, engine brake, response, limiter, throttle, quick shift.
  int valori[kValori] = {};
  Parole parole{};
  ErrorList errori;
};
