#pragma once

#include "pages/vehicles/EcuCodePage.h"

// Page 35, the error codes of the Yamaha R1 ECU (model codes 44, 45, 63,
// 72, 73, 81), reported in word 18 of sample 5; reached from the R1 settings
// page, to which it goes back.
class DiagnosiR1 : public EcuCodePage {
  Q_OBJECT
 public:
  DiagnosiR1(QWidget* parent, GuiController* controller);

  // The Yamaha ECU's text of a code, untranslated; null for a code it does
  // not list. The self-diagnosis page names the codes of its fault history
  // with it.
  static const char* testoYamaha(int codice);

 protected:
  QString testoCodice(int codice) const override;
};
