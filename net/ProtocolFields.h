#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <string>

// The fields of the PC link's lines. Numbers are decimal, with white space
// (the line end included) around them; a field that holds no number reads 0.
namespace ProtocolFields {

int intero(const QByteArray& campo);
// A finite number; anything else reads 0.
float numero(const QByteArray& campo);

// The session number of "CancellaFile" and "DownloadFile": the text between
// the first and the second comma, or to the end of the line. None when the
// line has no such field or it holds no number.
std::optional<int> numeroSessione(const QByteArray& riga);

// Whether a name from the PC can be part of a file path as one name: no
// "/", no "..", no control character.
bool nomeSicuro(const std::string& nome);

// "%f": six decimals, as every floating-point field is written.
QByteArray decimale(double valore);

// What a peer sent, as a log line shows it: its beginning only, without its
// line end.
inline constexpr int kLogMax = 200;
QByteArray perLog(const QByteArray& riga);

}  // namespace ProtocolFields

// One received settings line split at its commas: field 0 is the prefix,
// fields 1.. the values. The text after the last comma counts as a field
// only when it holds more than the line end, so "...,8,9,\n" and "...,8,9\n"
// both hold nine values.
class CampiRiga {
 public:
  explicit CampiRiga(const QByteArray& riga);

  // The values, the prefix not counted.
  int size() const { return campi_.size() - 1; }
  // Value i (from 1); empty when the line has no such value.
  QByteArray testo(int i) const { return i >= 1 && i < campi_.size() ? campi_[i] : QByteArray(); }
  std::string stringa(int i) const { return testo(i).toStdString(); }
  int intero(int i) const { return ProtocolFields::intero(testo(i)); }
  float numero(int i) const { return ProtocolFields::numero(testo(i)); }
  bool booleano(int i) const { return intero(i) != 0; }
  // Present and not empty (an optional value sent empty is not sent).
  bool presente(int i) const;

 private:
  QList<QByteArray> campi_;
};
