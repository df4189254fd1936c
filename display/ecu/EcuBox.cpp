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

void EcuBox::scrivi(QLabel* label, const QString& testo) {
  label->setText(testo);
  label->adjustSize();
}

void EcuBox::mostraQuickshifter(const std::array<QLabel*, 3>& figure, bool su, bool giu) {
  for (QLabel* l : figure) l->hide();
  if (su && giu)
    figure[2]->show();
  else if (su)
    figure[0]->show();
  else if (giu)
    figure[1]->show();
}
