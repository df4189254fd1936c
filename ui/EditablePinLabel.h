#pragma once

#include <QLabel>
#include <QString>

// A code of decimal digits (PIN, message code, sensor identifier) edited in
// place from the right, one character at a time. It keeps its length and
// its leading zeros.
class EditablePinLabel : public QLabel {
  Q_OBJECT
 public:
  EditablePinLabel(const QString& text, QWidget* parent);

 public slots:
  void startEdit();
  void endEdit();
  void nextChar();
  void prevChar();
  void nextPos();

 private:
  int editing_ = 0;
  QString text_;
  int position_ = 0;
};
