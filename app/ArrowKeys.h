#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <string>

// In simulation only, the Up and Down arrow keys on the dashboard's window
// are the board's UP and DN keys: held, they hold the same GPIO value files
// that boardsim plays, so that the key threads time them as the board's
// (short under the long-press time, long past it). A tap is held long enough
// for the threads to see it. Auto-repeat is ignored.
class ArrowKeys : public QObject {
  Q_OBJECT
 public:
  // What the key threads need to take a press at all: two readings 50 ms apart.
  static constexpr int kPressioneMinimaMs = 150;

  // Filters the application's key events; does nothing on the board.
  explicit ArrowKeys(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  struct Tasto {
    std::string percorso;
    bool premuto = false;
    QElapsedTimer da;
    QTimer rilascio;
  };
  void premi(Tasto& tasto);
  void rilascia(Tasto& tasto);

  std::array<Tasto, 2> tasti_;  // UP, DN
};
