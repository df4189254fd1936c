/*
 * Copies the seven aids of one riding mode between the conversion settings and plain int fields,
 * using the mode number as the key in both directions.
 */
#include "pages/vehicles/ducati/AiutiModo.h"

#include "vehicle/ConversionSettings.h"

void AiutiModo::leggi(unsigned modo) {
  abs = int(conversionSettings.leggiAbsPanigale(modo));
  aps = int(conversionSettings.leggiApsPanigale(modo));
  ebc = int(conversionSettings.leggiEbcPanigale(modo));
  dqs = int(conversionSettings.leggiDqsPanigale(modo));
  dda = int(conversionSettings.leggiDdaPanigale(modo));
  dtc = int(conversionSettings.leggiDtcPanigale(modo));
  dwc = int(conversionSettings.leggiDwcPanigale(modo));
}

void AiutiModo::salva(unsigned modo) const {
  conversionSettings.setAbsPanigale(unsigned(abs), modo);
  conversionSettings.setApsPanigale(unsigned(aps), modo);
  conversionSettings.setEbcPanigale(unsigned(ebc), modo);
  conversionSettings.setDqsPanigale(unsigned(dqs), modo);
  // Folds a nonzero DDA into 1, so 3 would be stored as 1; leggi applies no such folding.
  conversionSettings.setDdaPanigale(dda != 0 ? 1 : 0, modo);
  conversionSettings.setDtcPanigale(unsigned(dtc), modo);
  conversionSettings.setDwcPanigale(unsigned(dwc), modo);
}
