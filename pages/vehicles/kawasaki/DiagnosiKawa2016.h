#pragma once

#include "pages/vehicles/EcuCodePage.h"

// Page 41, the error codes of the Kawasaki ZX10R from 2016 (model codes 47
// and 68), reported in word 20 of sample 5; DN long leads to the
// corner-by-corner setting page.
class DiagnosiKawa2016 : public EcuCodePage {
  Q_OBJECT
 public:
  DiagnosiKawa2016(QWidget* parent, GuiController* controller);

 public slots:
  void handleKeyDownLong() override;

 protected:
  QString testoCodice(int codice) const override;
};
