/*
 * Keeps the current mode, the mode being chosen, the launch state and the work-mode level, and
 * redraws the box from them. The setters limit and store a value, then pick the drawing for the
 * model. A chosen mode of 0 means no choice is in progress and leads to mostraCorrente; anything
 * higher leads to mostraScelta. The two views share labels, so each hides what belongs to the
 * other.
 */
#include "display/ecu/BoxBmw.h"

#include <QLabel>
#include <algorithm>

#include "vehicle/ConversionSettings.h"

namespace {

// The 2019-and-later models.
constexpr InsiemeModelli kNuovi = {76, 106, 107};
// The models that show the work-mode level beside the mode.
constexpr InsiemeModelli kConLivello = {19, 20, 43, 108};
constexpr InsiemeModelli kRainPrima = {43, 108};
constexpr unsigned kMk7 = 49;

// Text of mode m (1..4) in a table of four, or none.
QString diQuattro(const std::array<const char*, 4>& testi, int m) {
  // Out of range gives a null string, which mostraScelta takes as leaving the current-mode label
  // alone.
  return m >= 1 && m <= 4 ? QString(testi[m - 1]) : QString();
}

}  // namespace

BoxBmw::BoxBmw(const Ambiente& ambiente)
    : EcuBox(ambiente, {15, 16, 19, 20, 43, 108, 76, 106, 107, kMk7}),
      ecu08_(etichetta("labelEcu08")),
      ecu09_(etichetta("labelEcu09")),
      livelloLabel_(etichetta("labelLivello")),
      modo_{etichetta("labelModo1"), etichetta("labelModo2"), etichetta("labelModo3"),
            etichetta("labelModo4")} {}

void BoxBmw::dopoLayout(unsigned modello) {
  if (modello == kMk7) {
    livello_ = -1;
    return;
  }
  ridisegna();
}

void BoxBmw::ridisegna() {
  if (kNuovi.contiene(modello()))
    aggiornaBoxBmw2019();
  else
    aggiornaBoxBmw();
}

void BoxBmw::setMappaAttuale(int mappa) {
  // Newer models use mode codes up to 10, so only the lower bound is set and unknown codes are
  // sorted out while drawing. Older models index tables of four.
  mappaAttuale_ = kNuovi.contiene(modello()) ? std::max(mappa, 1) : std::clamp(mappa, 1, 4);
  ridisegna();
}

void BoxBmw::setMappaSelezionata(int mappa) {
  // Unlike the current mode, 0 is allowed here because it ends the choice.
  mappaSelezionata_ = kNuovi.contiene(modello()) ? std::max(mappa, 0) : std::clamp(mappa, 0, 4);
  ridisegna();
}

void BoxBmw::setLanchBmw(int livello) {
  if (livello == statoLanch_) return;
  // 4 stands for no launch state, so anything above it also brings the mode display back.
  statoLanch_ = std::clamp(livello, 0, 4);
  ridisegna();
}

void BoxBmw::setLivelloBmw(int livello) {
  livello = std::clamp(livello, -7, 7);
  const bool cambiato = livello != livello_;
  livello_ = livello;
  if (!cambiato) return;
  // Models 15 and 16 match none of the branches: the level is stored but not drawn, since their
  // mode names have no place for it.
  const unsigned tipo = modello();
  if (tipo == kMk7)
    scrivi(ecu09_, QString::asprintf("W-M %d", livello));
  else if (kConLivello.contiene(tipo))
    aggiornaBoxBmw();
  else if (kNuovi.contiene(tipo))
    aggiornaBoxBmw2019();
}

void BoxBmw::mostraCorrente(QString testo) {
  for (QLabel* l : modo_) l->hide();
  ecu08_->hide();
  if (statoLanch_ != 4) {
    scrivi(livelloLabel_, statoLanch_ == 0 ? QString("L! 0") : QString::asprintf("L %d", statoLanch_));
    livelloLabel_->show();
    ecu09_->hide();
    return;
  }
  // Works on the by-value copy. "Race %d" at level -3 becomes "Race -3", and a name without the
  // mark passes unchanged.
  testo.replace("%d", QString::number(livello_));
  scrivi(ecu09_, testo);
  ecu09_->show();
  livelloLabel_->hide();
}

void BoxBmw::mostraScelta(const QString& corrente, const std::array<const char*, 4>& lista, int marcata,
                          const QString& testoMarcato) {
  if (!corrente.isNull()) scrivi(ecu08_, corrente);
  ecu08_->show();
  for (int i = 0; i < 4; ++i) scrivi(modo_[i], lista[i]);
  // Written after the whole list, so the mark of an earlier choice is already gone.
  if (marcata >= 0) scrivi(modo_[marcata], testoMarcato);
  for (QLabel* l : modo_) l->show();
  ecu09_->hide();
  livelloLabel_->hide();
}

void BoxBmw::aggiornaBoxBmw() {
  const unsigned tipo = modello();
  // Forces the no-launch state, so these two models show the mode and never a launch level.
  if (tipo == 15 || tipo == 16) statoLanch_ = 4;
  const bool rainPrima = kRainPrima.contiene(tipo);
  if (mappaSelezionata_ < 1) {
    if (tipo == 19 || tipo == 20)
      mostraCorrente(diQuattro({"Slick %d", "Race %d", "Sprt%d", "Rain %d"}, mappaAttuale_));
    else if (rainPrima)
      mostraCorrente(diQuattro({"Rain %d", "Sprt%d", "Race %d", "Slick %d"}, mappaAttuale_));
    else
      mostraCorrente(diQuattro({"Slick", "Race ", "Sport", "Rain "}, mappaAttuale_));
    return;
  }
  const QString corrente = rainPrima ? diQuattro({"Rain ", "Sport ", "Race ", "Slick "}, mappaAttuale_)
                                     : diQuattro({"Slick ", "Race ", "Sport ", "Rain "}, mappaAttuale_);
  const int m = mappaSelezionata_;
  // The list on screen runs Rain, Sport, Race, Slick. Models 43 and 108 number the modes in that
  // order, the others from Slick down, so mode 1 marks row 0 on the former and row 3 on the
  // latter.
  const int marcata = m >= 1 && m <= 4 ? (rainPrima ? m - 1 : 4 - m) : -1;
  const QString testoMarcato = rainPrima ? diQuattro({">Rain", ">Sport", ">Race", ">Slick"}, m)
                                         : diQuattro({">Slick", ">Race", ">Sport", ">Rain"}, m);
  mostraScelta(corrente, {"Rain ", "Sport ", "Race ", "Slick "}, marcata, testoMarcato);
}

void BoxBmw::aggiornaBoxBmw2019() {
  const bool pro = conversionSettings.getBmwMappaPro() != 0;
  // The four modes of each set, from the first mode code up: off 1, 2, 3
  // and 7; on 7 to 10.
  const int codici[2][4] = {{1, 2, 3, 7}, {7, 8, 9, 10}};
  // Gives the index of a code within the active set, or -1. Code 7 is in both sets, last in one
  // and first in the other, and reads Race either way.
  auto posizione = [&](int codice) {
    for (int i = 0; i < 4; ++i)
      if (codici[pro][i] == codice) return i;
    return -1;
  };
  if (mappaSelezionata_ < 1) {
    static const std::array<const char*, 4> kModi[2] = {{"Rain", "Road", "Dyna.", "Race"},
                                                        {"Race", "Pro1 %d", "Brask %d", "Pro3 %d"}};
    const int i = posizione(mappaAttuale_);
    mostraCorrente(i >= 0 ? QString(kModi[pro][i]) : QString(""));
    return;
  }
  static const std::array<const char*, 4> kCorrenti[2] = {{"Rain ", "Road", "Dyna. ", "Race "},
                                                          {"Race ", "Pro1 ", "Brask ", "Pro3 "}};
  // These lists are in reverse order of the codes, hence 3 minus the position for the marked row.
  // With Pro off, code 2 is position 1 and marks row 2, Road.
  static const std::array<const char*, 4> kListe[2] = {{"Race ", "Dyna. ", "Road ", "Rain "},
                                                       {"Pro3 ", "Brask ", "Pro1 ", "Race "}};
  static const std::array<const char*, 4> kMarcati[2] = {{">Rain", ">Road", ">Dyna.", ">Race"},
                                                         {">Race", ">Pro1", ">Brask", ">Pro3"}};
  const int corrente = posizione(mappaAttuale_);
  const int scelta = posizione(mappaSelezionata_);
  // The list runs top to bottom from the last mode to the first.
  mostraScelta(corrente >= 0 ? QString(kCorrenti[pro][corrente]) : QString(), kListe[pro],
               scelta >= 0 ? 3 - scelta : -1, scelta >= 0 ? QString(kMarcati[pro][scelta]) : QString());
}
