#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "pages/vehicles/ErrorList.h"
#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QLabel;

// Page 26, the Ducati 1198's: the board's DDA and DQS functions switched on
// and off and sent to the board, the DDA clear command, and the ECU's error
// codes live. Its title is the ECU's identification text as the controller
// had it when the page was built.
class DucatiPage : public Page {
  Q_OBJECT
 public:
  using Parole = std::array<std::uint32_t, 8>;

  DucatiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, const QString& titolo,
             I2C* i2c);

  // The ECU's eight error words of a packet, while the page is shown.
  void aggiornaValori(const Parole& parole);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kDda, kDqs, kCancella, kErrori };

  void decodificaErrori();
  QString testoErrore(int codice) const;
  void aggiornaPagina();
  void evidenzia(int r, bool acceso);
  void cancellaDda();

  [[maybe_unused]] CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows;
  QLabel* testo;
  bool ddaAttiva = false;
  bool dqsAttiva = false;
  bool inModifica = false;
  int rigaSelezionata = kDda;
  Parole parole{};
  ErrorList errori;
};
