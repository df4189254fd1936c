/*
 * Turns IMAP command arguments into the bytes to send and takes reply lines apart, with no socket
 * and no shared state in the free functions. Header lines go one by one into aggiungi, which keeps
 * the raw bytes of two fields. leggi decodes them at the end, so the decoder sees each field with
 * its folded lines joined. The sender then passes through indirizzoMittente, which cuts the
 * address out of the decoded text.
 */
#include "net/mail/ImapSyntax.h"

#include <QTextCodec>
#include <algorithm>

namespace ImapSyntax {

namespace {

// CR, LF, NUL and every byte from 0x7f up fail, which sends the value as a literal. An empty value
// passes and goes out as a pair of quotes.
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

// Yields raw bytes, since a character may span several "=XX" groups; the caller applies the
// charset. An "=" without two hex digits after it stays as it is.
QByteArray decodificaQ(const QByteArray& testo) {
  QByteArray out;
  for (int i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == '_') {
      out += ' ';
    } else if (c == '=' && i + 2 < testo.size() && cifraEsadecimale(testo[i + 1]) >= 0 &&
               cifraEsadecimale(testo[i + 2]) >= 0) {
      // "=E8" gives 14 * 16 + 8 = 232.
      out += char(cifraEsadecimale(testo[i + 1]) * 16 + cifraEsadecimale(testo[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// One encoded word starting at pos ("=?charset?enc?text?="): its decoded
// text and the position after it; false when none starts there. Neither
// the charset nor the text holds a "?", so the look ends at the fourth "?"
// from pos, and no byte is looked at from more than four starts.
bool parolaCodificata(const QByteArray& campo, int pos, QString& testo, int& fine, qint64& esaminati) {
  const int n = campo.size();
  const auto prossimoPunto = [&](int da) {
    int i = da;
    while (i < n && campo[i] != '?') ++i;
    // The extra one counts the "?" or the end of the field where the look stopped.
    esaminati += i - da + 1;
    return i;
  };
  if (pos + 1 >= n || campo[pos] != '=' || campo[pos + 1] != '?') return false;
  // With "=?utf-8?Q?a=20b?=" at pos 0, q1 is 7, q2 is 9, chiusura is 15 and fine is 17. When no
  // "?" is left, the look returns n and the bounds test that follows refuses the word.
  const int q1 = prossimoPunto(pos + 2);
  if (q1 + 2 >= n || campo[q1 + 2] != '?') return false;
  const int q2 = q1 + 2;
  const int chiusura = prossimoPunto(q2 + 1);
  if (chiusura + 1 >= n || campo[chiusura + 1] != '=') return false;
  QByteArray charset = campo.mid(pos + 2, q1 - pos - 2);
  // RFC 2231 language suffix.
  if (const int asterisco = charset.indexOf('*'); asterisco >= 0) charset.truncate(asterisco);
  const char codifica = campo[q1 + 1];
  const QByteArray dati = campo.mid(q2 + 1, chiusura - q2 - 1);
  esaminati += chiusura - pos;
  QByteArray grezzi;
  if (codifica == 'B' || codifica == 'b') {
    grezzi = QByteArray::fromBase64(dati);
  } else if (codifica == 'Q' || codifica == 'q') {
    grezzi = decodificaQ(dati);
  } else {
    return false;
  }
  QTextCodec* codec = QTextCodec::codecForName(charset);
  // A charset unknown to Qt is read as UTF-8 rather than losing the word.
  testo = codec != nullptr ? codec->toUnicode(grezzi) : QString::fromUtf8(grezzi);
  fine = chiusura + 2;
  return true;
}

bool iniziaConNome(const QByteArray& riga, const char* nome) {
  const QByteArray n(nome);
  return riga.size() > n.size() && riga.left(n.size()).toLower() == n.toLower();
}

}  // namespace

// With inizio "02 LOGIN" and the arguments "a" and "è", the first piece is 02 LOGIN "a" {2} and CR
// LF, the second the two UTF-8 bytes of "è" and CR LF. The number in braces counts bytes, not
// characters.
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
      // The literal's bytes open the next piece, and later arguments are joined behind them.
      corrente = a;
    }
  }
  pezzi.push_back(corrente + "\r\n");
  return pezzi;
}

bool completaCon(const QByteArray& riga, const char* tag) {
  // The blank keeps the tag "02" from matching a line that begins with "020".
  const QByteArray t = QByteArray(tag) + ' ';
  return riga.startsWith(t);
}

bool esitoOk(const QByteArray& riga) {
  // Judges only the two characters after the first blank, so an untagged "* OK" passes too;
  // completaCon is what ties a line to a command.
  const int spazio1 = riga.indexOf(' ');
  return spazio1 >= 0 && riga.mid(spazio1 + 1, 2) == "OK";
}

bool isRigaSearch(const QByteArray& riga) { return riga.startsWith("* SEARCH"); }

std::vector<int> numeriSearch(const QByteArray& riga, int* scartati) {
  std::vector<int> numeri;
  int cattivi = 0;
  // Skips the eight characters of "* SEARCH". A search without hits leaves empty pieces, which are
  // not counted as bad.
  const QList<QByteArray> pezzi = senzaFineRiga(riga.mid(8)).split(' ');
  for (const QByteArray& pezzo : pezzi) {
    if (pezzo.isEmpty()) continue;
    bool ok = false;
    const int n = pezzo.toInt(&ok);
    // Message numbers start at 1, so zero counts as bad, as does a number too large for an int.
    if (ok && n > 0) {
      numeri.push_back(n);
    } else {
      ++cattivi;
    }
  }
  if (scartati != nullptr) *scartati = cattivi;
  return numeri;
}

// Plain bytes gather in normale and are converted as a run, so that a multi-byte UTF-8 character
// is not split. Blanks met while normale is empty wait in spaziInSospeso until the next byte shows
// whether they are text: between two encoded words they go, before plain text or at the end they
// stay.
QString decodificaCampo(const QByteArray& campo, qint64* esaminati) {
  qint64 letti = 0;
  QString testo;
  QByteArray normale;
  // Whitespace between two encoded words is not part of the text.
  QByteArray spaziInSospeso;
  bool dopoParola = false;
  int i = 0;
  while (i < campo.size()) {
    ++letti;
    QString parola;
    int fine = 0;
    if (campo[i] == '=' && parolaCodificata(campo, i, parola, fine, letti)) {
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
  if (esaminati != nullptr) *esaminati += letti;
  return testo;
}

// An empty pair of brackets, or a ">" before the first "<", gives an empty address.
QString indirizzoMittente(const QString& campo) {
  const int apre = campo.indexOf('<');
  const int chiude = campo.indexOf('>');
  if (apre >= 0 && chiude > apre) return campo.mid(apre + 1, chiude - apre - 1).trimmed();
  const QString nudo = campo.trimmed();
  if (nudo.contains('@') && !nudo.contains(' ') && !nudo.contains('\t') && apre < 0 && chiude < 0)
    return nudo;
  return QString();
}

void LettoreIntestazione::aggiungi(const QByteArray& r) {
  const QByteArray riga = senzaFineRiga(r);
  QByteArray* campo = nullptr;
  int inizio = 0;
  // Tested before the field names, since an indented "Subject:" is still a continuation. The
  // leading blank is kept, so the joined words stay apart.
  if (!riga.isEmpty() && spazio(riga[0])) {
    // A folded line continues the field before it.
    if (corrente_ == Campo::kOggetto) campo = &oggetto_;
    if (corrente_ == Campo::kMittente) campo = &mittente_;
  } else if (!conOggetto_ && iniziaConNome(riga, "Subject:")) {
    conOggetto_ = true;
    corrente_ = Campo::kOggetto;
    campo = &oggetto_;
    inizio = 8;
  } else if (!conMittente_ && iniziaConNome(riga, "From:")) {
    conMittente_ = true;
    corrente_ = Campo::kMittente;
    campo = &mittente_;
    inizio = 5;
  } else {
    // Also reached by a second Subject or From, whose folded lines are then dropped with it.
    corrente_ = Campo::kAltro;
  }
  if (campo == nullptr) return;
  // With 4090 bytes held, only 6 more are taken.
  const int spazioLibero = kMaxCampo - campo->size();
  if (spazioLibero > 0)
    campo->append(riga.constData() + inizio, std::min(riga.size() - inizio, spazioLibero));
}

Intestazione LettoreIntestazione::leggi() const {
  Intestazione risultato;
  risultato.conOggetto = conOggetto_;
  risultato.incompleta = incompleta_;
  // Trimmed before decoding, so blanks inside an encoded word survive.
  if (conOggetto_) risultato.oggetto = decodificaCampo(oggetto_.trimmed());
  if (conMittente_) risultato.mittente = indirizzoMittente(decodificaCampo(mittente_));
  return risultato;
}

bool testoDopoCodice(const QString& oggetto, const QString& codice, QString& testo) {
  // The empty code is refused because every subject begins with it. On false, testo is left
  // untouched.
  if (codice.isEmpty() || !oggetto.startsWith(codice)) return false;
  testo = oggetto.mid(codice.size() + 1);
  while (testo.endsWith('\n') || testo.endsWith('\r')) testo.chop(1);
  return true;
}

}  // namespace ImapSyntax
