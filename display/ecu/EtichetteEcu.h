#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QWidget;

// The race screen's labels by member name, for the ECU boxes and the model
// layouts, which write into labels the race screen owns and never create
// any. Built once from the screen's direct children; every label carries
// its member name as its object name.
class EtichetteEcu {
 public:
  explicit EtichetteEcu(const QWidget& schermo);

  // The label of that name; a name the screen lacks is a fault of the
  // caller's tables and stops the program.
  QLabel* operator()(const QString& nome) const;
  bool contiene(const QString& nome) const { return etichette_.contains(nome); }

 private:
  QHash<QString, QLabel*> etichette_;
};
