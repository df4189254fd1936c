#pragma once

#include <QString>
#include <cstdint>

#include "core/MonotonicClock.h"
#include "ui/Page.h"

class QLabel;

// Page 47, the Yamaha R1 2015 ECU's self-diagnosis monitor while the
// motorcycle's own dashboard runs its diagnosis mode: one monitor item with
// its number and name, its value in its unit and, for the fault history,
// the fault's description. The controller opens and leaves the page by
// itself from the packet; the page's keys never leave it.
class AutodiagnosiR1Page : public Page {
  Q_OBJECT
 public:
  // orologio: a monotonic clock in ms, for the time between two updates.
  explicit AutodiagnosiR1Page(QWidget* parent, GuiController* controller,
                              MonotonicMs orologio = &monotonicClockMs);

  // One update: the item and its raw value (words 0 and 1 of sample 9).
  void aggiornaValori(int codice, int valore);

  QString testoMonitor(int codice) const;
  // The value as shown; items 7 and 16 add it to their running sums, so
  // every call counts.
  QString formattaValore(int codice, int valore);
  QString testoGuasto(int codice) const;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // Item 0 and both running sums at 0.
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr std::int64_t kRitardoMs = 500;

  void creaLayout();
  void aggiornaEtichette();

  MonotonicMs orologio;
  QLabel* etichettaMonitor = nullptr;
  QLabel* etichettaValore = nullptr;
  QLabel* etichettaGuasto = nullptr;
  QLabel* etichettaTitoloGuasto = nullptr;
  std::int64_t ultimoAggiornamento = 0;
  int codice = 0;
  int valore = 0;
  // 64 bits: the sums of raw words never wrap.
  std::int64_t impulsiAnteriore = 0;
  std::int64_t impulsiPosteriore = 0;
};
