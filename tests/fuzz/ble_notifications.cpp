// Any bytes as a Bluetooth LE notification, as a device's name and as a line
// of the simulated seam: the heart-rate measurement gives a rate only when
// it holds one a strap can report, the camera's answer reads only
// the bytes it has, a cleaned name is fit for a settings line, and the
// seam's line readers never crash.
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "peripherals/bluetooth/GoProStatus.h"
#include "peripherals/bluetooth/HeartRateMeasurement.h"
#include "platform/BleSimProtocol.h"
#include "platform/BluetoothLe.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

  const std::optional<int> battito = HeartRateMeasurement::battito(bytes);
  const bool sedici = size > 0 && (data[0] & 0x01) != 0;
  const bool entra = size >= (sedici ? 3u : 2u);
  check(battito.has_value() == (entra && (!sedici || data[2] == 0)));
  if (battito) check(*battito >= 0 && *battito <= HeartRateMeasurement::kBattitoMassimo);

  const GoProStatus::Stato stato = GoProStatus::leggi(bytes);
  check(stato.registra.has_value() == (size >= 6));
  check(stato.batteria.has_value() == (size >= 9));
  if (stato.batteria) check(*stato.batteria <= 255);

  const QString nome = BluetoothLe::nomePulito(QString::fromUtf8(bytes));
  check(nome.size() <= BluetoothLe::kLunghezzaNome);
  for (const QChar c : nome) check(c != '\n' && c != '\r' && c.category() != QChar::Other_Control);

  QByteArray flusso = bytes;
  QBuffer connessione(&flusso);
  connessione.open(QIODevice::ReadOnly);
  QByteArray riga;
  while (BleSimProtocol::prossimaRiga(connessione, riga) == BleSimProtocol::EsitoRiga::kLetta)
    check(riga.size() <= BleSimProtocol::kRigaMassima && !riga.contains('\n'));

  const QList<QByteArray> parole = bytes.split(' ');
  BleSimProtocol::Annuncio annuncio;
  if (BleSimProtocol::leggiDevice(parole, annuncio)) check(annuncio.indirizzo.size() == 17);
  QBluetoothUuid servizio;
  QList<BleSimProtocol::Caratteristica> caratteristiche;
  BleSimProtocol::leggiDettagli(parole, servizio, caratteristiche);
  return 0;
}
