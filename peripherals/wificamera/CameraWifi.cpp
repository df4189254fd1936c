/*
 * Pure conversions between plain values and the bytes a camera exchanges: a MAC text becomes a
 * packet, a reply body becomes flags. No state is kept, and unusable input gives an empty packet
 * or a StatoCamera with every flag false.
 */
#include "peripherals/wificamera/CameraWifi.h"

#include <QUrl>

namespace CameraWifi {

namespace {

constexpr int kLunghezzaMac = 12;
constexpr int kRipetizioniMac = 16;
constexpr int kRispostaMinima = 15;
constexpr int kRispostaNuova = 31;
constexpr int kByteRegistrazioneCamera = 29;
constexpr int kByteRegistrazioneBacpac = 5;

// Accepts both cases; -1 lets the caller refuse the whole MAC.
int cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QByteArray pacchettoWakeOnLan(const std::string& mac) {
  if (mac.size() != kLunghezzaMac) return QByteArray();
  QByteArray byte;
  for (int i = 0; i < kLunghezzaMac; i += 2) {
    const int alta = cifra(mac[static_cast<std::size_t>(i)]);
    const int bassa = cifra(mac[static_cast<std::size_t>(i) + 1]);
    if (alta < 0 || bassa < 0) return QByteArray();
    // The first digit is the high half: "a4" gives 10 * 16 + 4 = 164, one byte 0xA4.
    byte.append(static_cast<char>(alta * 16 + bassa));
  }
  QByteArray pacchetto(6, static_cast<char>(0xFF));
  for (int i = 0; i < kRipetizioniMac; ++i) pacchetto.append(byte);
  return pacchetto;
}

QByteArray tokenInQuery(const std::string& token) {
  return QUrl::toPercentEncoding(QString::fromStdString(token));
}

StatoCamera statoCamera(const QByteArray& corpo) {
  StatoCamera stato;
  if (corpo.size() < kRispostaMinima) return stato;
  stato.valida = true;
  // A body of 15 to 30 bytes is valid but leaves accesa false; from 31 on, index 29 is in range.
  if (corpo.size() < kRispostaNuova) return stato;
  stato.accesa = true;
  stato.interfacciaNuova = true;
  stato.registra = corpo[kByteRegistrazioneCamera] != 0;
  return stato;
}

StatoCamera statoBacpac(const QByteArray& corpo) {
  StatoCamera stato;
  // The minimum of 15 also keeps index 5 in range.
  if (corpo.size() < kRispostaMinima) return stato;
  stato.valida = true;
  stato.accesa = true;
  stato.registra = corpo[kByteRegistrazioneBacpac] != 0;
  return stato;
}

StatoCamera statoHero5(const QByteArray& corpo) {
  StatoCamera stato;
  // The opening quote keeps a key such as "18" from matching.
  const QByteArray chiave = "\"8\":";
  const int dove = corpo.indexOf(chiave);
  if (dove < 0) return stato;
  stato.valida = true;
  stato.accesa = true;
  // In {"8":1} the key is found at 1, so the character at 1 + 4 = 5 is read.
  stato.registra = corpo.mid(dove + chiave.size(), 1) != "0";
  return stato;
}

}  // namespace CameraWifi
