/*
 * Maps the fault codes of the Yamaha ECU to their texts. The constructor gives EcuCodePage the
 * title, the sample and the font, and the page supplies the wording through testoCodice(). That
 * override translates what testoYamaha() finds in the table; the static function can also be
 * called without a page.
 */
#include "pages/vehicles/yamaha/DiagnosiR1.h"

#include "core/SensorSample.h"
#include "core/Style.h"

namespace {

struct Codice {
  int codice;
  const char* testo;
};

// Marks each text under the context "DiagnosiR1", the one in which this class's tr() looks it up.
#define R1(t) QT_TRANSLATE_NOOP("DiagnosiR1", t)

// Searched from the start, so the order does not matter (56 stands before 46), but a code must
// appear once: a second entry would never be reached. Several codes may share a text, as 51 to 55
// do.
const Codice kCodici[] = {
    {8, R1("Sensore posizione cambio")},
    {11, R1("Sensore identificazione cilindro")},
    {12, R1("Sensore posizione albero motore")},
    {13, R1("Sensore pressione aria di aspirazione")},
    {14, R1("Sensore pressione aria di aspirazione")},
    {15, R1("Sensore posizione della valvola a farfalla")},
    {16, R1("Sensore marcia inserita")},
    {17, R1("Servomotore EXUP")},
    {18, R1("Servomotore EXUP")},
    {19, R1("Interruttore cavalletto laterale")},
    {20, R1("Sensore presstione aria e atm")},
    {21, R1("Sensore temperatura refrigerante")},
    {22, R1("Sensore temperatura aria di aspirazione")},
    {23, R1("Sensore pressione atmosferica")},
    {24, R1("Sensore O2")},
    {30, R1("Rilevato latch up")},
    {33, R1("Bobina 1")},
    {34, R1("Bobina 2")},
    {35, R1("Bobina 3")},
    {36, R1("Bobina 4")},
    {39, R1("Iniettore primario")},
    {40, R1("Iniettore secondario")},
    {41, R1("IMU")},
    {42, R1("Ruota/marcia/frizione")},
    {44, R1("Guasto EEPROM")},
    {45, R1("ECU")},
    {56, R1("ECU")},
    {46, R1("Tensione carica anomala")},
    {50, R1("Memoria ECU")},
    {51, R1("Immobilizzatore")},
    {52, R1("Immobilizzatore")},
    {53, R1("Immobilizzatore")},
    {54, R1("Immobilizzatore")},
    {55, R1("Immobilizzatore")},
    {59, R1("Sensore posizione acceleratore")},
    {60, R1("Sistema di trasmissione YCC-T")},
    {66, R1("Solenoide smorzatore sterzo")},
    {68, R1("Sensore O2 2")},
    {69, R1("Sensore ruota anteriore")},
    {70, R1("Arresto del motore al minimo")},
    {98, R1("ECU IMU")},
    {99, R1("ECU IMU")},
};

#undef R1

}  // namespace

DiagnosiR1::DiagnosiR1(QWidget* parent, GuiController* controller)
    : EcuCodePage(tr("Diagnosi R1 "), controller, parent, SensorSample::ACQUA, font26Bold, QString()) {}

// The pointer refers to a string literal, so the caller may keep it and must not free it.
const char* DiagnosiR1::testoYamaha(int codice) {
  for (const Codice& c : kCodici)
    if (c.codice == codice) return c.testo;
  return nullptr;
}

// An unlisted code, such as 9, gives a null QString; the null check must come before tr().
QString DiagnosiR1::testoCodice(int codice) const {
  const char* testo = testoYamaha(codice);
  return testo != nullptr ? tr(testo) : QString();
}
