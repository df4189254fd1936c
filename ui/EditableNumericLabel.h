#pragma once

#include <QLabel>
#include <QString>

// A number edited in place from the right, one character at a time: an
// integer over the digits, or a number with sign and decimal point. The
// cursor starts on the last character and moves left, onto the blank in
// front where a further digit (or the sign) goes; the finished text loses
// its padding and the zeros that say nothing.
class EditableNumericLabel : public QLabel {
  Q_OBJECT
 public:
  EditableNumericLabel(const QString& text, QWidget* parent);

  void setIntegerMode(bool on);
  QString getText() const { return text_; }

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
  int maxLength_ = 5;
  bool integerMode_ = false;
};
