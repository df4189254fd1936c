#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 71, the BMW S1000RR 2019-2023 "Race Pro" configuration: the mode in
// use (or none) and, for each of the three modes, engine response, engine
// brake, traction, wheelie and ABS, with one pit limiter for all; stored as
// one packed word a mode and sent to the motorcycle at the next packet
// once the page is left.
class BmwPage : public Page {
  Q_OBJECT
 public:
  BmwPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kMappaPro, kMotore, kFrenoMotore, kDtc, kWheelie, kAbs, kPitLimiter, kRighe };
  static constexpr int kModi = 4;

  void aggiorna();
  // The edited value of a row and its largest value.
  int& valore(int r);
  int massimo(int r) const;

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int riga = kMappaPro;
  bool inModifica = false;
  int mappaPro = 0;
  // Index 0 is the placeholder shown while no mode is in use; never stored.
  int motore[kModi] = {1, 1, 1, 1};
  int frenoMotore[kModi] = {1, 1, 1, 1};
  int dtc[kModi] = {1, 1, 1, 1};
  int wheelie[kModi] = {1, 1, 1, 1};
  int abs[kModi] = {1, 1, 1, 1};
  int pitLimiter = 0;
};
