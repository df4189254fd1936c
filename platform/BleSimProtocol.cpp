/*
 * Converts between Bluetooth data and the text lines of a simulation protocol. Fields are
 * separated by spaces, lists by commas, and "-" stands for an empty field. Names and values travel
 * as hex, so their bytes cannot be taken for separators. Each line builder has a matching reader
 * that takes the line already split into fields and answers false at the first one that does not
 * fit.
 */
#include "platform/BleSimProtocol.h"

#include <QBluetoothAddress>
#include <QUuid>
#include <cctype>

namespace BleSimProtocol {

EsitoRiga prossimaRiga(QIODevice& connessione, QByteArray& riga) {
  if (!connessione.canReadLine())
    return connessione.bytesAvailable() > kRigaMassima ? EsitoRiga::kTroppoLunga : EsitoRiga::kNessuna;
  // At most the longest line and its line feed.
  riga = connessione.readLine(kRigaMassima + 2);
  // The piece was cut at the limit and the rest of the line is still in the device, so the next
  // read would not begin at a line start.
  if (!riga.endsWith('\n')) return EsitoRiga::kTroppoLunga;
  riga.chop(1);
  return EsitoRiga::kLetta;
}

QByteArray testo(const QBluetoothUuid& u) { return u.toByteArray(QUuid::WithoutBraces); }

bool uuid(const QByteArray& t, QBluetoothUuid& u) {
  const QUuid letto(t);
  // QUuid also accepts the form in braces, which has 38 characters; the length check leaves only
  // the form that testo writes.
  if (letto.isNull() || t.size() != 36) return false;
  u = QBluetoothUuid(letto);
  return true;
}

// The two bytes of "Hi" become "4869".
QByteArray esadecimale(const QByteArray& byte) { return byte.isEmpty() ? QByteArray("-") : byte.toHex(); }

bool daEsadecimale(const QByteArray& t, QByteArray& byte) {
  if (t == "-") {
    byte.clear();
    return true;
  }
  if (t.isEmpty() || t.size() % 2 != 0) return false;
  // fromHex skips characters that are not hex digits, so they have to be refused beforehand.
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  byte = QByteArray::fromHex(t);
  return true;
}

bool indirizzo(const QByteArray& t, QString& risultato) {
  if (t.size() != 17) return false;
  const QBluetoothAddress letto{QString::fromLatin1(t)};
  // A text that cannot be parsed also gives a null address, so the genuine all-zero address is
  // told apart by its text.
  if (letto.isNull() && t != "00:00:00:00:00:00") return false;
  risultato = letto.toString();
  return risultato.compare(QString::fromLatin1(t), Qt::CaseInsensitive) == 0;
}

bool numero(const QByteArray& t, int& valore) {
  bool ok = false;
  valore = t.toInt(&ok);
  return ok;
}

QByteArray rigaDevice(const Annuncio& a) {
  QByteArray servizi;
  for (const QBluetoothUuid& s : a.servizi) servizi += (servizi.isEmpty() ? "" : ",") + testo(s);
  return "DEVICE " + a.indirizzo.toLatin1() + (a.lowEnergy ? " 1 " : " 0 ") +
         (servizi.isEmpty() ? QByteArray("-") : servizi) + ' ' + esadecimale(a.nome);
}

// On false the result may be partly filled, so use it only after true.
bool leggiDevice(const QList<QByteArray>& p, Annuncio& a) {
  if (p.size() != 5 || p[0] != "DEVICE" || !indirizzo(p[1], a.indirizzo)) return false;
  if (p[2] != "0" && p[2] != "1") return false;
  a.lowEnergy = p[2] == "1";
  a.servizi.clear();
  if (p[3] != "-") {
    for (const QByteArray& s : p[3].split(',')) {
      QBluetoothUuid u;
      if (!uuid(s, u)) return false;
      a.servizi.append(u);
    }
  }
  return daEsadecimale(p[4], a.nome);
}

// Each characteristic adds one field of UUID, value and descriptors joined by '='. One with the
// value byte 01 and no descriptors ends in "=01=-"; without characteristics the line stops after
// the service.
QByteArray rigaDettagli(const QBluetoothUuid& servizio, const QList<Caratteristica>& caratteristiche) {
  QByteArray riga = "DETAILS " + testo(servizio);
  for (const Caratteristica& c : caratteristiche) {
    QByteArray descrittori;
    for (const QBluetoothUuid& d : c.descrittori)
      descrittori += (descrittori.isEmpty() ? "" : ",") + testo(d);
    riga += ' ' + testo(c.uuid) + '=' + esadecimale(c.valore) + '=' +
            (descrittori.isEmpty() ? QByteArray("-") : descrittori);
  }
  return riga;
}

bool leggiDettagli(const QList<QByteArray>& p, QBluetoothUuid& servizio,
                   QList<Caratteristica>& caratteristiche) {
  if (p.size() < 2 || p[0] != "DETAILS" || !uuid(p[1], servizio)) return false;
  caratteristiche.clear();
  for (int i = 2; i < p.size(); ++i) {
    const QList<QByteArray> campi = p[i].split('=');
    Caratteristica c;
    if (campi.size() != 3 || !uuid(campi[0], c.uuid) || !daEsadecimale(campi[1], c.valore)) return false;
    if (campi[2] != "-") {
      for (const QByteArray& d : campi[2].split(',')) {
        QBluetoothUuid u;
        if (!uuid(d, u)) return false;
        c.descrittori.append(u);
      }
    }
    caratteristiche.append(c);
  }
  return true;
}

}  // namespace BleSimProtocol
