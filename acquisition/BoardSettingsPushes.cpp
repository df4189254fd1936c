/*
 * Packs the stored settings into the bytes the board takes and into PAR- sentences built from the
 * same settings. A push reads its settings first, then hands transazione a lambda that calls one
 * write command of the bus layer; the link runs it under its lock with the bus open. The write
 * commands keep the low byte of a value, so an expression here may carry high bits that fall away
 * there. inviaTuttiSettaggi chains the pushes, first the common ones, then those chosen by the
 * model number.
 */
#include "acquisition/BoardSettingsPushes.h"

#include <QDebug>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "acquisition/BoardTransactions.h"
#include "acquisition/BusI2c.h"
#include "acquisition/ProfiloCan.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "vehicle/ConversionSettings.h"

namespace {

unsigned modello() { return conversionSettings.getTipoMoto(); }

bool uno(unsigned tipo, std::initializer_list<unsigned> modelli) {
  for (unsigned m : modelli)
    if (m == tipo) return true;
  return false;
}

// A tyre sensor identifier: its leading decimal digits, 0 when there are
// none, limited to the 24 bits the board takes.
int identificativo(const std::string& testo) {
  constexpr long long MASSIMO = 16777215;
  std::size_t i = 0;
  while (i < testo.size() && std::isspace(static_cast<unsigned char>(testo[i]))) ++i;
  // One plus sign is accepted but a minus is not, so "-5" has no leading digits and answers 0.
  if (i < testo.size() && testo[i] == '+') ++i;
  long long valore = 0;
  // The clamp runs at every digit, so the product stays below 167772160 however long the text is:
  // "99999999" ends as 16777215 instead of overflowing.
  for (; i < testo.size() && std::isdigit(static_cast<unsigned char>(testo[i])); ++i)
    valore = std::min(MASSIMO, valore * 10 + (testo[i] - '0'));
  return static_cast<int>(valore);
}

// A gear code from a float of the settings, which an import may fill with
// anything: held where the codes and the sums of two neighbours stay exact
// ints, so that the board still gets the low byte of the value.
int codiceMarcia(float valore) {
  constexpr int LIMITE = 1 << 20;
  // The negated comparison also catches NaN, for which every comparison is false; converting a NaN
  // or a huge float to int would be undefined.
  if (!(valore > -LIMITE)) return -LIMITE;
  if (valore > LIMITE) return LIMITE;
  return static_cast<int>(valore);
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int arrotonda(float valore) { return codiceMarcia(std::floor(valore + 0.5f)); }

// The R1 map values the push and its sentence share.
struct MappaR1 {
  unsigned m, v, s, p, extra;
  bool conExtra;
};
MappaR1 mappaR1() {
  const unsigned tipo = modello();
  MappaR1 r;
  r.m = conversionSettings.getR1Mappa();
  r.v = conversionSettings.getR1MappaN(r.m);
  // Bits 14 to 17 of the map word choose the suspension entry. The same number is sent beside the
  // low bits of that entry, so the two must come from one reading.
  r.s = (r.v >> 14) & 15;
  r.p = conversionSettings.getR1Sospensioni(r.s);
  r.conExtra = uno(tipo, {63, 73, 72, 81});
  // Three settings share one byte here, at weights 1, 2 and 4. The models in neither list get 254,
  // which the push sends but the sentence leaves out.
  if (uno(tipo, {72, 81}))
    r.extra = conversionSettings.getR1Blip(r.m) + 2 * conversionSettings.getR1Abs(r.m) +
              4 * conversionSettings.getR1Ebm(r.m);
  else if (uno(tipo, {63, 73}))
    r.extra = conversionSettings.getR1Blip(r.m);
  else
    r.extra = 254;
  return r;
}

// The values of one riding mode of the Panigale-type groups.
struct ModoPanigale {
  unsigned dtc, dqs, abs, aps, dwc, ebc, dsc, dda;
};
// The riding-mode index the ride-mode commands carry in their top two bits.
constexpr unsigned kUltimoModoPanigale = 3;
constexpr unsigned kUltimaSceltaPanigale = 4;
// The values of a riding mode, each within its levels: a settings file may
// hold anything, and a field past its bits would change its neighbours in
// the command's bytes.
ModoPanigale modoPanigale(unsigned m) {
  // The braces fill the structure by position, so this order must follow the order of its fields.
  return {std::min(conversionSettings.leggiDtcPanigale(m), 8u),
          std::min(conversionSettings.leggiDqsPanigale(m), 2u),
          std::min(conversionSettings.leggiAbsPanigale(m), 3u),
          std::min(conversionSettings.leggiApsPanigale(m), 3u),
          std::min(conversionSettings.leggiDwcPanigale(m), 8u),
          std::min(conversionSettings.leggiEbcPanigale(m), 3u),
          std::min(conversionSettings.leggiDscPanigale(m), 2u),
          std::min(conversionSettings.leggiDdaPanigale(m), 1u)};
}

struct MappaCbr {
  unsigned m, v, l, p;
};
MappaCbr mappaCbr() {
  MappaCbr c;
  c.m = conversionSettings.getCbrMappa();
  c.v = conversionSettings.getCbrMappaN(c.m);
  c.l = conversionSettings.getCbrLivelli();
  // Bits 9 to 11 of the map word choose the suspension entry, so p has to be read after v.
  c.p = conversionSettings.getCbrSospensioni((c.v >> 9) & 7);
  return c;
}

// Values 1..14 of the CBR sentence, the first four from the 2020 map.
void valoriCbr2020(unsigned (&v)[14]) {
  // The map word holds, from bit 0, fields of 3, 4, 2 and 2 bits for the first four values, then
  // three bits that choose the suspension entry.
  const unsigned e = conversionSettings.getCbrMappa20N(conversionSettings.getCbrMappa20());
  const unsigned x = conversionSettings.getCbr20Fix();
  const unsigned k = (e >> 11) & 7;
  const unsigned g = conversionSettings.getCbrSospensioni20(k);
  v[0] = e & 7;
  v[1] = (e >> 3) & 15;
  v[2] = (e >> 7) & 3;
  v[3] = (e >> 9) & 3;
  v[4] = x & 3;
  v[5] = (x >> 2) & 7;
  v[6] = (x >> 5) & 15;
  v[7] = conversionSettings.getCbr20Qs();
  // The entry number decides how g is laid out: below 3 it is cut into five-bit fields, from 3 up
  // the first three values are fixed and the rest is packed differently.
  if (k < 3) {
    v[8] = (g >> 25) & 7;
    v[9] = ((g >> 10) & 31) + 16 * ((g >> 15) & 31);
    v[10] = (g & 31) + 16 * ((g >> 20) & 31);
    v[11] = ((g >> 5) & 31) * 16;
    v[12] = 0;
    v[13] = 0;
  } else {
    v[8] = 3;
    v[9] = 85;
    v[10] = 85;
    // Only the upper four bits of the five-bit field fit here; its lowest bit travels as 128 in
    // the next value. A field of 21 gives 90 here and adds 128 there.
    v[11] = ((g & 31) >> 1) + 80;
    v[12] = ((g >> 13) & 3) + 4 * ((g >> 5) & 31) + 128 * (g & 1);
    v[13] = ((g >> 15) & 31) + 32 * ((g >> 10) & 7);
  }
}

QString fraseCbr(const unsigned (&v)[14]) {
  QString frase = QStringLiteral("PAR-CBR");
  for (unsigned valore : v) frase += QString::asprintf(",%u", valore);
  // No comma stands before the carriage return, unlike in the RSV4 and R1 sentences.
  return frase + QLatin1Char('\r');
}

}  // namespace

// Binds the reference and calls nothing on it, so the link that owns this object can pass itself
// while still being constructed.
BoardSettingsPushes::BoardSettingsPushes(BoardTransactions& link) : link_(link) {}

// The answer comes from the command's own result, not from runTransaction, whose answer tells only
// whether the bus opened. If the command never runs, scritto stays false. The lambda refers to
// locals, so it must run before runTransaction returns.
bool BoardSettingsPushes::transazione(const std::function<int()>& comando) {
  bool scritto = false;
  link_.runTransaction(
      [&] {
        const int esito = comando();
        scritto = esito != -1;
        return esito;
      },
      true);
  return scritto;
}

void BoardSettingsPushes::setCanSettings() {
  const unsigned tipo = modello();
  qDebug("DEBUG: tipo di moto setCanSettings=%d", static_cast<int>(tipo));
  const int profilo = profiloCan(tipo, conversionSettings.getGmt94() != 0);
  transazione([profilo] { return scriviProfiloCan(profilo); });
}

void BoardSettingsPushes::inviaOpzione() {
  unsigned attesa = opzioniSettings.getStandByTime();
  // A time above 10 is sent as 0, the same value azzeraOpzione sends.
  if (attesa > 10) attesa = 0;
  transazione([attesa] { return scriviComando80(static_cast<int>(attesa)); });
}

void BoardSettingsPushes::azzeraOpzione() {
  transazione([] { return scriviComando80(0); });
}

// Builds one code per gear in g[1] to g[6], then puts them in the order scriviRapportiCambio needs
// to work out the limits between neighbours. Index 0 is unused in both arrays.
void BoardSettingsPushes::inviaRapportiCambio() {
  const unsigned tipo = modello();
  int g[7] = {};
  if (tipo == 70) {
    // From the final drive: crown over pinion.
    const unsigned pignone = conversionSettings.leggiVeloc1Pign();
    // Without this the ratio would divide by zero. Nothing is sent and no resend is booked, since
    // no transaction starts.
    if (pignone == 0) {
      qWarning("I2C: rapporti cambio non inviati: pignone 0");
      return;
    }
    const float r = static_cast<float>(conversionSettings.leggiVeloc1Coro()) / static_cast<float>(pignone);
    const float k[7] = {0, 0, 3.492647f, 4.098039f, 4.843137f, 5.867647f, 7.184874f};
    // The code is cut, not rounded: with 30 crown teeth over 15 the ratio is 2, and gear 2 gives
    // about 42.59, sent on as 42.
    for (int n = 2; n <= 6; ++n) g[n] = codiceMarcia(r * k[n] / 1.00096e-5f * std::ldexp(1.0f, -14));
    g[1] = 0;
  } else {
    for (int n = 6; n >= 1; --n) g[n] = arrotonda(conversionSettings.leggiGears(n));
    if (g[6] == 254) g[6] = 253;
    if (g[1] == 254) g[1] = 253;
    // When gears 2 to 5 all hold 253, gears 2 to 6 become 252 while gear 1 keeps its own code; six
    // codes of 253 would otherwise equal what azzeraRapportiCambio sends.
    if (g[5] == 253 && g[4] == 253 && g[3] == 253 && g[2] == 253)
      for (int n = 2; n <= 6; ++n) g[n] = 252;
  }
  int c[7];
  // Models 17 and 18 pass the gears from first to sixth, the others from sixth to first. The
  // direction matters because scriviRapportiCambio halves the first code and doubles the last.
  for (int n = 1; n <= 6; ++n) c[n] = (tipo == 17 || tipo == 18) ? g[n] : g[7 - n];
  transazione([c] { return scriviRapportiCambio(c[1], c[2], c[3], c[4], c[5], c[6]); });
}

void BoardSettingsPushes::azzeraRapportiCambio() {
  // Goes to the link directly to pass false: a bus that does not open books no resend here, while
  // a failed command still does.
  link_.runTransaction([] { return scriviRapportiCambio(253, 253, 253, 253, 253, 253); }, false);
}

bool BoardSettingsPushes::inviaImpulsi() {
  const int motore = static_cast<int>(conversionSettings.leggiMotoreImpu());
  const int ruota1 = static_cast<int>(conversionSettings.leggiVeloc1Impu());
  const int ruota2 = static_cast<int>(conversionSettings.leggiVeloc2Impu());
  // The link gets the setting as it stands, 0 included, because 0 has a meaning there; the board
  // gets 1 in its place. The link is told even if the write then fails.
  link_.setEnginePulsesPerTurn(motore);
  return transazione([=] { return scriviComando82(motore == 0 ? 1 : motore, ruota1, ruota2, 1, 1); });
}

bool BoardSettingsPushes::inviaAllarmiUnita() {
  // Power levels 0 to 2 travel as 1 to 3, and anything higher counts as 2.
  const int led = static_cast<int>(std::min(alarmSettings.getLedPower(), 2u)) + 1;
  unsigned contrasto = opzioniSettings.getContrast();
  // Values up to 11 pass unchanged; 12 and above become 10.
  if (contrasto >= 12) contrasto = 10;
  return transazione([=] { return scriviComando84(led, static_cast<int>(contrasto), 1); });
}

void BoardSettingsPushes::setLambdaInterna(int on) {
  // This shares its command with inviaAllarmiUnita, whose first two bytes stay within 1 to 3 and 0
  // to 11, so 254 and 255 cannot be mistaken for them.
  const int v = on != 0 ? 255 : 254;
  transazione([v] { return scriviComando84(v, v, 1); });
}

void BoardSettingsPushes::inviaParametriAcquisizione() {
  const int id1 = identificativo(acquisitionSettings.getId1Code());
  const int id2 = identificativo(acquisitionSettings.getId2Code());
  transazione([=] { return scriviComando8E(id1, id2); });
}

bool BoardSettingsPushes::avviaTestLuminosita() {
  return transazione([] { return scriviComando81(); });
}

void BoardSettingsPushes::inviaParametriDefault() {
  transazione([] { return scriviComando88(10, 10, 10); });
}

void BoardSettingsPushes::inviaLivelloDtc() {
  const int dtc = conversionSettings.getLivelloDtc();
  transazione([dtc] { return scriviComando88(0, 0, dtc); });
}

void BoardSettingsPushes::inviaUserMap() {
  // Four settings share the byte, two bits apart: abs 1, dtc 2, ddc 1 and engine 1 give 1 + 8 + 16
  // + 64 = 89.
  const int m =
      static_cast<int>(conversionSettings.leggiUserAbs() + 4 * conversionSettings.leggiUserDtc() +
                       16 * conversionSettings.leggiUserDdc() + 64 * conversionSettings.leggiUserEngine());
  transazione([m] { return scriviComando88(m, 255, 0); });
}

void BoardSettingsPushes::inviaParametri1198F3() {
  const unsigned tipo = modello();
  const int dtc = conversionSettings.getLivelloDtc();
  int a, b, c;
  if (tipo == 17 || tipo == 18) {
    a = conversionSettings.isDdaAttiva() ? 4 : 0;
    b = conversionSettings.isDqsAttiva() ? 4 : 0;
    // The level is shifted by 7 and placed from bit 3 up: level 1 gives 64.
    c = (dtc + 7) * 8;
  } else if (tipo == 29) {
    a = 0;
    b = static_cast<int>(conversionSettings.getDqsAttiva());
    // Here the level sits in the upper half of the byte: level 3 with a dda value of 1 gives 49.
    c = static_cast<int>(conversionSettings.getDdaAttiva()) + 16 * dtc;
  } else {
    // Any other model sends nothing and books no resend.
    return;
  }
  transazione([=] { return scriviComando88(a, b, c); });
}

void BoardSettingsPushes::inviaMappeR1() {
  const MappaR1 r = mappaR1();
  transazione([r] {
    // The map number takes the two lowest bits: map 2 with low map bits 5 gives 22. The next byte
    // holds bits 6 to 13 of the map word; the bits above fall away in the write and travel as r.s
    // in the third.
    return scriviComando83(static_cast<int>(r.m + 4 * (r.v & 63)), static_cast<int>(r.v >> 6),
                           static_cast<int>(r.s + 16 * (r.p & 15)), static_cast<int>(r.p >> 4),
                           static_cast<int>(r.p >> 12), static_cast<int>(r.extra), 254);
  });
}

void BoardSettingsPushes::inviaMappeCbr() {
  const MappaCbr c = mappaCbr();
  transazione([c] {
    // The map number takes three bits here, so map 2 with low map bits 5 gives 42. The suspension
    // entry follows in two whole bytes and a last one of four bits.
    return scriviComando83(static_cast<int>(c.m + 8 * (c.v & 31)), static_cast<int>(c.v >> 5),
                           static_cast<int>(c.l), static_cast<int>(c.p), static_cast<int>(c.p >> 8),
                           static_cast<int>((c.p >> 16) & 15), 254);
  });
}

// The limiter starts at bit 2, above the two flags, and loses what passes the byte: abs on, pit
// off and limiter 100 give 401, sent as 145.
void BoardSettingsPushes::inviaParametriAprilia() {
  // Unsigned: the limiter is any number a settings file holds; the board takes the low byte.
  const unsigned a = (conversionSettings.leggiApriliaAbs() ? 1u : 0u) +
                     2u * (conversionSettings.isApriliaPit() ? 1u : 0u) +
                     4u * conversionSettings.getApriliaLimiter();
  transazione([a] { return scriviComando89(static_cast<int>(a & 0xFF)); });
}

void BoardSettingsPushes::inviaParametriKawasaki() {
  const int tc = conversionSettings.getKawaTc();
  // A tc of 0 travels as 16, not as an empty field: power 1 gives 17 with tc 0 and 9 with tc 2.
  const int k = conversionSettings.getKawaPower() + (tc != 0 ? 4 * tc : 16);
  transazione([k] { return scriviComando89(k); });
}

namespace {

// The raw count (0..1023) at which an analog input reads zero; none when its
// range is empty or not a number, which would send the board garbage.
std::optional<int> rawDelloZero(const DatiCanaleAnalogico& ingresso) {
  const double ampiezza = static_cast<double>(ingresso.massimo) - ingresso.minimo;
  // A zero range makes this infinite or NaN, which the next test turns away before any conversion
  // to int. A range from -50 to 150 gives 255.75, so 255.
  const double z = (0.0 - ingresso.minimo) / ampiezza * 1023.0;
  if (ampiezza == 0.0 || !std::isfinite(z)) return std::nullopt;
  // A zero outside the range goes to the nearer end: a range from 10 to 110 gives -102.3, held at
  // 0. Clamping before the cast keeps the conversion defined.
  return static_cast<int>(std::clamp(std::trunc(z), 0.0, 1023.0));
}

}  // namespace

bool BoardSettingsPushes::inviaZeroAnalogici() {
  const std::optional<int> z2 = rawDelloZero(conversionSettings.canaleAnalogico(2));
  const std::optional<int> z3 = rawDelloZero(conversionSettings.canaleAnalogico(3));
  // The middle byte carries bits of both counts, so one unusable range stops the whole command.
  if (!z2 || !z3) {
    qWarning("I2C: zero degli ingressi 2 e 3 non inviato: scala vuota");
    return false;
  }
  // Two ten-bit counts fit in three bytes: the outer ones take the upper six bits of each, the
  // middle one both low halves. Counts 300 and 511 give 18, 252 and 31.
  const int a = *z2 >> 4, b = (*z2 & 15) + 16 * (*z3 & 15), c = *z3 >> 4;
  return transazione([=] { return scriviComando8A(a, b, c); });
}

void BoardSettingsPushes::inviaCalibrazione(int v) {
  transazione([v] { return scriviComando8A(0, 0, v); });
}

void BoardSettingsPushes::inviaSospensioni(int v) {
  int f, r;
  // Each byte pairs one end's compression with the other end's rebound in the upper half. When the
  // setting is off, leggiFront supplies the front value of both bytes, while the rear ones are
  // read as before.
  if (conversionSettings.getSospensioniAttive()) {
    f = static_cast<int>(conversionSettings.leggiComFront() + 16 * conversionSettings.leggiRebRear());
    r = static_cast<int>(conversionSettings.leggiComRear() + 16 * conversionSettings.leggiRebFront());
  } else {
    f = static_cast<int>(conversionSettings.leggiFront() + 16 * conversionSettings.leggiRebRear());
    r = static_cast<int>(conversionSettings.leggiComRear() + 16 * conversionSettings.leggiFront());
  }
  transazione([=] { return scriviComando8A(f, r, v); });
}

void BoardSettingsPushes::richiediCalibrazioneDucati() {
  calibrazioneDucati_.store(true);
  qDebug("calibro ducati");
}

void BoardSettingsPushes::inviaRideModePanigale(int i) {
  // The cast turns a negative index into a huge one, so -1 ends as mode 3 like any index too high.
  const unsigned m = std::min(static_cast<unsigned>(i), kUltimoModoPanigale);
  const ModoPanigale v = modoPanigale(m);
  inviaRideMode([=](bool calibrazione) {
    // Bit 2 is free for the request because ebc stays within bits 0 and 1 and dsc starts at bit 3.
    // With ebc 3, dsc 2 and dqs on, the byte is 147, or 151 with the request.
    const unsigned b2 = v.ebc + 8 * v.dsc + (v.dqs != 0 ? 128 : 0) + (calibrazione ? 4 : 0);
    return scriviComando8A(static_cast<int>(v.dtc + 16 * v.dqs + 64 * m),
                           static_cast<int>(v.abs + 4 * v.dwc + 64 * v.aps), static_cast<int>(b2));
  });
}

void BoardSettingsPushes::inviaRideModeV4(int i) {
  const unsigned m = std::min(static_cast<unsigned>(i), kUltimoModoPanigale);
  const ModoPanigale v = modoPanigale(m);
  const bool completo = uno(modello(), {51, 52, 82});
  const unsigned scelta = std::min(conversionSettings.leggiSceltaPanigale(), kUltimaSceltaPanigale);
  inviaRideMode([=](bool calibrazione) {
    // These are the fields all the models of this push share; the bits left at zero between them
    // are the places the next block fills.
    unsigned b0 = v.dtc + 64 * m, b1 = v.abs + 64 * v.aps, b2 = v.ebc + 64 * v.dda + (v.dqs != 0 ? 128 : 0);
    // dqs goes to bits 4 and 5, dwc to bits 2 to 5 and scelta to bits 3 to 5. The limits applied
    // above keep the sums from carrying into a neighbour.
    if (completo) {
      b0 += 16 * v.dqs;
      b1 += 4 * v.dwc;
      b2 += 8 * scelta + (calibrazione ? 4 : 0);
    }
    return scriviComando8A(static_cast<int>(b0), static_cast<int>(b1), static_cast<int>(b2));
  });
}

void BoardSettingsPushes::inviaRideMode(const std::function<int(bool calibrazione)>& comando) {
  // The request is taken in the transaction, only once the bus has opened.
  transazione([&] { return comando(calibrazioneDucati_.exchange(false)); });
}

void BoardSettingsPushes::inviaTuttiSettaggi() {
  qDebug("I2C: Invio settaggi in corso");
  // This must come before the first push: done later, it would wipe out the resend that a failed
  // push had just booked.
  link_.clearResendPending();
  setCanSettings();
  inviaOpzione();
  inviaRapportiCambio();
  inviaImpulsi();
  inviaAllarmiUnita();
  setLambdaInterna(conversionSettings.leggiLambdaInterna() ? 1 : 0);
  nessunaOperazione();
  inviaParametriAcquisizione();

  // From here the model number picks the pushes; a model in none of the lists gets only the common
  // ones above.
  const unsigned tipo = modello();
  if (uno(tipo, {17, 18, 29})) inviaParametri1198F3();
  if (uno(tipo, {44, 45, 63, 73, 72, 81})) inviaMappeR1();
  if (uno(tipo, {14, 69, 22})) inviaParametriKawasaki();
  if (uno(tipo, {64, 75})) inviaParametriAprilia();
  if (tipo == 19) inviaSospensioni(0);
  if (uno(tipo, {43, 108})) inviaUserMap();
  if (uno(tipo, {37, 46})) {
    inviaLivelloDtc();
    inviaZeroAnalogici();
  }
  if (tipo == 66) inviaMappeCbr();
  const int modo = static_cast<int>(conversionSettings.leggiMappaPanigale());
  if (uno(tipo, {38, 39, 51, 52, 82})) inviaRideModeV4(modo);
  if (uno(tipo, {61, 85, 92, 93, 98, 97, 105, 104, 87, 88})) inviaRideModePanigale(modo);

  link_.riprendi();
  // Tells that a complete send has run to its end, not that the board took every command: the
  // answers of the pushes are not looked at here.
  settaggiInviati_.store(true);
}

QString BoardSettingsPushes::fraseParRsv4() const {
  const unsigned ride = conversionSettings.getApriliaCurrentRide();
  const unsigned a = conversionSettings.getAprcAprilia(ride);
  // The limiter goes out whole here, whereas the push keeps only what fits its byte. Bits 14 to 16
  // of a choose the last value.
  return QString::asprintf(
      "PAR-RSV4,%u,%u,%u,%u,%u,%u,%u,\r", ride, conversionSettings.isApriliaPit() ? 1u : 0u,
      conversionSettings.getApriliaLimiter(), conversionSettings.leggiApriliaAbs() ? 1u : 0u,
      conversionSettings.isApriliaAqs() ? 1u : 0u, a, conversionSettings.getAscAprilia((a >> 14) & 7));
}

QString BoardSettingsPushes::fraseParR1() const {
  const MappaR1 r = mappaR1();
  // Text is not cut to a byte as the write commands do, so the masks stand here to give the same
  // numbers as inviaMappeR1.
  const unsigned v[5] = {r.m + 4 * (r.v & 63), (r.v >> 6) & 255, r.s + 16 * (r.p & 15), (r.p >> 4) & 255,
                         (r.p >> 12) & 255};
  if (r.conExtra)
    return QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,%u,\r", v[0], v[1], v[2], v[3], v[4], r.extra);
  return QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,\r", v[0], v[1], v[2], v[3], v[4]);
}

QString BoardSettingsPushes::fraseParR1DaCbr() const {
  // Puts the bytes of inviaMappeCbr, without its closing 254, under the R1 heading.
  const MappaCbr c = mappaCbr();
  return QString::asprintf("PAR-R1,%u,%u,%u,%u,%u,%u,\r", c.m + 8 * (c.v & 31), (c.v >> 5) & 255, c.l,
                           c.p & 255, (c.p >> 8) & 255, (c.p >> 16) & 15);
}

QString BoardSettingsPushes::fraseParCbr2020() const {
  unsigned v[14];
  valoriCbr2020(v);
  return fraseCbr(v);
}

QString BoardSettingsPushes::fraseParCbr(unsigned a, unsigned b, unsigned c, unsigned d) const {
  unsigned v[14];
  valoriCbr2020(v);
  // The caller's four values replace those of the stored map; the other ten still come from the
  // settings.
  v[0] = a;
  v[1] = b;
  v[2] = c;
  v[3] = d;
  return fraseCbr(v);
}

QString BoardSettingsPushes::fraseParBww() const {
  QString frase = QStringLiteral("PAR-BWW");
  const bool mappaPro = conversionSettings.getBmwMappaPro() != 0;
  for (unsigned i = 0; i < 3; ++i) {
    const unsigned b = conversionSettings.getBmwPro(i);
    // Three bits above a base of 241 give 241 to 248; a field of 2 gives 243.
    const unsigned c = ((b >> 6) & 7) + 241;
    // With the pro map, two pairs of three-bit fields follow: 3 and 4 give 48 + 4 + 17 = 69 in the
    // first, 1 and 2 give 16 + 2 + 1 = 19 in the second. Otherwise 255 fills both places, so the
    // count of values stays the same.
    if (mappaPro)
      frase += QString::asprintf(",%u,%u,%u", c, 16 * ((b >> 15) & 7) + ((b >> 18) & 7) + 17,
                                 16 * ((b >> 9) & 7) + ((b >> 12) & 7) + 1);
    else
      frase += QString::asprintf(",%u,255,255", c);
  }
  return frase + QString::asprintf(",%u\r", conversionSettings.getBmwPro(2) & 63);
}
