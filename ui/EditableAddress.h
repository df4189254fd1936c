#pragma once

#include <QLabel>
#include <QString>

// A bit mask of binary digits edited in place from the right, one character
// at a time. It keeps its length and its leading zeros.
class EditableAddress : public QLabel {
  Q_OBJECT
 public:
  EditableAddress(const QString& text, QWidget* parent);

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
