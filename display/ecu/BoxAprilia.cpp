/*
 * Unpacks three packed words into levels, flags and messages and writes them to the labels. One
 * decoder serves the 2021 models and another the older ones. Both pass their words through
 * invariati with the same stored array and stop when nothing changed, so a repeated packet costs
 * no drawing. The riding mode on the 2021 box comes from the vehicle settings rather than from the
 * packet.
 */
#include "display/ecu/BoxAprilia.h"

#include <QLabel>

#include "display/ecu/StatoEcu.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr InsiemeModelli k2021 = {100, 102};
constexpr unsigned kRs660 = 102;

}  // namespace

BoxAprilia::BoxAprilia(const Ambiente& ambiente)
    : EcuBox(ambiente, {40, 56, 64, 75, 100, 102}),
      ecu01_(etichetta("labelEcu01")),
      ecu02_(etichetta("labelEcu02")),
      ecu08_(etichetta("labelEcu08")),
      ecu09_(etichetta("labelEcu09")),
      ecu21_(etichetta("labelEcu21")),
      ecu33_(etichetta("labelEcu33")),
      ecu34_(etichetta("labelEcu34")),
      ecu35_(etichetta("labelEcu35")),
      ecu36_(etichetta("labelEcu36")),
      ecu38_(etichetta("labelEcu38")),
      ecu39_(etichetta("labelEcu39")),
      ecu40_(etichetta("labelEcu40")),
      ecu41_(etichetta("labelEcu41")),
      ecu55_(etichetta("labelEcu55")),
      ecu56_(etichetta("labelEcu56")),
      ecu57_(etichetta("labelEcu57")),
      ecu58_(etichetta("labelEcu58")),
      aqsR_(etichetta("labelAqsR")),
      aqs_{etichetta("labelAqsGrigio"), etichetta("labelAqsArancio"), etichetta("labelAqsRosso"),
           etichetta("labelAqsBianco")},
      luceArancio_(etichetta("labelLuceArancio")),
      pit_(etichetta("labelPitAprilia")) {}

void BoxAprilia::dopoLayout(unsigned) {
  // Forgets the last packet, so that the next one is drawn in full on the new layout.
  for (int& ultimo : stato().ultimoAprilia) ultimo = -1;
}

void BoxAprilia::setCalibrazioneAprilia(bool attiva) {
  if (attiva == calibrazione_) return;
  calibrazione_ = attiva;
  // The 2021 box draws its calibration message on two labels, the older box on a single one.
  if (k2021.contiene(modello())) {
    ecu41_->setVisible(attiva);
    ecu40_->setVisible(attiva);
  } else {
    ecu39_->setVisible(attiva);
  }
}

void BoxAprilia::setParametriAprilia(uint dato1, uint dato2, uint dato3) {
  if (invariati(stato().ultimoAprilia, dato1, dato2, dato3)) return;
  ecu35_->setVisible(dato3 != 0);
  // Two bits name the setting being edited: 3 is ABS, 2 is AW, 1 is L and 0 none. With dato1 =
  // 0x10 the result is 2, so the AW label is the one marked.
  const uint inModifica = (dato1 >> 3) & 3;
  rossoSe(ecu33_, inModifica == 3);
  rossoSe(ecu34_, inModifica == 2);
  rossoSe(ecu36_, inModifica == 1);
  const int abs = int(dato2 & 3);
  scrivi(ecu33_, abs == 0 ? QString("ABS OFF") : QString::asprintf("ABS  %d", abs));
  const int aw = int((dato2 >> 2) & 3);
  scrivi(ecu34_, aw == 0 ? QString("AW  OFF") : QString::asprintf("AW   %d", aw));
  // The field holds 0..3 but reads 1..4: dato1 = 0x80 gives 2 and is written as 3.
  scrivi(ecu36_, QString::asprintf("L:  %d", int((dato1 >> 6) & 3) + 1));
  rossoSe(ecu08_, bit(dato1, 2), *ambiente().paletta2);
  static const char* const kMappe[] = {nullptr, "T-map", "S-map", "R-map"};
  // Map 0 has no name, so the label keeps the text it had.
  if (const char* mappa = kMappe[dato1 & 3]) scrivi(ecu08_, mappa);
  ecu09_->setPalette(*ambiente().paletta2);
  scrivi(ecu09_, QString::asprintf("%d", int((dato2 >> 4) & 15)));
  ecu38_->setVisible(bit(dato1, 5));
  // The packet says nothing about this message; its visibility follows the flag last stored by
  // setCalibrazioneAprilia.
  ecu39_->setVisible(calibrazione_);
}

void BoxAprilia::setParametriAprilia2021(uint dato1, uint dato2, uint dato3) {
  if (invariati(stato().ultimoAprilia, dato1, dato2, dato3)) return;
  const bool rs660 = modello() == kRs660;
  const int indiceModo = int(dato1 & 7);
  const int aem = int((dato1 >> 3) & 3);
  const bool statoR = rs660 && bit(dato1, 5);
  const bool lampada = bit(dato1, 6);
  const int alc = int((dato1 >> 7) & 3);
  const bool lampeggio = rs660 && bit(dato1, 9);
  // The second word packs ABS, AWC and the map from the low bits up: dato2 = 0x35 gives ABS 1, AWC
  // 1 and map 3.
  const int abs = int(dato2 & 3);
  const int awc = int((dato2 >> 2) & 3);
  const int mappa = int((dato2 >> 4) & 15);
  const int aeb = int(dato3 & 3);
  const int qs = int((dato3 >> 2) & 3);
  const int calibrazione = int((dato3 >> 4) & 3);
  const bool modoRosso = bit(dato3, 6);
  const bool pitLimiter = bit(dato3, 7);
  stato().statoAqs = qs;
  // Blinking is only recorded in the state here; this method shows the quickshifter label
  // steadily.
  stato().aqsLampeggiante = lampeggio;

  aqsR_->hide();
  if (statoR) aqsR_->show();

  scrivi(ecu02_, QString::asprintf("AEM  %d", aem));
  scrivi(ecu01_, QString::asprintf("AEB   %d", aeb));
  if (rs660)
    scrivi(ecu56_, awc == 0 ? "AWC OFF" : "AWC ON");
  else
    scrivi(ecu56_, awc == 0 ? QString("AWC OFF") : QString::asprintf("AWC  %d", awc));
  scrivi(ecu57_, rs660 ? QString("RS660") : QString::asprintf("ALC   %d", alc));
  const QString numeroMappa = QString::asprintf("%d", mappa);
  scrivi(ecu08_, numeroMappa);

  rossoSe(ecu55_, modoRosso);
  // The riding mode of the current ride as the vehicle settings hold it.
  static const char* const kModi[] = {"A1", "A2", "A3", "M1", "M2", "M3"};
  const unsigned r =
      (conversionSettings.getAprcAprilia(conversionSettings.getApriliaCurrentRide()) >> 14) & 7;
  // The settings field can hold 0..7 but only six modes have names; 6 and 7 fall back to the map
  // number.
  const QString modo = r < 6 ? QString(kModi[r]) : numeroMappa;
  scrivi(ecu55_, rs660 ? QString("  ") : modo);

  static const char* const kSigle[2][6] = {{"US", "ST", "SP", "T1", "T2", "RA"},
                                           {"CO", "DY", "IN", "CH", "TA", "--"}};
  // The row is chosen by model, the second one being for the RS660. Indices 6 and 7 copy the text
  // of ecu55_, which must therefore be written before this line.
  scrivi(ecu58_, indiceModo < 6 ? QString(kSigle[rs660][indiceModo]) : ecu55_->text());

  scrivi(ecu21_, QString::asprintf("ABS %d", abs));
  luceArancio_->setVisible(lampada);
  pit_->setVisible(pitLimiter);
  for (QLabel* l : aqs_) l->hide();
  // The state was masked to two bits, so it cannot run past the four labels.
  aqs_[qs]->show();

  // Hidden before the test, so a value of 0 leaves no message standing, including one put up by
  // setCalibrazioneAprilia.
  for (QLabel* l : {ecu39_, ecu40_, ecu41_}) l->hide();
  // Numbered otherwise than on the Ducati V4: 2 waits, 1 calibrates.
  if (calibrazione == 0) return;
  const bool attende = calibrazione == 2;
  colora(ecu41_, attende ? Qt::red : Qt::green);
  scrivi(ecu41_, attende             ? "... Waiting Cal...."
                 : calibrazione == 1 ? "... Calibrating ..."
                                     : " Calibration done  ");
  ecu41_->show();
  ecu40_->show();
}
