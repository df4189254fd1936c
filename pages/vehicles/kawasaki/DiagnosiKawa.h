#pragma once

#include "pages/vehicles/EcuCodePage.h"

// Page 25, the error codes of the Kawasaki ZX10R 2011-2015 and ZX6R ECU
// (model codes 14, 22, 69), reported in word 18 of sample 2.
class DiagnosiKawa : public EcuCodePage {
  Q_OBJECT
 public:
  DiagnosiKawa(QWidget* parent, GuiController* controller);

 protected:
  QString testoCodice(int codice) const override;
};
