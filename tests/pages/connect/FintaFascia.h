#pragma once

#include <QString>
#include <vector>

#include "ui/StrapClientAccess.h"

// The strap client as the strap pages reach it: the scans and strap
// changes asked for, recorded; the test emits its reports.
class FintaFascia : public StrapClientAccess {
 public:
  void deviceSearch() override { ++ricerche; }
  void connectToFascia(QString address) override { indirizzi.push_back(address); }

  int ricerche = 0;
  std::vector<QString> indirizzi;
};
