#pragma once

#include <QString>
#include <array>

#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "ui/Page.h"

class CockpitAccess;
class QLCDNumber;
class QLabel;

// Page 69, the box pages: four pages of twelve cells shown in place of the
// race screen, each cell a title over a 9-digit value of the quantity the
// display configuration chose for it. The keys step through the pages that
// have a cell in use; every sensor packet rewrites the twelve values.
class MeccanicoPage : public Page {
  Q_OBJECT
 public:
  MeccanicoPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void aggiornaValori(const SensorDataPacket& pacchetto);

  // For tests: the page shown, a cell's title and the text its display was
  // last given.
  int getPaginaCorrente() const { return paginaCorrente; }
  const QLabel* titolo(int cella) const { return labelCella[cella]; }
  const QLCDNumber* display(int cella) const { return lcdCella[cella]; }
  QString valoreMostrato(int cella) const { return valori[cella]; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kPagine = VisualSettings::kBoxPages;
  static constexpr int kCelle = VisualSettings::kBoxCells;

  bool isPaginaVuota(int pagina) const;
  void cambiaPagina(int passo);
  void aggiornaTitoli();
  QString titoloCella(int cella) const;
  QString valoreCella(int cella, const SensorDataPacket& pacchetto) const;

  CockpitAccess* cockpit;
  std::array<QLCDNumber*, kCelle> lcdCella{};
  std::array<QLabel*, kCelle> labelCella{};
  std::array<QString, kCelle> valori;
  int sceltaPagina[kPagine][kCelle] = {};
  int paginaCorrente = 0;
  std::array<int, 12> decimaliAnalogici{};
};
