#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <cstdint>

class QLabel;
class QWidget;
class SensorDataPacket;

// What the race and the pit page show alike over their own displays: the
// pit limiter, oil, fuel and launch indicators, the 16-character message
// with its background, the message code (a flag picture or a short text),
// the pit time and the two switch values. The pages create them in two
// groups, around a widget of their own, so that each lies where its page
// stacks it; each refresh then shows what one packet says.
class SbkOverlay {
 public:
  // Where each page puts them.
  struct Posti {
    QPoint limitatore;
    QPoint bandiera;
    QPoint testoCodice;
    QPoint messaggio;
    QPoint valorePit;
    QPoint didascaliaPit;
    QPoint switchA;
    QPoint switchD;
    int pixelSwitch;
  };

  // A bold "Bitstream Vera Sans" of a pixel size.
  static QFont font(int pixel);
  // A label with its text in a colour, font and place, sized to its text.
  static QLabel* etichetta(QWidget* pagina, const QString& testo, const QColor& colore, int pixel,
                           QPoint posto);

  // The limiter, the message background and the oil, fuel and launch
  // pictures, hidden.
  void creaIndicatori(QWidget* pagina, const Posti& posti);
  // The flag picture, the code text, the message text, the pit time and
  // its caption (hidden), then the two switch values.
  void creaMessaggi(QWidget* pagina, const Posti& posti);

  // The message text of the packet into its label; whether it is shown.
  bool aggiornaMessaggio(const SensorDataPacket& p);
  void aggiornaSwitch(int a, int d);
  // The indicator bits (sample 7 word 20); the limiter only without a message.
  void aggiornaIndicatori(std::uint32_t bit, bool messaggio);
  void mostraSfondoMessaggio(bool messaggio);
  // The pit time when shown; -1 else. Formatted only when it changes.
  void mostraPit(bool mostrato, int pit);
  // The message code when shown; its picture is loaded only when it changes.
  void mostraCodice(bool mostrato, int codice);

  // For tests: what is on screen (an empty text for a hidden one).
  QString messaggioMostrato() const;
  QString codiceMostrato() const;
  QString pitMostrato() const;
  bool isBandieraVisibile() const;
  bool isLimitatoreVisibile() const;
  bool isIndicatoreVisibile(int bit) const;

  QLabel* valoreSwitchA() const { return switchA_; }
  QLabel* valoreSwitchD() const { return switchD_; }
  int ultimoCodice() const { return ultimoCodice_; }
  int ultimoPit() const { return ultimoPit_; }

 private:
  QLabel* limitatore_ = nullptr;
  QLabel* sfondoMessaggio_ = nullptr;
  QLabel* olio_ = nullptr;
  QLabel* benzina_ = nullptr;
  QLabel* erroreBenzina_ = nullptr;
  QLabel* launch_ = nullptr;
  QLabel* bandiera_ = nullptr;
  QLabel* testoCodice_ = nullptr;
  QLabel* messaggio_ = nullptr;
  QLabel* valorePit_ = nullptr;
  QLabel* didascaliaPit_ = nullptr;
  QLabel* switchA_ = nullptr;
  QLabel* switchD_ = nullptr;
  int ultimoCodice_ = -1;
  int ultimoPit_ = -1;
};
