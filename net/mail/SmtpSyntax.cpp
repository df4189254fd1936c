/*
 * Builds the mail text sent after DATA and reads the lines of a reply. dati cleans the addresses
 * and the subject with indirizzo and campo before they enter the head.
 */
#include "net/mail/SmtpSyntax.h"

namespace SmtpSyntax {

QString indirizzo(const QString& testo) {
  QString pulito;
  for (const QChar c : testo)
    if (c != '\r' && c != '\n' && c != '<' && c != '>') pulito += c;
  return pulito.trimmed();
}

QString campo(const QString& testo) {
  QString pulito;
  for (const QChar c : testo)
    if (c != '\r' && c != '\n') pulito += c;
  return pulito;
}

QByteArray dati(const QString& from, const QString& to, const QString& subject, const QString& body) {
  QByteArray testo = "To: " + indirizzo(to).toUtf8() + "\nFrom: " + indirizzo(from).toUtf8() +
                     "\nSubject: " + campo(subject).toUtf8() +
                     "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                     "Content-Transfer-Encoding: 8bit\n\n" +
                     body.toUtf8();
  // CR LF pairs go first; otherwise each would become two line ends.
  testo.replace("\r\n", "\n");
  testo.replace('\r', '\n');
  QByteArray out;
  out.reserve(testo.size() + testo.size() / 8 + 8);
  bool inizioRiga = true;
  for (const char c : testo) {
    // A body of "a", line end, ".b" goes out as "a", CR LF, "..b".
    if (inizioRiga && c == '.') out += '.';
    if (c == '\n') {
      out += "\r\n";
      inizioRiga = true;
    } else {
      out += c;
      inizioRiga = false;
    }
  }
  return out + "\r\n.\r\n";
}

bool rigaFinale(const QByteArray& riga) {
  QByteArray r = riga;
  while (r.endsWith('\n') || r.endsWith('\r')) r.chop(1);
  // "250-SIZE" has more lines to follow, while "250 OK" and a bare "250" end the reply.
  return r.size() < 4 || r[3] == ' ';
}

QByteArray codice(const QByteArray& riga) { return riga.left(3); }

}  // namespace SmtpSyntax
