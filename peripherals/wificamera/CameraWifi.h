#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <cstdint>
#include <string>

// What the two clients of a camera's HTTP interface over its own WiFi
// network share: where the camera is, the wake-on-LAN packet, the access
// token in a query and the reading of the status replies.
namespace CameraWifi {

// The camera's address and HTTP port, and where the wake-on-LAN packet goes
// (the camera network's broadcast address for the older interface, the
// camera itself for the newer one) and its UDP port. Nothing is sent while
// an address is null.
struct Indirizzi {
  QHostAddress camera;
  quint16 portaHttp = 80;
  QHostAddress broadcast;
  quint16 portaWol = 9;
};

// The 102-byte packet for a MAC of twelve hexadecimal digits (six 0xFF, then
// the six bytes sixteen times); empty for any other text.
QByteArray pacchettoWakeOnLan(const std::string& mac);

// The token as a query value: every byte but letters, digits and "-._~"
// percent-encoded, so that no character of it can end the value or add a
// parameter.
QByteArray tokenInQuery(const std::string& token);

// The older interface's replies: the camera status ("/camera/se") and the
// bacpac status. valida: the body is long enough to count as a reply.
struct StatoCamera {
  bool valida = false;
  bool accesa = false;
  bool interfacciaNuova = false;
  bool registra = false;
};
StatoCamera statoCamera(const QByteArray& corpo);
StatoCamera statoBacpac(const QByteArray& corpo);
// The newer interface's status object: valida when it holds the key "8",
// registra unless the character after it is "0".
StatoCamera statoHero5(const QByteArray& corpo);

}  // namespace CameraWifi
