#pragma once

#include <QString>
#include <atomic>
#include <functional>

class BoardTransactions;

// What the acquisition board is told of the settings: the write commands
// over the board link, each in its own transaction, the complete send, and
// the parameter sentences for the board's serial line built from the same
// settings. The board link owns one and offers these operations as its own.
class BoardSettingsPushes {
 public:
  explicit BoardSettingsPushes(BoardTransactions& link);

  void setCanSettings();
  void inviaOpzione();
  void azzeraOpzione();
  void inviaRapportiCambio();
  void azzeraRapportiCambio();
  // These four answer whether the board took the command.
  bool inviaImpulsi();
  bool inviaAllarmiUnita();
  void setLambdaInterna(int on);
  void nessunaOperazione() {}
  void inviaParametriAcquisizione();
  bool avviaTestLuminosita();
  void inviaParametriDefault();
  void inviaLivelloDtc();
  void inviaUserMap();
  void inviaParametri1198F3();
  void inviaMappeR1();
  void inviaMappeCbr();
  void inviaParametriAprilia();
  void inviaParametriKawasaki();
  void inviaCalibrazione(int v);
  bool inviaZeroAnalogici();
  void inviaSospensioni(int v);
  void inviaRideModePanigale(int i);
  void inviaRideModeV4(int i);
  // The next ride-mode push that reaches the board carries the request.
  void richiediCalibrazioneDucati();
  // Every setting the board must know, in the board's order, then the
  // smoothing starts again.
  void inviaTuttiSettaggi();
  bool settaggiInviati() const { return settaggiInviati_.load(); }

  QString fraseParRsv4() const;
  QString fraseParR1() const;
  QString fraseParR1DaCbr() const;
  QString fraseParCbr(unsigned a, unsigned b, unsigned c, unsigned d) const;
  QString fraseParCbr2020() const;
  QString fraseParBww() const;

 private:
  // One write command; a failure, or a bus that did not open, books a resend.
  // True when the command was written.
  bool transazione(const std::function<int()>& comando);
  // A ride-mode push: the command gets the Ducati calibration request.
  void inviaRideMode(const std::function<int(bool calibrazione)>& comando);

  BoardTransactions& link_;
  // Taken only inside a transaction whose bus opened, so that a push that
  // never reached the board keeps it for the next.
  std::atomic<bool> calibrazioneDucati_{false};
  std::atomic<bool> settaggiInviati_{false};
};
