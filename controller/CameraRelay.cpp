/*
 * Passes camera commands out through the callbacks in azioni_ and the camera client's reports back
 * in. Link reports meet in collegata, which stores the state and then tells the page, the race
 * screen and the strap client. Search and pairing reports concern the page alone and leave no
 * state here.
 */
#include "controller/CameraRelay.h"

#include <QDebug>
#include <utility>

#include "controller/ClockMs.h"
#include "core/AcquisitionSettings.h"
#include "core/Time.h"
#include "pages/connect/MenuGopro.h"

CameraRelay::CameraRelay(Azioni azioni) : azioni_(std::move(azioni)) {}

void CameraRelay::abilitaGoproIniziale() {
  qDebug("START: fine chiamata gestione gopro iniziale %d", msDelGiornoDi(systemClockMs()));
  azioni_.goProConnessa(false);
  azioni_.attivaConnessioneGopro(acquisitionSettings.getGoProActive());
}

// Switching off reports the link as down at once. Switching on reports nothing yet, because the
// link counts as up only when collegata is told so.
void CameraRelay::abilitaGopro(bool abilita) {
  azioni_.attivaConnessioneGopro(abilita);
  if (!abilita) azioni_.goProConnessa(false);
}

void CameraRelay::spegni() {
  azioni_.attivaConnessioneGopro(false);
  azioni_.goProConnessa(false);
}

void CameraRelay::riprendi() { azioni_.attivaConnessioneGopro(acquisitionSettings.getGoProActive()); }

bool CameraRelay::isGoproConnessa() const { return !azioni_.avvioInCorso() && connessa_; }

void CameraRelay::collegata(bool connessa) {
  connessa_ = connessa;
  // The page is asked for again at each report and its pointer is not kept, since it is null
  // whenever the page is off screen; the report is then dropped.
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->aggiornaConnessione(connessa);
  azioni_.goproAttivaGara(connessa);
  azioni_.goProConnessa(connessa);
}

void CameraRelay::setConnettiGopro() { collegata(true); }

void CameraRelay::setDisconnettiGopro() { collegata(false); }

void CameraRelay::setPairingInCorso() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->setConnecting();
}

void CameraRelay::setPairingOk() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->setPairingFinito(true);
}

void CameraRelay::setPairingFallito() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->setPairingFinito(false);
}

void CameraRelay::setScansioneFinita() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->setScansioneFinita();
}

void CameraRelay::erroreScansioneGopro() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->erroreScansione();
}

void CameraRelay::nomeRicevuto() {
  if (MenuGopro* pagina = azioni_.paginaGopro()) pagina->aggiornaNome();
}
