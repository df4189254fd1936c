/*
 * Finds the text of an error code in one constant table that serves two diagnosis pages. An entry
 * holds one text per model range, and a null text marks a code that the range does not list. The
 * texts come back untranslated, and the calling page passes them through its own tr().
 */
#include "pages/vehicles/kawasaki/CodiciKawasaki.h"

#include <QtGlobal>

namespace {

struct Codice {
  int codice;
  const char* fino2015;  // null: not listed on the 2011-2015 page
  const char* dal2016;   // null: not listed on the 2016 page
};

// The macro yields the plain literal and only marks it for the translation tools under the given
// context. That context has to equal the class name of the page that calls tr(), or the text would
// stay untranslated.
#define K2011(t) QT_TRANSLATE_NOOP("DiagnosiKawa", t)
#define K2016(t) QT_TRANSLATE_NOOP("DiagnosiKawa2016", t)
// Fills both text fields from one literal. Code 21 has two wordings, so its entry spells them out.
#define ENTRAMBI(t) K2011(t), K2016(t)

const Codice kCodici[] = {
    {11, ENTRAMBI("Sensore apertura del gas")},
    {12, ENTRAMBI("Sensore pressione aria")},
    {13, ENTRAMBI("Sens. temperatura aria")},
    {14, ENTRAMBI("Sensore temperatura acqua")},
    {16, ENTRAMBI("Sens. n2 pressione aria")},
    {18, nullptr, K2016("Sens. posizione gas")},
    {21, K2011("Sensore albero motore difettoso"), K2016("Sens. albero")},
    {24, ENTRAMBI("Sensore ruota posteriore")},
    {25, ENTRAMBI("Sensore marcia inserita")},
    {27, ENTRAMBI("Sensore ruota anteriore")},
    {31, ENTRAMBI("Sensore ribaltamento")},
    {32, ENTRAMBI("Sensore valvola secondaria")},
    {33, ENTRAMBI("Sensore ossigeno")},
    {34, ENTRAMBI("Sensore valvola di scarico")},
    {35, ENTRAMBI("Immobilizer")},
    {36, ENTRAMBI("Chiave utente")},
    {39, ENTRAMBI("ECU")},
    {41, nullptr, K2016("Iniettore primario #1")},
    {42, nullptr, K2016("Iniettore primario #2")},
    {43, nullptr, K2016("Iniettore primario #3")},
    {44, nullptr, K2016("Iniettore primario #4")},
    {46, ENTRAMBI("Rele' pompa benzina")},
    {49, nullptr, K2016("Molla di ritorno")},
    {51, ENTRAMBI("Bobina 1")},
    {52, ENTRAMBI("Bobina 2")},
    {53, ENTRAMBI("Bobina 3")},
    {54, ENTRAMBI("Bobina 4")},
    {56, ENTRAMBI("Rele' ventola")},
    {58, nullptr, K2016("Attuatore ETV")},
    {62, ENTRAMBI("Att. valvola secondaria")},
    {63, ENTRAMBI("Att. valvola secondaria")},
    {64, ENTRAMBI("Valvola aria")},
    {67, ENTRAMBI("Riscaldatore sensore ossigeno")},
    {94, nullptr, K2016("Alimentazione benzina")},
    {97, nullptr, K2016("Batteria")},
    {98, nullptr, K2016("Circuito ECU/ETV")},
    {122, nullptr, K2016("Valvola spurgo")},
    {124, nullptr, K2016("ECU ESD")},
    {126, nullptr, K2016("3E sensore Quick Shift")},
    {156, nullptr, K2016("IMU")},
    {157, nullptr, K2016("Comunicazione IMU")},
};

#undef ENTRAMBI
#undef K2016
#undef K2011

}  // namespace

// Scans the table for the code and picks the column: 18 gives null for the older range and "Sens.
// posizione gas" for 2016.
const char* testoCodiceKawasaki(int codice, bool dal2016) {
  for (const Codice& c : kCodici)
    if (c.codice == codice) return dal2016 ? c.dal2016 : c.fino2015;
  return nullptr;
}
