#include "vehicle/KdsFile.h"

#include <QDebug>
#include <QFile>
#include <stdexcept>

#include "core/StringConversions.h"
#include "vehicle/InsiemeModelli.h"
#include "vehicle/TableFileLimit.h"

namespace KdsFile {

namespace {

struct Famiglia {
  int numero;
  InsiemeModelli modelli;
};

const Famiglia kFamiglie[] = {
    {0, {47, 68}}, {1, {42, 43, 108}}, {2, {44, 45, 63, 73}},
    {3, {72, 81}}, {4, {84}},          {5, {61, 85, 87, 88, 93, 97, 98, 104, 105}},
};
constexpr int kUltimaFamiglia = 5;
constexpr int kValori = 5;
constexpr int kValoreMancante = 1;

// The fields of a line split at its commas; the last one has no comma after
// it and is never used.
std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> risultato;
  std::size_t inizio = 0;
  for (;;) {
    const std::size_t virgola = riga.find(',', inizio);
    if (virgola == std::string::npos) {
      risultato.push_back(riga.substr(inizio));
      return risultato;
    }
    risultato.push_back(riga.substr(inizio, virgola - inizio));
    inizio = virgola + 1;
  }
}

// Field n (1 = the tag) when a comma follows it.
const std::string* campo(const std::vector<std::string>& c, std::size_t n) {
  return n < c.size() ? &c[n - 1] : nullptr;
}

bool iniziaCon(const std::string& riga, const char* tag) { return riga.rfind(tag, 0) == 0; }

// A section line: the start must be there and be a number; a value field
// that is missing or empty keeps 1, one that is there must be a number.
std::optional<SettaggioKDS> sezione(const std::string& riga) {
  const std::vector<std::string> c = campi(riga);
  try {
    const std::string* inizio = campo(c, 2);
    if (inizio == nullptr || inizio->empty()) return std::nullopt;
    int valori[kValori] = {kValoreMancante, kValoreMancante, kValoreMancante, kValoreMancante,
                           kValoreMancante};
    for (int i = 0; i < kValori; ++i) {
      const std::string* v = campo(c, std::size_t(4 + i));
      if (v == nullptr) break;
      if (!v->empty()) valori[i] = stringToInt(*v);
    }
    return SettaggioKDS(stringToInt(*inizio), valori[0], valori[1], valori[2], valori[3], valori[4]);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// The family number of a family line.
std::optional<int> numeroFamiglia(const std::string& riga) {
  const std::vector<std::string> c = campi(riga);
  const std::string* t = campo(c, 2);
  if (t == nullptr || t->empty()) return std::nullopt;
  try {
    return stringToInt(*t);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// Whether a file of family t is for the motorcycle: the numbers past the
// table name no motorcycle and fit every one.
bool famigliaAdatta(int t, unsigned tipoMoto) {
  if (t < 0 || t > kUltimaFamiglia) return true;
  return kFamiglie[t].modelli.contiene(tipoMoto);
}

Lettura rifiuto(Esito esito, const char* messaggio) {
  qDebug("%s", messaggio);
  Lettura l;
  l.esito = esito;
  return l;
}

}  // namespace

int famiglia(unsigned tipoMoto) {
  for (const Famiglia& f : kFamiglie)
    if (f.modelli.contiene(tipoMoto)) return f.numero;
  return -1;
}

Lettura leggi(const std::string& testo, unsigned tipoMoto) {
  Lettura l;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = testo.substr(inizio, fine - inizio);
    inizio = fine + 1;
    if (iniziaCon(riga, "KDS_S")) {
      const std::optional<SettaggioKDS> s = sezione(riga);
      if (!s) return rifiuto(Esito::kSezioneErrata, "Errore creazione settaggio KDS");
      if (!l.tabella.empty() && s->getInizio() < l.tabella.back().getInizio())
        return rifiuto(Esito::kNonInOrdine, "ERROR: File KDS con le sezioni non in ordine di inizio");
      l.tabella.push_back(*s);
    } else if (iniziaCon(riga, "KDS_T")) {
      const std::optional<int> t = numeroFamiglia(riga);
      if (!t) return rifiuto(Esito::kFamigliaErrata, "Errore parsing motoKDS");
      if (!famigliaAdatta(*t, tipoMoto))
        return rifiuto(Esito::kAltraMoto, "ERROR: File KDS sbagliato per la moto");
    }
  }
  return l;
}

std::string primaRiga(const std::string& testo) { return testo.substr(0, testo.find('\n')); }

std::optional<std::string> nome(const std::string& riga) {
  if (!iniziaCon(riga, "KDS_N")) return std::nullopt;
  const std::vector<std::string> c = campi(riga);
  // The name is taken even when no comma follows it; a file edited on
  // another system may end it with a carriage return.
  if (c.size() < 2) return std::nullopt;
  const std::string n = stripTrailingCR(c[1]);
  if (n.empty()) return std::nullopt;
  return n;
}

std::optional<std::string> testo(const std::string& percorso) {
  constexpr qint64 massimo = static_cast<qint64>(kTableFileMaxBytes);
  const auto troppoGrande = [] {
    qDebug("ERROR: File KDS troppo grande");
    return std::nullopt;
  };
  QFile file(QString::fromStdString(percorso));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > massimo) return troppoGrande();
  // A file without a size of its own (a device, a pipe) is cut off by the read.
  const QByteArray contenuto = file.read(massimo + 1);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (contenuto.size() > massimo) return troppoGrande();
  return contenuto.toStdString();
}

std::string scrivi(const std::string& nome, unsigned tipoMoto, const std::vector<SettaggioKDS>& tabella) {
  std::string testo = "KDS_N," + nome + ",\n";
  // Every family is named, so that the file loads on its own motorcycles only.
  if (const int t = famiglia(tipoMoto); t >= 0) testo += "KDS_T," + std::to_string(t) + ",\n";
  for (const SettaggioKDS& s : tabella) testo += s.toString();
  return testo;
}

}  // namespace KdsFile
