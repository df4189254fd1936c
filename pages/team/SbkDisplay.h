#pragma once

#include <QLCDNumber>
#include <QString>

// A digit display of the team pages: flat segments, no frame, in its size
// and place; it keeps the text it was last given.
class SbkDisplay : public QLCDNumber {
  Q_OBJECT
 public:
  SbkDisplay(QWidget* pagina, int cifre, QPoint posto, QSize dimensione);

  void mostra(const QString& testo);
  const QString& testo() const { return testo_; }

 private:
  QString testo_ = QStringLiteral("0");
};
