/*
 * Indexes the screen's direct child labels by object name once, so later lookups miss labels added
 * or renamed afterwards; of two equal names, the later child wins.
 */
#include "display/ecu/EtichetteEcu.h"

#include <QLabel>
#include <QWidget>

EtichetteEcu::EtichetteEcu(const QWidget& schermo) {
  for (QLabel* label : schermo.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    etichette_.insert(label->objectName(), label);
}

QLabel* EtichetteEcu::operator()(const QString& nome) const {
  QLabel* label = etichette_.value(nome, nullptr);
  if (label == nullptr) qFatal("EtichetteEcu: no label %s on the race screen", qPrintable(nome));
  return label;
}
