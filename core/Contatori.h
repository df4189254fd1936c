#pragma once

// The rider's resettable counters in memory: distances in nautical miles,
// engine times in hours, a lap count and the last Kawasaki power mode. They
// persist through the global contatoriSettings object. GUI thread only.
class Contatori {
 public:
  // Starts from the counters file as it is on disk now.
  Contatori();

  float getContA() const { return contA_; }
  float getContB() const { return contB_; }
  float getContC() const { return contC_; }
  float getContR() const { return contR_; }
  float getContNR() const { return contNR_; }
  float getContBmw() const { return contBmw_; }
  float getMot1Time() const { return mot1Time_; }
  float getMot2Time() const { return mot2Time_; }
  int getLap() const { return lap_; }
  int getKawaPower() const { return kawaPower_; }

  void setContA(float value) { contA_ = value; }
  void setContB(float value) { contB_ = value; }
  void setContC(float value) { contC_ = value; }
  void setContR(float value) { contR_ = value; }
  void setContNR(float value) { contNR_ = value; }
  void setContBmw(float value) { contBmw_ = value; }
  void setMot1Time(float value) { mot1Time_ = value; }
  void setMot2Time(float value) { mot2Time_ = value; }
  void setLap(int value) { lap_ = value; }
  void setKawaPower(int value) { kawaPower_ = value; }

  // By reset index: 0 contA, 1 contB, 2 contC, 3 mot1Time, 4 mot2Time,
  // 5 lap, 6 contR, 7 contNR, 8 contBmw; any other index changes nothing.
  void azzera(unsigned index);
  // Every counter but the power mode.
  void azzeraTutti();
  // Writes the ten values to contatoriSettings and saves its file; false
  // when the file was not written.
  bool salva();

  bool operator==(const Contatori& altri) const;
  bool operator!=(const Contatori& altri) const { return !(*this == altri); }

 private:
  float contA_ = 0.0f;
  float contB_ = 0.0f;
  float contC_ = 0.0f;
  float contR_ = 0.0f;
  float contNR_ = 0.0f;
  float contBmw_ = 0.0f;
  float mot1Time_ = 0.0f;
  float mot2Time_ = 0.0f;
  int lap_ = 0;
  int kawaPower_ = 0;
};
