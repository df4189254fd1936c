#include "pages/setup/AfrMatrix.h"

#include <algorithm>

#include "ui/CockpitAccess.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kCanaleGiri = 8;
constexpr int kPrimoAnalogicoEsterno = 8;
constexpr int kCanaleAnalogicoEsterno = 20;
constexpr int kPrimoCan = 12;
constexpr float kLarghezzaFarfalla = 10.0f;
constexpr float kLarghezzaGiri = 1000.0f;

int limitato(int i, int massimo) { return std::clamp(i, 0, massimo); }

// The band of a value, truncated towards zero and kept inside 0..ultima;
// converted only once inside, so that no float beyond int reaches the cast.
int banda(float valore, float larghezza, int ultima) {
  const float q = valore / larghezza;
  if (!(q > 0.0f)) return 0;
  if (q >= float(ultima)) return ultima;
  return int(q);
}

int indiceAnalisi(unsigned indice) { return indice < unsigned(AfrMatrix::kCanali) ? int(indice) : 0; }

}  // namespace

AfrMatrix::AfrMatrix() { clear(); }

void AfrMatrix::clear() {
  std::fill(&mean[0][0], &mean[0][0] + kRighe * kColonne, 0.0f);
  std::fill(&count[0][0], &count[0][0] + kRighe * kColonne, 0);
  lastThrottle = 0.0f;
}

float AfrMatrix::valoreCanale(const CockpitAccess& cockpit, int indice) {
  if (indice < 0 || indice >= kCanali) indice = 0;
  if (indice < kPrimoAnalogicoEsterno) return cockpit.getValoreCanale(indice);
  if (indice < kPrimoCan)
    return cockpit.getValoreCanale(kCanaleAnalogicoEsterno + indice - kPrimoAnalogicoEsterno);
  // 140 asks for CAN channel 128, which reads 0.
  return cockpit.getValoreCanaleCan(indice - kPrimoCan);
}

void AfrMatrix::addSample(const CockpitAccess& cockpit) {
  const float farfalla = valoreCanale(cockpit, indiceAnalisi(conversionSettings.getCanaleTps()));
  const float miscela = valoreCanale(cockpit, indiceAnalisi(conversionSettings.getCanaleLambda()));
  const float giri = cockpit.getValoreCanale(kCanaleGiri);
  if (giri == 0.0f) return;
  // The cell is the one of the throttle a packet ago, when the mixture now
  // measured left the engine. A closing throttle gives no sample, and is
  // followed like an opening one, so that the matrix keeps filling once the
  // rider opens again below the highest opening so far.
  const float precedente = lastThrottle;
  lastThrottle = farfalla;
  if (precedente > farfalla) return;
  updateCell(banda(precedente, kLarghezzaFarfalla, kRighe - 1), banda(giri, kLarghezzaGiri, kColonne - 1),
             miscela);
}

void AfrMatrix::updateCell(int riga, int colonna, float x) {
  riga = limitato(riga, kRighe - 1);
  colonna = limitato(colonna, kColonne - 1);
  const std::int32_t n = count[riga][colonna];
  const float somma = float(n) * mean[riga][colonna];
  mean[riga][colonna] = (x + somma) / float(n + 1);
  count[riga][colonna] = n + 1;
}

float AfrMatrix::value(int riga, int colonna) const {
  return mean[limitato(riga, kRighe - 1)][limitato(colonna, kColonne - 1)];
}
