#include "net/mail/ImapSyntax.h"

#include <QTextCodec>

namespace ImapSyntax {

namespace {

bool quotabile(const QByteArray& valore) {
  for (const char c : valore) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) return false;
  }
  return true;
}

QByteArray quotata(const QByteArray& valore) {
  QByteArray q = "\"";
  for (const char c : valore) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + '"';
}

bool spazio(char c) { return c == ' ' || c == '\t'; }

QByteArray senzaFineRiga(QByteArray riga) {
  while (!riga.isEmpty() && (riga.endsWith('\n') || riga.endsWith('\r'))) riga.chop(1);
  return riga;
}

int cifraEsadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

QByteArray decodificaQ(const QByteArray& testo) {
  QByteArray out;
  for (int i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == '_') {
      out += ' ';
    } else if (c == '=' && i + 2 < testo.size() && cifraEsadecimale(testo[i + 1]) >= 0 &&
               cifraEsadecimale(testo[i + 2]) >= 0) {
      out += char(cifraEsadecimale(testo[i + 1]) * 16 + cifraEsadecimale(testo[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// One encoded word starting at pos ("=?charset?enc?text?="): its decoded
// text and the position after it; false when none starts there.
bool parolaCodificata(const QByteArray& campo, int pos, QString& testo, int& fine) {
  if (!campo.mid(pos, 2).startsWith("=?")) return false;
  const int q1 = campo.indexOf('?', pos + 2);
  if (q1 < 0) return false;
  const int q2 = campo.indexOf('?', q1 + 1);
  if (q2 != q1 + 2) return false;
  const int chiusura = campo.indexOf("?=", q2 + 1);
  if (chiusura < 0) return false;
  QByteArray charset = campo.mid(pos + 2, q1 - pos - 2);
  // RFC 2231 language suffix.
  if (const int asterisco = charset.indexOf('*'); asterisco >= 0) charset.truncate(asterisco);
  const char codifica = campo[q1 + 1];
  const QByteArray dati = campo.mid(q2 + 1, chiusura - q2 - 1);
  QByteArray grezzi;
  if (codifica == 'B' || codifica == 'b') {
    grezzi = QByteArray::fromBase64(dati);
  } else if (codifica == 'Q' || codifica == 'q') {
    grezzi = decodificaQ(dati);
  } else {
    return false;
  }
  QTextCodec* codec = QTextCodec::codecForName(charset);
  testo = codec != nullptr ? codec->toUnicode(grezzi) : QString::fromUtf8(grezzi);
  fine = chiusura + 2;
  return true;
}

bool iniziaConNome(const QByteArray& riga, const char* nome) {
  const QByteArray n(nome);
  return riga.size() > n.size() && riga.left(n.size()).toLower() == n.toLower();
}

}  // namespace

std::vector<QByteArray> comando(const QByteArray& inizio, const std::vector<QByteArray>& argomenti) {
  std::vector<QByteArray> pezzi;
  QByteArray corrente = inizio;
  for (const QByteArray& a : argomenti) {
    corrente += ' ';
    if (quotabile(a)) {
      corrente += quotata(a);
    } else {
      corrente += '{' + QByteArray::number(a.size()) + "}\r\n";
      pezzi.push_back(corrente);
      corrente = a;
    }
  }
  pezzi.push_back(corrente + "\r\n");
  return pezzi;
}

bool completaCon(const QByteArray& riga, const char* tag) {
  const QByteArray t = QByteArray(tag) + ' ';
  return riga.startsWith(t);
}

bool esitoOk(const QByteArray& riga) {
  const int spazio1 = riga.indexOf(' ');
  return spazio1 >= 0 && riga.mid(spazio1 + 1, 2) == "OK";
}

bool isRigaSearch(const QByteArray& riga) { return riga.startsWith("* SEARCH"); }

std::vector<int> numeriSearch(const QByteArray& riga, int* scartati) {
  std::vector<int> numeri;
  int cattivi = 0;
  const QList<QByteArray> pezzi = senzaFineRiga(riga.mid(8)).split(' ');
  for (const QByteArray& pezzo : pezzi) {
    if (pezzo.isEmpty()) continue;
    bool ok = false;
    const int n = pezzo.toInt(&ok);
    if (ok && n > 0) {
      numeri.push_back(n);
    } else {
      ++cattivi;
    }
  }
  if (scartati != nullptr) *scartati = cattivi;
  return numeri;
}

QString decodificaCampo(const QByteArray& campo) {
  QString testo;
  QByteArray normale;
  // Whitespace between two encoded words is not part of the text.
  QByteArray spaziInSospeso;
  bool dopoParola = false;
  int i = 0;
  while (i < campo.size()) {
    QString parola;
    int fine = 0;
    if (parolaCodificata(campo, i, parola, fine)) {
      testo += QString::fromUtf8(normale);
      normale.clear();
      if (!dopoParola) testo += QString::fromUtf8(spaziInSospeso);
      spaziInSospeso.clear();
      testo += parola;
      dopoParola = true;
      i = fine;
      continue;
    }
    if (spazio(campo[i]) && normale.isEmpty()) {
      spaziInSospeso += campo[i];
    } else {
      normale += spaziInSospeso;
      spaziInSospeso.clear();
      normale += campo[i];
      dopoParola = false;
    }
    ++i;
  }
  testo += QString::fromUtf8(normale + spaziInSospeso);
  return testo;
}

QString indirizzoMittente(const QString& campo) {
  const int apre = campo.indexOf('<');
  const int chiude = campo.indexOf('>');
  if (apre >= 0 && chiude > apre) return campo.mid(apre + 1, chiude - apre - 1).trimmed();
  const QString nudo = campo.trimmed();
  if (nudo.contains('@') && !nudo.contains(' ') && !nudo.contains('\t') && apre < 0 && chiude < 0)
    return nudo;
  return QString();
}

Intestazione leggiIntestazione(const std::vector<QByteArray>& righe) {
  // Folded lines joined to the field they continue.
  std::vector<QByteArray> campi;
  for (const QByteArray& r : righe) {
    const QByteArray riga = senzaFineRiga(r);
    if (!riga.isEmpty() && spazio(riga[0]) && !campi.empty()) {
      campi.back() += riga;
    } else {
      campi.push_back(riga);
    }
  }
  Intestazione risultato;
  bool conMittente = false;
  for (const QByteArray& campo : campi) {
    if (!risultato.conOggetto && iniziaConNome(campo, "Subject:")) {
      risultato.conOggetto = true;
      risultato.oggetto = decodificaCampo(campo.mid(8).trimmed());
    } else if (!conMittente && iniziaConNome(campo, "From:")) {
      conMittente = true;
      risultato.mittente = indirizzoMittente(decodificaCampo(campo.mid(5)));
    }
  }
  return risultato;
}

bool testoDopoCodice(const QString& oggetto, const QString& codice, QString& testo) {
  if (codice.isEmpty() || !oggetto.startsWith(codice)) return false;
  testo = oggetto.mid(codice.size() + 1);
  while (testo.endsWith('\n') || testo.endsWith('\r')) testo.chop(1);
  return true;
}

}  // namespace ImapSyntax
