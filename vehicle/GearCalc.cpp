/*
 * Turns a recorded session into six stored gear values. Each usable line yields a time and an
 * engine-to-wheel ratio; the ratio joins every cluster within 3 % or starts a new one. Clusters
 * that lie close together are then merged, the six most counted are kept, ordered by mean and
 * written to the vehicle settings. The line readers answer -1 for a line that does not serve, and
 * the main loop skips it.
 */
#include "vehicle/GearCalc.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "vehicle/ConversionSettings.h"
#include "vehicle/GearBucket.h"
#include "vehicle/ValueConversions.h"

namespace {

// Time stamps are the 32-bit millisecond clock in hundredths: they wrap
// back to 0 after this many.
constexpr std::int64_t kGiroCentesimi = (std::int64_t{1} << 32) / 10 + 1;

// Splits off the first five fields of a line; answers how many it has, up to five.
int primiCampi(const std::string& riga, std::string_view (&campi)[5]) {
  // The fields are views into riga, so they must not outlive it; entries past the returned count
  // are left empty.
  const std::string_view testo(riga);
  std::size_t inizio = 0;
  for (int i = 0; i < 5; ++i) {
    const std::size_t fine = testo.find(',', inizio);
    campi[i] = testo.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio);
    // The last field runs to the end of the line, with whatever ends it, such as a carriage
    // return.
    if (fine == std::string_view::npos) return i + 1;
    inizio = fine + 1;
  }
  return 5;
}

// A line of the 100 Hz group with at least `campiMinimi` fields.
bool rigaCento(const std::string& riga, std::string_view (&campi)[5], int campiMinimi) {
  // The count is tested first, so that the fields compared after it are known to be there.
  return primiCampi(riga, campi) >= campiMinimi && campi[0] == "$VAL" && campi[1] == "100";
}

template <typename Numero>
bool leggiNumero(std::string_view testo, Numero& valore) {
  // The whole field must be the number: an empty field, a leading space or a trailing character
  // makes it fail, and "12.5" does not read as an integer.
  const char* fine = testo.data() + testo.size();
  const auto risultato = std::from_chars(testo.data(), fine, valore);
  return risultato.ec == std::errc() && risultato.ptr == fine;
}

// How far the time moved on since the last used line, across the wrap.
std::int64_t passo(std::int32_t t, std::int32_t ultimo) {
  std::int64_t d = std::int64_t{t} - ultimo;
  // A step back of more than half a turn is a wrap: from 429496725 to 5 gives -429496720, plus
  // 429496730, so 10. A smaller step back stays negative and its line is skipped.
  if (d < -kGiroCentesimi / 2) d += kGiroCentesimi;
  return d;
}

}  // namespace

std::int32_t GearCalc::valoreDaRiga(const std::string& riga) {
  std::string_view campi[5];
  if (!rigaCento(riga, campi, 3) || campi[2].empty()) return -1;
  double tempo = 0;
  // The negated comparison also refuses "nan", and the upper bound keeps the cast below within 32
  // bits.
  if (!leggiNumero(campi[2], tempo) || !(tempo >= 0) || tempo > 2147483647.0) return -1;
  return static_cast<std::int32_t>(tempo);
}

float GearCalc::rapportoDaRiga(const std::string& riga) {
  std::string_view campi[5];
  if (!rigaCento(riga, campi, 5)) return -1;
  std::int64_t motore = 0, ruota = 0;
  // Zero is refused for the wheel because it divides, and for the engine because a ratio of 0
  // names no gear.
  if (!leggiNumero(campi[3], motore) || !leggiNumero(campi[4], ruota) || motore == 0 || ruota == 0) return -1;
  return static_cast<float>(static_cast<double>(motore) * 10.0 / static_cast<double>(ruota));
}

std::int32_t GearCalc::valoreMarciaDucati(std::int32_t rapporto) const {
  const double pignone = impostazioni_.leggiVeloc1Pign();
  const double corona = impostazioni_.leggiVeloc1Coro();
  const double circonferenza = impostazioni_.leggiVeloc1Circ();
  // The quotient goes through a float before it is divided again, so its rounding is part of the
  // stored value.
  const float q = veicolo::valoreFinito(corona * 2666666.7373092105 / pignone / circonferenza);
  // A ratio that rounds or truncates to 0 takes the quotient undivided, which avoids a division by
  // zero.
  const std::int32_t marcia = rapporto == 0 ? veicolo::saturaInt(static_cast<double>(q))
                                            : veicolo::saturaInt(static_cast<double>(q) / rapporto);
  qDebug("marcia ducati=%d", marcia);
  return marcia;
}

int GearCalc::calcolaDaFile(const std::string& percorso) {
  qDebug("Inizio calcolo Marce su file:%s", percorso.c_str());
  std::ifstream in(percorso);
  if (!in.is_open()) {
    qDebug("impossibile aprire file dati");
    return kNonTrovate;
  }
  // An exception while reading or clustering ends as "not found" instead of reaching the caller.
  try {
    return calcola(in);
  } catch (const std::exception&) {
    return kNonTrovate;
  }
}

int GearCalc::calcola(std::istream& in) {
  qDebug("Inizio parsing");
  std::vector<GearBucket> gruppi;
  // With an engine pulse setting of 0 each ratio is doubled before it is clustered.
  const bool raddoppia = impostazioni_.leggiMotoreImpu() == 0;
  std::int32_t ultimo = 0;
  int accettati = 0;
  std::string riga;
  // A last line without its line feed ends with the stream and is not used.
  while (accettati <= kMassimoRapporti && std::getline(in, riga) && !in.eof()) {
    if (riga.empty() || riga[0] == '#') continue;
    const std::int32_t t = valoreDaRiga(riga);
    // At least 10 hundredths must pass between used lines, so a 100 Hz recording gives about one
    // ratio in ten lines.
    if (t < 0 || passo(t, ultimo) <= 9) continue;
    // The time advances even if the ratio then fails to read, so the next attempt also waits 10
    // hundredths.
    ultimo = t;
    float r = rapportoDaRiga(riga);
    // The -1 must be caught before the doubling, which would turn it into -2 and let it through as
    // a ratio.
    if (r == -1) continue;
    if (raddoppia) r *= 2;
    ++accettati;
    bool contato = false;
    // The search does not stop at the first match: a ratio within reach of two clusters moves and
    // counts in both.
    for (GearBucket& gruppo : gruppi) {
      if (gruppo.contiene(r)) {
        gruppo.aggiornaMedia(r);
        contato = true;
      }
    }
    if (!contato) gruppi.emplace_back(r, 1);
  }

  // Equal counts keep their order of discovery: the earlier-seen cluster wins.
  std::stable_sort(gruppi.begin(), gruppi.end(), GearBucket::confrontaConteggio);
  // Means drift as ratios arrive, so two clusters can end within 3 % of each other. The larger
  // comes first and keeps its mean: 100 counted 500 times absorbs 102 counted 90 times and becomes
  // 100 counted 590 times.
  std::vector<GearBucket> uniti;
  for (const GearBucket& gruppo : gruppi) {
    bool unito = false;
    for (GearBucket& voce : uniti) {
      if (voce.contiene(gruppo.getMedia())) {
        voce.aggiungiConteggio(gruppo.getConteggio());
        unito = true;
      }
    }
    if (!unito) uniti.push_back(gruppo);
  }
  // Merging changes the counts, so the order must be restored before the sixth place is read.
  std::stable_sort(uniti.begin(), uniti.end(), GearBucket::confrontaConteggio);

  if (uniti.size() < 6) return kNonTrovate;
  qDebug("trovati almeno 6 rapporti");
  qDebug("Tempo minimo per marcia attuale=%d", uniti[5].getConteggio());
  // In descending order the sixth count is the smallest of the six, so this one test covers them
  // all: 74 is refused, 75 passes.
  if (uniti[5].getConteggio() <= kMinimoConteggio) return kNonTrovate;
  qDebug("Tutti rapporti validi");
  std::vector<GearBucket> marce(uniti.begin(), uniti.begin() + 6);
  // From here the order is by ratio, so that index 0 is first gear.
  std::stable_sort(marce.begin(), marce.end(), GearBucket::confrontaMedia);
  const unsigned modello = impostazioni_.getTipoMoto();
  for (int n = 1; n <= 6; ++n) {
    const float media = marce[n - 1].getMedia();
    const float valore =
        modello == 17 || modello == 18
            ? static_cast<float>(valoreMarciaDucati(veicolo::saturaInt(static_cast<double>(media))))
            : media;
    impostazioni_.setGears(n, valore);
  }
  // The six gears are already set in memory when the write fails, hence the separate result.
  return impostazioni_.salva() ? kMemorizzate : kNonSalvate;
}
