#pragma once

#include <array>
#include <cstdint>

#include "pages/vehicles/ErrorList.h"
#include "pages/vehicles/ducati/AiutiModo.h"
#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 31, the Ducati Panigale's: ABS, traction, engine brake, power, quick
// shift (and on the 1299 and 1199R wheelie control, the handlebar keys'
// assignment and the calibration) of each riding mode Race, Sport and Wet;
// each store sends the motorcycle's current riding mode to the board. Also
// the ECU's error codes and the DDA state live.
class PanigalePage : public Page {
  Q_OBJECT
 public:
  // Words 0..12 the error words, 13 the DDA percentage, 14 its valid flag.
  using Parole = std::array<std::uint32_t, 15>;

  PanigalePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void aggiornaValori(const Parole& parole);
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga {
    kMappa,
    kAbs,
    kDtc,
    kEbc,
    kAps,
    kDqs,
    kDwc,
    kScelta,
    kCalibrazione,
    kDda,
    kNumeroErrori,
    kCodiceErrore,
    kRighe
  };

  void caricaModo();
  void salvaModo();
  void decodificaErrori();
  static QString testoErrore(int codice);
  void aggiornaPagina();
  void evidenzia(int r, bool acceso);
  void calibra();
  // The page's own row of a row number (-1 when the model lacks it).
  int indice(int r) const { return indici[r]; }
  void cursore();
  int* valore(int r);
  int massimo(int r) const;

  [[maybe_unused]] CockpitAccess* cockpit;
  I2C* i2c;
  // The 1299 and the 1199R >15: wheelie control, key assignment, calibration.
  bool completo;
  PageRows* rows;
  int indici[kRighe];
  bool inModifica = false;
  int rigaSelezionata = kMappa;
  int modo = 0;
  AiutiModo aiuti;
  int scelta = 0;
  int percentuale = 0;
  bool percentualeValida = false;
  Parole parole{};
  ErrorList errori;
};
