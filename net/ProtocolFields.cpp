/*
 * Turns the text fields of the PC link's lines into numbers and checked names, and formats values
 * for sending and logging. CampiRiga splits a settings line once, and its accessors pass single
 * fields to the parsers here. A number that cannot be parsed yields 0 or no value instead of an
 * error.
 */
#include "net/ProtocolFields.h"

#include <cmath>
#include <cstdio>

namespace {

bool soloFineRiga(const QByteArray& testo) {
  for (const char c : testo)
    if (c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

namespace ProtocolFields {

QByteArray perLog(const QByteArray& riga) {
  QByteArray r = riga.left(kLogMax);
  while (!r.isEmpty() && (r.endsWith('\n') || r.endsWith('\r'))) r.chop(1);
  return r;
}

int intero(const QByteArray& campo) {
  bool ok = false;
  const int valore = campo.trimmed().toInt(&ok, 10);
  return ok ? valore : 0;
}

float numero(const QByteArray& campo) {
  bool ok = false;
  const double valore = campo.trimmed().toDouble(&ok);
  // The limit lies below the largest float, about 3.4e38, so the cast cannot overflow.
  if (!ok || !std::isfinite(valore) || std::fabs(valore) > 3.0e38) return 0.0f;
  return static_cast<float>(valore);
}

std::optional<int> numeroSessione(const QByteArray& riga) {
  const int virgola = riga.indexOf(',');
  if (virgola < 0) return std::nullopt;
  const int seconda = riga.indexOf(',', virgola + 1);
  // "DownloadFile,7,\n" has its commas at 12 and 14, so one byte from 13 is taken: "7".
  const QByteArray campo = riga.mid(virgola + 1, seconda < 0 ? -1 : seconda - virgola - 1).trimmed();
  bool ok = false;
  const int n = campo.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return n;
}

bool nomeSicuro(const std::string& nome) {
  if (nome.find('/') != std::string::npos || nome.find("..") != std::string::npos) return false;
  for (const char c : nome) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

QByteArray decimale(double valore) {
  char testo[64];
  // snprintf returns the length it needed, so a value too long for the buffer gives an empty text,
  // not a cut number.
  const int n = std::snprintf(testo, sizeof testo, "%f", valore);
  return QByteArray(testo, n > 0 && n < int(sizeof testo) ? n : 0);
}

}  // namespace ProtocolFields

CampiRiga::CampiRiga(const QByteArray& riga) : campi_(riga.split(',')) {
  if (campi_.size() > 1 && soloFineRiga(campi_.last())) campi_.removeLast();
}

bool CampiRiga::presente(int i) const {
  const QByteArray t = testo(i);
  return !t.isEmpty() && !soloFineRiga(t);
}
