/*
 * Holds a working copy of the counters that is filled from contatoriSettings at construction and
 * handed back by salva. Changes and resets stay in memory until then. The global settings object
 * must therefore be constructed before the first Contatori. A new counter needs its line in the
 * constructor, azzera, salva and the comparison.
 */
#include "core/Contatori.h"

#include "core/ContatoriSettings.h"

Contatori::Contatori() {
  azzeraTutti();
  contatoriSettings.load();
  contA_ = contatoriSettings.getContA();
  contB_ = contatoriSettings.getContB();
  contC_ = contatoriSettings.getContC();
  contR_ = contatoriSettings.getContR();
  contNR_ = contatoriSettings.getContNR();
  contBmw_ = contatoriSettings.getContBmw();
  mot1Time_ = contatoriSettings.getMot1Time();
  mot2Time_ = contatoriSettings.getMot2Time();
  lap_ = contatoriSettings.getLap();
  kawaPower_ = contatoriSettings.getKawaPower();
}

void Contatori::azzera(unsigned index) {
  switch (index) {
    case 0:
      contA_ = 0.0f;
      break;
    case 1:
      contB_ = 0.0f;
      break;
    case 2:
      contC_ = 0.0f;
      break;
    case 3:
      mot1Time_ = 0.0f;
      break;
    case 4:
      mot2Time_ = 0.0f;
      break;
    case 5:
      lap_ = 0;
      break;
    case 6:
      contR_ = 0.0f;
      break;
    case 7:
      contNR_ = 0.0f;
      break;
    case 8:
      contBmw_ = 0.0f;
      break;
    default:
      break;
  }
}

void Contatori::azzeraTutti() {
  // The bound is the last case of azzera; a reset index added there is skipped here until the
  // bound grows with it.
  for (unsigned index = 0; index <= 8; ++index) azzera(index);
}

bool Contatori::salva() {
  contatoriSettings.setContA(contA_);
  contatoriSettings.setContB(contB_);
  contatoriSettings.setContC(contC_);
  contatoriSettings.setContR(contR_);
  contatoriSettings.setContNR(contNR_);
  contatoriSettings.setContBmw(contBmw_);
  contatoriSettings.setMot1Time(mot1Time_);
  contatoriSettings.setMot2Time(mot2Time_);
  contatoriSettings.setLap(lap_);
  contatoriSettings.setKawaPower(kawaPower_);
  return contatoriSettings.save();
}

bool Contatori::operator==(const Contatori& altri) const {
  // Floats are compared exactly, so the smallest added distance already makes two records differ.
  return contA_ == altri.contA_ && contB_ == altri.contB_ && contC_ == altri.contC_ &&
         contR_ == altri.contR_ && contNR_ == altri.contNR_ && contBmw_ == altri.contBmw_ &&
         mot1Time_ == altri.mot1Time_ && mot2Time_ == altri.mot2Time_ && lap_ == altri.lap_ &&
         kawaPower_ == altri.kawaPower_;
}
