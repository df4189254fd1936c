#pragma once

#include <QString>
#include <array>

#include "pages/vehicles/EcuCodeSlots.h"
#include "ui/Page.h"

class QFont;
class QLabel;
class SensorSample;

// What the ECU error-code pages share (the Kawasaki 2011-2015 page 25, the
// Yamaha R1 page 35, the Kawasaki 2016 page 41): the codes the ECU reports
// while the page is shown, up to three with their descriptions, and the
// warning when more arrive than fit. Nothing is stored: each show starts
// an empty list. Each page has its own title, sample word, code table,
// description font, picture and DN long key.
class EcuCodePage : public Page {
  Q_OBJECT
 public:
  // One update, with the sample of a packet that carries the page's code.
  void aggiornaCodice(const SensorSample& campione);
  // The description of a code: the page's table, "Codice sconosciuto" for
  // any code not in it.
  QString descrizioneCodice(int codice) const;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // Empties the list; the rows keep their texts until the next update.
  void loadPageData() override;
  void savePageData() override;

 protected:
  // parola: the sample's word holding the code; logo: the picture at the
  // bottom right, none when empty.
  EcuCodePage(const QString& titolo, GuiController* controller, QWidget* parent, int parola,
              const QFont& fontDescrizione, const QString& logo);

  // The page's own text of a code (translated in the page's context), null
  // string when the table has none.
  virtual QString testoCodice(int codice) const = 0;

  void aggiornaEtichette();

 private:
  void creaLayout(const QFont& fontDescrizione, const QString& logo);

  const int parola_;
  std::array<QLabel*, EcuCodeSlots::kPosti> etichetteCodice{};
  std::array<QLabel*, EcuCodeSlots::kPosti> etichetteDescrizione{};
  QLabel* etichettaAvviso = nullptr;
  EcuCodeSlots codici;
};
