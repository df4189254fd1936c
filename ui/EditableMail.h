#pragma once

#include <QLabel>
#include <QString>

// An e-mail address edited in place, one character at a time, over the
// mail cycle. The cursor starts on the first character and moves right; the
// address is padded with blanks while edited and loses its blank ends
// afterwards.
class EditableMail : public QLabel {
  Q_OBJECT
 public:
  EditableMail(const QString& text, QWidget* parent);

  void setMaxLength(int length);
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
  int maxLength_ = 30;
};
