#pragma once

#include <QString>
#include <functional>

class LcdReadout;
class QLabel;

// The flag types of race direction, as the race screen shows them; any
// other value shows nothing.
enum tipiBandiera : int {
  nessuna = 0,
  verde = 1,
  bianca = 2,
  croce = 3,
  blu = 4,
  nera = 5,
  neraTondo = 6,
  giallaRossa = 7,
  gialla = 8,
  rossa = 9,
  doppia = 10,
  safety = 11,
  scacchi = 12,
};

// The race screen's race-control corner: a frame over part of the display
// areas with the race-direction flag and/or message, the board's flag lamp
// switched by sentences through the controller, and the pit-time countdown
// that starts with the transponder's pit event. While the countdown runs,
// flags and messages are not shown. Places follow the race-screen style the
// settings name (styles 5 and 6, style 7, every other). The race screen
// owns the widgets; this drives them. GUI thread only.
class RaceControlDisplay {
 public:
  struct Widgets {
    QLabel* cornice;      // labelMessaggioX2
    QLabel* bandiera;     // labelBandiera
    QLabel* testo;        // labelComunicazioneX2
    QLabel* testoPit;     // labelTestoPit
    LcdReadout* lcdPit;   // lcdTempoPit
    QLabel* titoloArea2;  // labelTitoloArea2
    LcdReadout* area2;
    LcdReadout* area3;
    LcdReadout* area4;
  };
  struct Azioni {
    // The board's flag lamp ("$FLAG_ON" / "$FLAG_OFF").
    std::function<void(bool)> inviaFlag = [](bool) {};
    // Closes a rider message shown in the message box.
    std::function<void()> chiudiMessaggio = [] {};
    // A monotonic clock, ms: the pit countdown runs on it.
    std::function<std::int64_t()> trascorsoMs = [] { return std::int64_t{0}; };
  };

  RaceControlDisplay(Widgets widgets, Azioni azioni);

  void setComunicazioneX2Doppia(bool doppia);
  void mostraBandieraX2(int tipo);
  void mostraComunicazioneX2(bool visibile, const QString& testo);
  void mostraFrameX2(bool attiva);
  void mostraTempoPitX2(bool attiva);
  // The refresh cycle's step while the countdown runs: the digits, and the
  // end of the countdown once fewer than 1 or more than 200 s remain.
  void aggiornaTempoPit();

  bool isPitVisibile() const { return pitVisibile_; }
  bool isBandieraVisibile() const { return bandieraVisibile_; }
  bool isComunicazioneX2Visibile() const { return comunicazioneX2Visibile_; }

 private:
  Widgets w_;
  Azioni azioni_;
  bool bandieraVisibile_ = false;
  bool comunicazioneX2Visibile_ = false;
  bool pitVisibile_ = false;
  int secondiPit_ = 0;
  std::int64_t inizioPit_ = 0;
};
