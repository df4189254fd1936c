/*
 * Plugs the key in and out by renaming one folder between two paths, so its files move without
 * being copied. No flag records the state: the key is in when the device path is a folder, which
 * is why a repeated inserisci changes nothing.
 */
#include "sim/SimulatedUsbKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

SimulatedUsbKey::SimulatedUsbKey(const std::string& root)
    : percorso_(root + "/dev/sda1"), fuori_(root + "/boardsim/usbkey") {}

std::string SimulatedUsbKey::contenuto() const {
  return QFileInfo(QString::fromStdString(percorso_)).isDir() ? percorso_ : fuori_;
}

void SimulatedUsbKey::inserisci() {
  const QString device = QString::fromStdString(percorso_);
  const QString fuori = QString::fromStdString(fuori_);
  if (QFileInfo(device).isDir()) return;
  // Only the parent is made, because the rename itself brings the device folder into being.
  QDir().mkpath(QFileInfo(device).absolutePath());
  QDir().mkpath(fuori);
  if (!QDir().rename(fuori, device))
    std::fprintf(stderr, "boardsim: cannot plug the USB key in at %s\n", percorso_.c_str());
}

void SimulatedUsbKey::estrai() {
  const QString device = QString::fromStdString(percorso_);
  const QString fuori = QString::fromStdString(fuori_);
  if (!QFileInfo(device).isDir()) {
    // A key never plugged in still gets its folder, so files can be put there beforehand.
    QDir().mkpath(fuori);
    return;
  }
  QDir().mkpath(QFileInfo(fuori).absolutePath());
  if (!QDir().rename(device, fuori))
    std::fprintf(stderr, "boardsim: cannot pull the USB key out of %s\n", percorso_.c_str());
}

void SimulatedUsbKey::setCapacita(long long byte) {
  // Kept beside the device folder, not inside it, so the limit stays when the key is moved.
  QFile file(QString::fromStdString(percorso_ + ".capacity"));
  if (byte < 0) {
    file.remove();
    return;
  }
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(QByteArray::number(byte)) < 0)
    std::fprintf(stderr, "boardsim: cannot set the USB key's capacity\n");
}
