#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <string>

#include "tests/display/RaceScreenFixture.h"
#include "vehicle/ConversionSettings.h"

// The ECU mode boxes on the race screen: the model chosen and its layout
// built, and what the boxes wrote into the labels.
class EcuBoxesTest : public RaceScreenFixture {
 protected:
  void modello(unsigned codice) {
    conversionSettings.setTipoMoto(codice);
    race->aggiornaSfondo();
  }
  std::string text(const char* name) const { return label(name)->text().toStdString(); }
  bool shown(const char* name) const { return !label(name)->isHidden(); }
  QColor colour(const char* name) const { return label(name)->palette().color(QPalette::WindowText); }
  QImage picture(const char* name) const {
    return label(name)->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
  }
  static QImage resource(const char* name) {
    return QImage(QString(":gui/res/") + name).convertToFormat(QImage::Format_ARGB32);
  }
  bool launchNotice() const {
    const QDialog* d = race->findChild<QDialog*>("dialogoCalibrazione");
    return d != nullptr && !d->isHidden();
  }
};
