#pragma once

// What the ECU boxes share with one another and with the rest of the race
// screen (its refresh, keys and layout read the riding modes and the
// quickshifter blink). The race screen owns one; it is never saved.
struct StatoEcu {
  // The last arguments of the parameter slots that share one set: -1 means
  // nothing drawn yet, so the next call redraws.
  int ultimoDato[5] = {0, 0, 0, 0, 0};
  int ultimoAprilia[3] = {0, 0, 0};
  // The field the rider is editing on the motorcycle (drawn red).
  int campoSelezionato = 0;
  // Riding mode of the Honda, Yamaha and ZX10R 2021 boxes.
  int modoGuida = 0;
  // Current Ducati riding mode 0..3.
  int mappaDucati = 0;
  bool qsSu = true;
  bool qsGiu = false;
  // Traction-control error or Yamaha alarm: the red rev-counter background.
  bool allarmeEcu = false;
  // The DTC level of the Ducati 1198, the MV Agusta traction level, the F3
  // Mectronik trimmer and the Motec level: one field.
  int livelloDtc = 0;
  // Aprilia 2021 quickshifter state 0..3 and, on the RS660, its blinking.
  int statoAqs = 1;
  bool aqsLampeggiante = false;
};
