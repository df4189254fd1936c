/*
 * Steps one setting at a time in tables where several small fields share one unsigned value. Each
 * public function reads the current index and its value from the vehicle settings, steps the
 * chosen field through the helpers below and writes the value back under the same index. Steps
 * stop at the limits and do not wrap round.
 */
#include "controller/ModeTables.h"

#include "vehicle/ConversionSettings.h"

namespace {

// One field of a packed value: its bits and its limits.
struct Campo {
  unsigned primoBit;
  unsigned bit;
  unsigned minimo;
  unsigned massimo;
};

unsigned passo(unsigned valore, const Campo& c, bool su) {
  if (su) return valore < c.massimo ? valore + 1 : valore;
  // Stepping down only above the minimum also keeps an unsigned 0 from wrapping.
  return valore > c.minimo ? valore - 1 : valore;
}

// The packed value with one field stepped; a value outside the limits
// moves only towards them.
unsigned passoCampo(unsigned valore, const Campo& c, bool su) {
  // With first bit 3 and 4 bits the mask is 0x78: 0x2B holds 5 there, a step up makes it 6 and the
  // result is 0x33, the low three bits kept.
  const unsigned maschera = ((1u << c.bit) - 1) << c.primoBit;
  const unsigned campo = (valore & maschera) >> c.primoBit;
  return (valore & ~maschera) | ((passo(campo, c, su) << c.primoBit) & maschera);
}

unsigned passoIndice(unsigned indice, unsigned massimo, bool su) {
  // Only the limits matter here, since passo does not read the bit positions.
  return passo(indice, {0, 0, 0, massimo}, su);
}

}  // namespace

namespace ModeTables {

void cambiaMappaCbr2020(int item, bool su) {
  static const Campo kCampi[] = {{0, 3, 1, 5}, {3, 4, 0, 9}, {7, 2, 1, 3}, {9, 2, 0, 3}, {11, 3, 0, 5}};
  if (item == 0) {
    conversionSettings.setCbrMappa20(passoIndice(conversionSettings.getCbrMappa20(), 2, su));
    return;
  }
  const unsigned indice = conversionSettings.getCbrMappa20();
  unsigned valore = conversionSettings.getCbrMappa20N(indice);
  if (item >= 1 && item <= 5) valore = passoCampo(valore, kCampi[item - 1], su);
  conversionSettings.setCbrMappa20N(valore, indice);
}

void cambiaMappaCbr(int item, bool su) {
  static const Campo kCampi[] = {{0, 3, 1, 5}, {3, 4, 0, 9}, {7, 2, 1, 3}, {9, 3, 0, 5}};
  // The first three riding modes are the ECU's own: only the user modes
  // take power, torque and engine brake.
  constexpr unsigned kPrimoUtente = 3;
  if (item == 0) {
    conversionSettings.setCbrMappa(passoIndice(conversionSettings.getCbrMappa(), 4, su));
    return;
  }
  const unsigned indice = conversionSettings.getCbrMappa();
  unsigned valore = conversionSettings.getCbrMappaN(indice);
  // Items 1 to 3 on index 0 to 2 fall through and write the value back as it was; item 4 steps on
  // every index.
  if ((item >= 1 && item <= 3 && indice >= kPrimoUtente) || item == 4)
    valore = passoCampo(valore, kCampi[item - 1], su);
  conversionSettings.setCbrMappaN(valore, indice);
}

void cambiaMappaR1(int item, bool su) {
  static const Campo kCampi[] = {{0, 2, 0, 3}, {2, 4, 0, 9}, {6, 2, 0, 3}};
  constexpr unsigned kMassimoEbm = 2;
  if (item == 0) {
    conversionSettings.setR1Mappa(passoIndice(conversionSettings.getR1Mappa(), 3, su));
    return;
  }
  const unsigned indice = conversionSettings.getR1Mappa();
  unsigned valore = conversionSettings.getR1MappaN(indice);
  // The EBM is not a field of the packed value but a number of its own per index, so it is stepped
  // without a mask.
  unsigned ebm = conversionSettings.getR1Ebm(indice);
  if (item >= 1 && item <= 3) valore = passoCampo(valore, kCampi[item - 1], su);
  if (item == 4) ebm = passo(ebm, {0, 0, 0, kMassimoEbm}, su);
  conversionSettings.setR1MappaN(valore, indice);
  conversionSettings.setR1Ebm(ebm, indice);
}

}  // namespace ModeTables
