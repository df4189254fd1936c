#pragma once

#include <QString>

#include "pages/vehicles/ErrorList.h"
#include "ui/Page.h"
#include "vehicle/DiagnosiGsxr.h"

class CockpitAccess;
class I2C;
class QLabel;

// Page 54, the faults of the Suzuki GSX-R 1000 2017's ECU, reported as bits:
// one fault at a time with its place among them, and whether the ECU's
// diagnostic data is valid. The controller hands the page its record when
// the watched words change while the page is shown.
class gsxrPage : public Page {
  Q_OBJECT
 public:
  gsxrPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

  // The controller's record: copied, expanded into faults, the fault shown
  // kept in the list.
  void aggiornaValori(const DiagnosiGsxr& record);
  // The text of a fault number, "Codice non ancora codificato" when none.
  QString testoGuasto(int numero) const;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // The faults of the words the page holds, the last one shown.
  void loadPageData() override;
  void savePageData() override;

 private:
  void creaLayout();
  void espandiGuasti();
  void aggiornaEtichette();

  QLabel* etichettaContatore = nullptr;
  QLabel* etichettaStato = nullptr;
  QLabel* etichettaGuasto = nullptr;
  // All 0 while the record was not valid.
  DiagnosiGsxr parole{};
  // The fault numbers in the order of the record's bits.
  ErrorList guasti;
};
