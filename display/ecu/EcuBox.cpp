/*
 * Gives the ECU boxes their shared drawing steps: labels are looked up by name, coloured through a
 * palette copied from the screen, and resized to fit new text. Colouring replaces a label's whole
 * palette, so earlier changes to it are lost.
 */
#include "display/ecu/EcuBox.h"

#include <QLabel>
#include <QWidget>

#include "display/ecu/EtichetteEcu.h"
#include "vehicle/ConversionSettings.h"

EcuBox::EcuBox(const Ambiente& ambiente, InsiemeModelli modelli) : ambiente_(ambiente), modelli_(modelli) {}

unsigned EcuBox::modello() { return conversionSettings.getTipoMoto(); }

QLabel* EcuBox::etichetta(const char* nome) const {
  return (*ambiente_.etichette)(QString::fromLatin1(nome));
}

QPalette EcuBox::paletta(const QColor& colore) const {
  QPalette p = ambiente_.schermo->palette();
  p.setBrush(QPalette::All, QPalette::WindowText, colore);
  return p;
}

void EcuBox::colora(QLabel* label, const QColor& colore) const { label->setPalette(paletta(colore)); }

void EcuBox::rossoSe(QLabel* label, bool rosso) const { colora(label, rosso ? Qt::red : Qt::white); }

void EcuBox::rossoSe(QLabel* label, bool rosso, const QPalette& normale) const {
  if (rosso)
    colora(label, Qt::red);
  else
    label->setPalette(normale);
}

bool EcuBox::invariati(int* ultimo, uint dato1, uint dato2, uint dato3) {
  const int dati[3] = {int(dato1), int(dato2), int(dato3)};
  // With 3, 0, 0 as the last words, a report of 3, 0, 1 is stored and returns false; repeating it
  // returns true.
  if (dati[0] == ultimo[0] && dati[1] == ultimo[1] && dati[2] == ultimo[2]) return true;
  for (int i = 0; i < 3; ++i) ultimo[i] = dati[i];
  return false;
}

void EcuBox::scrivi(QLabel* label, const QString& testo) {
  label->setText(testo);
  label->adjustSize();
}

void EcuBox::mostraQuickshifter(const std::array<QLabel*, 3>& figure, bool su, bool giu) {
  for (QLabel* l : figure) l->hide();
  // Both directions together are tested first, since the test for up alone would also match them.
  if (su && giu)
    figure[2]->show();
  else if (su)
    figure[0]->show();
  else if (giu)
    figure[1]->show();
}
