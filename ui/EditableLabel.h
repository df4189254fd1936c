#pragma once

#include <QLabel>
#include <QString>

// A free text edited in place, one character at a time (names, network
// names, account data): the text cycle, or in VIN mode the 17-character
// vehicle-identification cycle. The cursor starts on the first character
// and moves right; the text is padded with blanks while edited and loses
// its blank ends afterwards.
class EditableLabel : public QLabel {
  Q_OBJECT
 public:
  EditableLabel(const QString& text, QWidget* parent);

  void setMaxLength(int length);
  // 17 characters of digits and capitals, shown as 17 zeros.
  void setVinMode();
  // The text as the last edit left it (the constructor's before any edit).
  QString getText() const { return text_; }
  // A secret: while not edited the label shows one "*" per character, and
  // the edit starts from the value, not from what the label shows.
  void setMasked(bool masked);
  // The value to show and to edit next.
  void setValue(const QString& text);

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
  int maxLength_ = 10;
  bool vinMode_ = false;
  bool masked_ = false;
};
