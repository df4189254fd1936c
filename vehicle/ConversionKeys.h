#pragma once

#include <string>

class SettingsStore;

// The keys of the vehicle settings file ("conversionSettings.cfg") that the
// code names in more than one place, the groups of keys built from an index,
// and the registration of every key with its default.

inline constexpr const char* kChiaveTipoMoto = "I,TIPO_SENSORE_ACQUA";
inline constexpr const char* kChiaveLivelloDtc = "I,LIVELLO_DTC";
inline constexpr const char* kChiaveKawaTc = "I,KAWA_TC";
inline constexpr const char* kChiaveKawaPower = "I,KAWA_POWER";
inline constexpr const char* kChiaveTransponder = "I,TRANSPONDER";
inline constexpr const char* kChiaveTempopit = "I,TEMPOPIT";
inline constexpr const char* kChiaveApriliaRide = "APRILIA_RIDE";
inline constexpr const char* kChiaveApriliaCurrentRide = "APRILIA_CURRENT_RIDE";
inline constexpr const char* kChiaveNumeroTelaio = "numeroTelaio";
inline constexpr const char* kChiaveDataCertificato = "dataCertificato";
inline constexpr const char* kDataCertificatoDefault = "2022-2-1";
// The decimals code the displays read as "no choice" (they show their own
// default).
inline constexpr unsigned kDecimaliNessunaScelta = 4;

// Keys built from an index, made once. Riding modes in the order RACE,
// SPORT, WET, MAP4; R1 maps A..D; suspension settings A1, A2, A3, M1, M2, M3;
// sensor tables A, B, C.
struct ConversionKeys {
  static constexpr int kIngressi = 12;
  static constexpr int kPunti = 10;
  static constexpr int kDecimali = 140;

  std::string analogMin[kIngressi], analogMax[kIngressi], analogNam[kIngressi];
  std::string gears[6];
  std::string decimali[kDecimali];
  std::string sensore[3][kPunti];
  std::string numeroSensor[3];
  std::string pSensor[10];
  std::string apsPanigale[4], absPanigale[4], ebcPanigale[4], dtcPanigale[4], dwcPanigale[4], dscPanigale[4],
      dqsPanigale[4], ddaPanigale[4], desPanigale[4], fixedPanigale[4], dynamicPanigale[4];
  std::string r1MappaN[4], r1Blip[4], r1Ebm[4], r1Abs[4], r1Sospensioni[6];
  std::string cbrMappaN[5], cbrMappa20N[3], cbrSospensioni[6], cbrSospensioni20[6];
  std::string zx10rP[4], zx10rK[4];
  std::string bmwPro[3];
  std::string aprc[6], asc[6];

  ConversionKeys();
};

const ConversionKeys& conversionKeys();

// Every key of the file with its type and default. Analog input 5's default
// is that of any other input; the internal lambda sensor's scale is a
// current value set afterwards.
void registerConversionKeys(SettingsStore& store);
