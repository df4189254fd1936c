#pragma once

#include <QString>

class QDialog;
class QLabel;
class QWidget;

// An on-demand notice of the race screen: a window without decorations over
// it, in the bold 26-pixel font on the black-highlight palette, holding one
// label with a rich text. The window is made at its first showing and
// reused afterwards, shown without a modal loop, hidden, never deleted while
// the race screen lives. GUI thread only.
class NoticeWindow {
 public:
  NoticeWindow(QWidget* parent, const char* objectName);

  // Shows the text (replacing the one shown).
  void mostra(const QString& testo);
  void nascondi();
  bool isVisibile() const;
  // Null until the first showing.
  QDialog* finestra() const { return finestra_; }
  QString testo() const;

 private:
  QWidget* parent_;
  const char* nome_;
  QDialog* finestra_ = nullptr;
  QLabel* etichetta_ = nullptr;
};
