/*
 * Runs the restart script synchronously through ShellCommand and logs its result only when that is
 * not 0.
 */
#include "controller/BluetoothRestartScript.h"

#include <QDebug>

#include "core/Paths.h"
#include "platform/ShellCommand.h"

void BluetoothRestartScript::restartBt() {
  qDebug("DEBUG: riavvio del modulo Bluetooth con %s", PATH_RESTART_BT.boardText());
  const int esito = ShellCommand::run(PATH_RESTART_BT.boardText());
  if (esito != 0) qDebug("DEBUG: riavvio del modulo Bluetooth finito con %d", esito);
}
