/*
 * Picks the Bluetooth LE implementation for the run and cleans the names devices advertise,
 * rebuilding a device record around the cleaned name.
 */
#include "platform/BluetoothLe.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QList>
#include <QVector>

#include "platform/QtBluetoothLe.h"
#include "platform/RootFolder.h"
#include "platform/SimBluetoothLe.h"

BluetoothLe& BluetoothLe::diSistema() {
  // Both objects are built on the first call, whichever is returned.
  static QtBluetoothLe scheda;
  static SimBluetoothLe simulazione;
  if (RootFolder::isSimulation()) return simulazione;
  return scheda;
}

QString BluetoothLe::nomePulito(const QString& nome) {
  QString pulito;
  pulito.reserve(nome.size());
  for (const QChar c : nome) {
    switch (c.category()) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        continue;
      default:
        pulito += c;
    }
  }
  pulito = pulito.trimmed();
  if (pulito.size() <= kLunghezzaNome) return pulito;
  // Never half of a surrogate pair.
  int fine = kLunghezzaNome;
  if (pulito.at(fine - 1).isHighSurrogate()) --fine;
  // The cut can leave a blank at the end, so trim again.
  return pulito.left(fine).trimmed();
}

QBluetoothDeviceInfo BluetoothLe::conNomePulito(const QBluetoothDeviceInfo& info) {
  // Packs the class back into the bit layout the constructor splits: major 2, minor 3 and no
  // services give 0x20C.
  const quint32 classe = (quint32(info.serviceClasses()) << 13) | (quint32(info.majorDeviceClass()) << 8) |
                         (quint32(info.minorDeviceClass()) << 2);
  // Fields not copied below, such as manufacturer data, are missing from the result.
  QBluetoothDeviceInfo pulito(info.address(), nomePulito(info.name()), classe);
  pulito.setCoreConfigurations(info.coreConfigurations());
  pulito.setServiceUuids(info.serviceUuids().toVector());
  pulito.setRssi(info.rssi());
  return pulito;
}
