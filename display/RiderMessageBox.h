#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "core/MonotonicClock.h"

class QLabel;

// The race screen's box for the pit box's messages: up to four short lines
// ("|" separates them, each cut to 8 characters) in the largest letters
// that fit, closed after the configured time (tempoSms), by a key (which
// sends the reading confirmation) or by the race-control windows. Each
// received message is answered to its sender: what was displayed, with the
// time and the position, or why it was not. The race screen owns the
// widgets; this drives them. GUI thread only.
class RiderMessageBox {
 public:
  struct Widgets {
    QLabel* cornice;  // labelMessaggio, the box picture
    QLabel* titolo;   // labelTitoloMessaggio
    QLabel* testo;    // labelTestoMessaggio
  };
  struct Azioni {
    // A reply or confirmation: the recipient, then the mail text.
    std::function<void(const QString& to, const QString& testo)> invia = [](const QString&, const QString&) {
    };
    // The dashboard is in stand-by.
    std::function<bool()> standby = [] { return false; };
    // A flag, a race-control text or the pit countdown is shown.
    std::function<bool()> altraFinestra = [] { return false; };
    // The position line of the replies.
    std::function<QString()> posizione = [] { return QString(); };
    // The time of day in the replies (format "hh:mm:ss").
    std::function<QString()> ora;
    // A monotonic clock in ms: the closing time.
    MonotonicMs adessoMs = &monotonicClockMs;
  };

  static constexpr int kCampi = 4;
  static constexpr int kCaratteriCampo = 8;
  static constexpr int kLarghezzaArea = 270;
  static constexpr int kAltezzaArea = 180;

  RiderMessageBox(Widgets widgets, Azioni azioni);

  // Shows (visibile) or closes the box; testo is UTF-8, from the sender that
  // replies and the confirmation go to.
  void mostraMessaggioSmsAdattato(bool visibile, const std::string& testo, const QString& from);
  // The refresh cycle's step: closes a message whose time is over.
  void controllaScadenza();
  // The keys' first step: with closing by key, a shown message is confirmed
  // to its sender and closed.
  void confermaLettura();
  // A race-control window takes the place: hidden, no reply.
  void chiudi();
  // The box's corner, from the style's layout.
  void setPosizione(int x, int y);

  bool isVisibile() const { return messaggioVisibile_; }
  const QString& mittente() const { return mittenteSms_; }
  // The letter size of the last message laid out.
  int dimensioneCarattere() const { return dimensione_; }

  // The closing time of a closing code in seconds; -1: never by time.
  static int secondiChiusura(unsigned codice);

 private:
  void invia(const QString& to, const QString& testo) const;
  QString intestazione() const;

  Widgets w_;
  Azioni azioni_;
  bool messaggioVisibile_ = false;
  std::int64_t oraMessaggio_ = 0;
  QString mittenteSms_ = " ";
  int posX_ = 0;
  int posY_ = 0;
  int dimensione_ = 0;
};
