/*
 * Calls the getters and conversions of a ConversionSettings and aborts the process when an answer
 * breaks its bound; answers without a bound go to use, so that the calls are still made.
 * conversionReadings needs the settings alone, while conversionValues also turns the input's bytes
 * into a packet and raw values. The conversions depend on the global canSettings, so canChannelsOf
 * has to run before conversionValues, and the memory file must already hold the same bytes,
 * because canChannelsOf loads from it.
 */
#pragma once

// The checks of the vehicle settings that the fuzz targets of the vehicle
// file share: every reading within its range, every conversion of any raw
// value a finite number within its range.
#include <QString>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "can/CanSettings.h"
#include "core/SensorDataPacket.h"
#include "tests/fuzz/SettingsFuzz.h"
#include "vehicle/ConversionSettings.h"

namespace settingsFuzz {

inline void conversionReadings(const ConversionSettings& s) {
  const unsigned tipoMoto = s.getTipoMoto();
  // The type 65 must not come out of either getter.
  check(tipoMoto != 65 && s.leggiTipoMoto() != 65);
  check(!ConversionSettings::nomeTipoMoto(tipoMoto).isEmpty());
  // Stepping from the current type in either direction has to land within 8 to 108.
  const unsigned next = ConversionSettings::tipoMotoSuccessivo(tipoMoto);
  const unsigned previous = ConversionSettings::tipoMotoPrecedente(tipoMoto);
  check(next >= 8 && next <= 108 && previous >= 8 && previous <= 108);
  check(s.getTransponder() <= 6);
  // Both 0 and 6 count as inactive: a transponder of 3 must report active, one of 6 must not.
  check(s.isTransponderAttivo() == (s.getTransponder() != 0 && s.getTransponder() != 6));
  check(s.getTempopit() <= 99);
  // Types 37 and 46 allow levels up to 10, the others up to 8.
  const int dtcLimit = tipoMoto == 37 || tipoMoto == 46 ? 10 : 8;
  check(s.getLivelloDtc() >= 0 && s.getLivelloDtc() <= dtcLimit);
  check(s.getKawaPower() >= 0 && s.getKawaPower() <= 3);
  check(s.getKawaTc() >= 0 && s.getKawaTc() <= 4);
  // The indices run past both ends on purpose: a negative or too large one must still answer 0 to
  // 3.
  for (int i = -2; i < 14; ++i) check(s.getPSensor(i) >= 0 && s.getPSensor(i) <= 3);
  check(s.leggiUserAbs() <= 3 && s.leggiUserDtc() <= 3 && s.leggiUserDdc() <= 3 && s.leggiUserEngine() <= 3);
  for (int t = -1; t <= 4; ++t) check(s.minimoTabellaSensore(t) <= s.massimoTabellaSensore(t));
  // Together with the loop above, this means that table 0 has a maximum of at least 0 and table 4
  // a minimum of at most 0.
  check(s.minimoTabellaSensore(0) == 0 && s.massimoTabellaSensore(4) == 0);
  for (unsigned i = 0; i < 160; ++i) use(s.getDecimali(i));
  for (unsigned i = 0; i < 8; ++i) {
    use(s.getR1MappaN(i), s.getR1Blip(i), s.getR1Ebm(i), s.getR1Abs(i), s.getR1Sospensioni(i), s.getBmwPro(i),
        s.getAprcAprilia(i), s.getAscAprilia(i), s.getCbrMappaN(i), s.getCbrMappa20N(i),
        s.getCbrSospensioni(i), s.getCbrSospensioni20(i), s.getFixedPanigale(i), s.getDynamicPanigale(i),
        s.getDesPanigale(i));
    check(s.getDdaPanigale(i) <= 255);
  }
  use(s.getR1Mappa(), s.getLimiterV4(), s.getZX10REbc(), s.getZX10RKqs(), s.getZX10RKlcm(), s.getZX10RRider(),
      s.getBmwMappaPro(), s.getApriliaAbsLevel(), s.getApriliaCurrentRide(), s.getApriliaLimiter(),
      s.getCbrLivelli(), s.getCbrMappa(), s.getCbrMappa20(), s.getCbr20Qs(), s.getCbr20Fix(), s.getDravok(),
      s.getGmt94(), s.getYec(), s.getSogliaTemp(), s.getSogliaBenzina(), s.getSogliaOlio(), s.getDdaAttiva(),
      s.getDqsAttiva(), s.getCanaleTps(), s.getCanaleLambda());
  use(s.isApriliaRide(), s.isApriliaPit(), s.isApriliaAqs(), s.isPilota1Sbk(), s.isVersoBenzina(),
      s.isVersoOlio(), s.isDdaAttiva(), s.isDqsAttiva(), s.isStechioAttiva(), s.isKdsAttiva(),
      s.getSospensioniAttive(), s.leggiLambdaInterna(), s.leggiApriliaAbs());
  use(s.leggiMotoreImpu(), s.leggiVeloc1Pign(), s.leggiVeloc1Coro(), s.leggiVeloc1Impu(), s.leggiVeloc2Pign(),
      s.leggiVeloc2Coro(), s.leggiVeloc2Impu(), s.leggiUserLimiter(), s.leggiComRear(), s.leggiRebRear(),
      s.leggiFront(), s.leggiComFront(), s.leggiRebFront(), s.leggiSceltaPanigale(), s.leggiMappaPanigale());
  // Comparing a value with itself hands use a bool. Casting a NaN or a huge floating-point value
  // to size_t would be undefined behaviour, and the getter is called all the same.
  use(s.getSogliaBatt() == s.getSogliaBatt(), s.leggiVeloc1Circ() == s.leggiVeloc1Circ(),
      s.leggiVeloc2Circ() == s.leggiVeloc2Circ());
  use(s.getNumeroTelaio(), s.leggiNomeKds(), s.leggiDataCertificato());
}

// A packet whose words are the input's bytes, four to a word.
inline SensorDataPacket packetOf(const std::string& bytes) {
  SensorDataPacket packet;
  // Runs on across words and samples, so the packet takes the bytes in order. Input beyond the
  // packet's size is ignored.
  std::size_t next = 0;
  for (SensorSample& sample : packet.campioni)
    for (std::uint32_t& word : sample.parole) {
      // The first byte ends up highest: bytes 01 02 03 04 give 0x01020304. A short input is filled
      // with zeros, so 01 02 alone give 0x01020000. The cast to unsigned char keeps a byte of 0x80
      // or more from being sign-extended over the others.
      word = 0;
      for (int k = 0; k < 4; ++k, ++next)
        word = word << 8 | (next < bytes.size() ? static_cast<unsigned char>(bytes[next]) : 0u);
    }
  return packet;
}

inline bool finite(float value) { return std::isfinite(value); }

// Every conversion of any raw value answers a finite number within its range.
inline void conversionValues(const ConversionSettings& s, const std::string& bytes) {
  const SensorDataPacket packet = packetOf(bytes);
  // Fixed values around the 10-bit and 16-bit limits and at the ends of int, then two words of the
  // input, which let the fuzzer choose raw values itself.
  const int raws[] = {0,
                      1,
                      511,
                      1023,
                      1024,
                      65535,
                      70000,
                      -1,
                      INT_MIN,
                      INT_MAX,
                      static_cast<int>(packet.campioni[0].parole[0]),
                      static_cast<int>(packet.campioni[0].parole[1])};
  for (const int raw : raws) {
    // Channel numbers below and above the usual ones are included, since an unknown channel must
    // answer a finite number too.
    for (int n = -1; n <= 13; ++n) check(finite(s.valoreAnalogico(raw, n)));
    for (int t = -1; t <= 4; ++t) check(finite(s.valoreTabellaSensore(t, raw)));
    for (int i = -1; i <= 11; ++i) {
      const int linear = s.rawDaTabellaSensore(i, raw);
      // A negative result passes only if it is the raw value handed back unchanged, as for a raw
      // of -1.
      check(linear == raw || linear >= 0);
    }
    for (int sensore = 0; sensore <= 2; ++sensore) {
      const float knots = s.velocitaDaRaw(raw, sensore);
      check(finite(knots) && knots >= 0);
      // The board's own pulses give at most 350 knots.
      const int tipo = canSettings.getTipoCanale(sensore == 1 ? 3 : 2);
      // Sensor 1 looks at CAN channel 3, sensors 0 and 2 at channel 2. The limit of 350 applies
      // just to types 0 and 1; other types need a finite speed that is not negative.
      if (tipo == 0 || tipo == 1) check(knots <= 350);
      const int period = s.rawDaVelocita(raw, sensore);
      // The period must fit 16 bits and must not be 0, even for negative or extreme speeds.
      check(period >= 1 && period <= 65535);
    }
    const int period = s.rawDaRpm(raw);
    check(period >= 1 && period <= 65535);
    use(s.rpmDaRaw(raw), s.rpmPerModello(raw), s.valoreTemperaturaAcqua(raw, true),
        s.valoreTemperaturaAcqua(raw, false), s.valoreOlio(raw));
    // The cast makes -1 into 4294967295, so valoreBenzina is tried with very large values as well.
    check(finite(s.valoreBenzina(static_cast<unsigned>(raw))) && finite(s.pressioneDaRaw(raw)) &&
          finite(s.temperaturaDaRaw(raw)) && finite(s.tensioneBatteria(raw)) && finite(s.valoreGrezzo(raw)));
    // Steps of 43 sample the channels 0, 43, 86 and 129; valoreLineareCanale takes them shifted by
    // 8, as 8, 51, 94 and 137.
    for (unsigned n = 0; n <= 129; n += 43) {
      check(finite(s.valoreCanaleCan(n, raw)) && finite(s.valoreLineareCanale(static_cast<int>(n) + 8, raw)));
      const int linear = s.rawCanaleCan(n, raw);
      check(linear == raw || linear >= 0);
    }
  }
  // These take the whole packet or no raw value, so once per input is enough.
  for (unsigned i = 0; i <= 10; ++i) use(s.valoreDaPacchettoCan(i, packet));
  use(s.temperaturaMotore(packet));
  for (unsigned m = 0; m <= 4; ++m) {
    const QString frase = s.fraseSospV4(m);
    // Eight commas: one closes the tag and seven more each end a field, the last just before the
    // carriage return.
    check(frase.startsWith("$SOSP_V4,") && frase.endsWith(",\r") && frase.count(',') == 8);
    use(s.leggiApsPanigale(m), s.leggiAbsPanigale(m), s.leggiDtcPanigale(m), s.leggiDwcPanigale(m),
        s.leggiDscPanigale(m), s.leggiDqsPanigale(m), s.leggiDdaPanigale(m));
    // The bound of 2 holds for type 93; for other types the first half is true and
    // leggiEbcPanigale is not called.
    check(s.getTipoMoto() != 93 || s.leggiEbcPanigale(m) <= 2);
  }
  const QString zx10r = s.fraseZX10R21();
  // One comma closes the tag and thirteen separate the fields, which makes fourteen fields.
  check(zx10r.startsWith("$ZX10R21,") && zx10r.count(',') == 14);
  check(s.fraseF3Vin().startsWith("$F3VIN,"));
  for (unsigned t = 0; t <= 3; ++t) {
    use(s.leggiNumeroSensor(t));
    for (unsigned p = 0; p <= 10; ++p) use(s.leggiTabellaSensore(t, p) == s.leggiTabellaSensore(t, p));
  }
  for (int n = 0; n <= 7; ++n) use(s.leggiGears(n) == s.leggiGears(n));
}

// The conversions read the process's CAN channels: those of the same bytes
// when the input names any, else the defaults.
inline void canChannelsOf(const std::string& bytes) {
  // Copied on the first call, before this function replaces canSettings, so the caller must not
  // have changed them earlier.
  static const CanSettings defaults = canSettings;
  static bool fromInput = false;
  if (bytes.find("canale") != std::string::npos) {
    // Reads the memory file, not the bytes argument, which serves just for the search above.
    canSettings = CanSettings(classFile());
    fromInput = true;
  } else if (fromInput) {
    // Restores the defaults once after an input that named channels, so its channels don't leak
    // into the next input. Later inputs without channels skip the copy.
    canSettings = defaults;
    fromInput = false;
  }
}

}  // namespace settingsFuzz
