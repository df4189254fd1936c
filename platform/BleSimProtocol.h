#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QVector>

#include "platform/RootFolder.h"

// What the simulated Bluetooth LE seam (SimBluetoothLe) and boardsim's
// peers say on the Unix-domain socket that stands for the board's adapter.
// Text lines ended by '\n', words separated by one blank; addresses as
// "AA:BB:CC:DD:EE:FF", UUIDs without braces, bytes and names in hex, "-"
// for none. Each scanner, link and adapter object has a connection of its
// own, whose first line says what it stands for:
//   "SCANNER"                  scanner -> sim: "START", "STOP"
//                              sim -> scanner: DEVICE, "FINISHED", "ERROR <code>"
//   "LINK <address> <0|1>"     (1: a random address)
//                              link -> sim: "CONNECT", "DISCONNECT", "SERVICES",
//                              "DETAILS <service>", "WRITE <service> <char> <hex>",
//                              "DESCRIPTOR <service> <char> <descriptor> <hex>"
//                              sim -> link: "CONNECTED", "DISCONNECTED", "ERROR <code>",
//                              "SERVICE <uuid>", "SERVICESDONE", DETAILS,
//                              "NOTIFY <service> <char> <hex>"
//   "ADAPTER"                  adapter -> sim: "PAIR <address> <pairing>"
//                              sim -> adapter: "ADDRESS <address>", "STATE <address> <pairing>"
//                              (every known pairing, at once and on each change),
//                              "PAIRED <address> <pairing>", "ERROR <code>"
// Error codes and pairings are the numbers of Qt Bluetooth's enumerations.
namespace BleSimProtocol {

// The socket's board path: the adapter's device.
inline constexpr BoardPath kNodo{"/dev/hci0"};
// A longer line is no line of this protocol: the connection is dropped.
constexpr int kRigaMassima = 16384;

// The next line waiting on a connection, without its '\n', in riga. A line
// longer than kRigaMassima, whole or still coming, is kTroppoLunga: none of
// it is taken, and the reader drops the connection.
enum class EsitoRiga { kNessuna, kLetta, kTroppoLunga };
EsitoRiga prossimaRiga(QIODevice& connessione, QByteArray& riga);

// One advertising device: "DEVICE <address> <le 0|1> <uuid,uuid...|-> <name hex|->".
struct Annuncio {
  QString indirizzo;
  bool lowEnergy = true;
  QVector<QBluetoothUuid> servizi;
  QByteArray nome;  // UTF-8
};
QByteArray rigaDevice(const Annuncio& annuncio);
bool leggiDevice(const QList<QByteArray>& parole, Annuncio& annuncio);

// One characteristic in "DETAILS <service> <char>=<value hex|->=<descriptor,descriptor...|->...".
struct Caratteristica {
  QBluetoothUuid uuid;
  QByteArray valore;
  QVector<QBluetoothUuid> descrittori;
};
QByteArray rigaDettagli(const QBluetoothUuid& servizio, const QList<Caratteristica>& caratteristiche);
bool leggiDettagli(const QList<QByteArray>& parole, QBluetoothUuid& servizio,
                   QList<Caratteristica>& caratteristiche);

QByteArray testo(const QBluetoothUuid& uuid);
// False for anything but a UUID.
bool uuid(const QByteArray& testo, QBluetoothUuid& uuid);
// "-" for no bytes.
QByteArray esadecimale(const QByteArray& byte);
bool daEsadecimale(const QByteArray& testo, QByteArray& byte);
// False for anything but an address as written here.
bool indirizzo(const QByteArray& testo, QString& indirizzo);
bool numero(const QByteArray& testo, int& valore);

}  // namespace BleSimProtocol
