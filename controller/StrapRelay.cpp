/*
 * Switches the heart-rate strap on and off and passes its beats and link state on through the
 * callbacks in azioni_. The reports' connections are held in connessioni_ while abilitata_ is true
 * and cut when it goes off. A beat reaches aggiornaBattito, which picks its receivers by the page
 * on screen and by whether a recording runs.
 */
#include "controller/StrapRelay.h"

#include <QDebug>
#include <QObject>
#include <utility>

#include "ui/PageId.h"

StrapRelay::StrapRelay(Azioni azioni) : azioni_(std::move(azioni)) {}

StrapRelay::~StrapRelay() { scollega(); }

void StrapRelay::scollega() {
  for (const QMetaObject::Connection& c : connessioni_) QObject::disconnect(c);
  connessioni_.clear();
}

void StrapRelay::abilitaBluetooth(bool abilita) {
  // The icon follows the request even when the strap is already in that state, so this comes
  // before the early returns.
  azioni_.fasciaAttivaGara(abilita);
  if (abilita) {
    if (abilitata_) return;
    qDebug("DEBUG: Cockpit:Accendo bluetooth");
    abilitata_ = true;
    // Reports are connected before the strap is started, so the first one is not missed.
    connessioni_ = azioni_.collegaFascia();
    azioni_.attivaConnessioneFascia(true);
    return;
  }
  if (!abilitata_) return;
  azioni_.fasciaConnessa(false);
  qDebug("DEBUG: Cockpit:Spengo bluetooth");
  abilitata_ = false;
  // Reports emitted while the strap closes no longer reach anyone, hence the explicit
  // fasciaConnessa(false) above.
  scollega();
  azioni_.attivaConnessioneFascia(false);
  qDebug("Cockpit:fine spengo BT");
}

void StrapRelay::abilitaBluetoothIniziale(bool abilita) {
  if (azioni_.pagina() == PageId::kDispositiviDisponibiliPage) {
    qDebug("Cockpit: fascia lasciata spenta durante la scansione dei dispositivi");
    return;
  }
  abilitaBluetooth(abilita);
}

void StrapRelay::aggiornaBattito(int battito) {
  const int pagina = azioni_.pagina();
  if (pagina == PageId::kMenuFascia) azioni_.battitoPaginaFascia(battito);
  if (pagina == PageId::kRaceWidgetQuor) azioni_.battitoGara(battito);
  if (azioni_.registrazioneAttiva()) azioni_.beat(battito);
  azioni_.ultimoBattito(battito);
}

void StrapRelay::disconnettiFascia() {
  if (azioni_.pagina() == PageId::kMenuFascia) azioni_.connessionePaginaFascia(false);
  azioni_.battitoGara(0);
  azioni_.ultimoBattito(0);
  azioni_.fasciaConnessa(false);
  azioni_.beat(0);
}

void StrapRelay::connectingFascia() {
  if (azioni_.pagina() == PageId::kMenuFascia) azioni_.connectingPaginaFascia();
}

void StrapRelay::fasciaConnessa() { azioni_.fasciaConnessa(true); }
