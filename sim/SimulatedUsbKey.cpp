#include "sim/SimulatedUsbKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

SimulatedUsbKey::SimulatedUsbKey(const std::string& root) : percorso_(root + "/dev/sda1") {}

void SimulatedUsbKey::inserisci() {
  const QString path = QString::fromStdString(percorso_);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile node(path);
  if (!node.open(QIODevice::WriteOnly))
    std::fprintf(stderr, "boardsim: cannot create %s\n", percorso_.c_str());
}

void SimulatedUsbKey::estrai() { QFile::remove(QString::fromStdString(percorso_)); }
