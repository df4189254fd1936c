/*
 * Limits how often the Bluetooth stack may be restarted and writes the shell script that does it.
 * A request that passes the time check lets both clients prepare before riavviaBluetooth is
 * called.
 */
#include "controller/BluetoothRestart.h"

#include <QDebug>
#include <string>
#include <utility>

#include "controller/ClockMs.h"
#include "core/Paths.h"
#include "core/Time.h"
#include "platform/AtomicFile.h"

BluetoothRestart::BluetoothRestart(Azioni azioni) : azioni_(std::move(azioni)) {}

void BluetoothRestart::gestisciRiavvioBt() {
  const std::int64_t adesso = azioni_.adessoMs();
  // The limit itself still refuses: after a restart at 5000 ms, a request at 65000 is dropped and
  // one at 65001 runs. primo_ is needed because ultimo_ starts at 0, so a clock still below the
  // interval would block the first request.
  if (!primo_ && ultimo_ + kIntervalloMs >= adesso) return;
  primo_ = false;
  ultimo_ = adesso;
  azioni_.preparaRiavvioGopro();
  azioni_.preparaRiavvioFascia();
  qDebug("Cockpit: Emetto segnale riavvio Bluetooth %d", msDelGiornoDi(systemClockMs()));
  azioni_.riavviaBluetooth();
}

void BluetoothRestart::scriviRestartBt() {
  qDebug("Cockpit: Creo file restart wifi");
  const char* const righe[] = {"connmanctl disable bluetooth",
                               "sleep 1",
                               "hciconfig hci0 down",
                               "sleep 1",
                               "/etc/init.d/bluetooth stop",
                               "sleep 1",
                               "rmmod btusb",
                               "sleep 3",
                               "modprobe btusb",
                               "sleep 1",
                               "/etc/init.d/bluetooth start",
                               "sleep 1",
                               "connmanctl enable bluetooth"};
  // The shell carries on after a command that fails, so the closing enable is still tried when an
  // earlier step did not work.
  std::string testo;
  for (const char* riga : righe) testo += std::string(riga) + "\n";
  // Root runs it: only root may change it.
  if (!writeFileAtomically(PATH_RESTART_BT.str(), testo, 0700u)) {
    qDebug("ERROR: errore sctittura file restart BT: file non aperto");
    return;
  }
  qDebug("File restart wifi creato");
}
