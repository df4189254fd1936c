/*
 * Builds the upload client and its access manager on a network thread of their own, and feeds them
 * through queued signals so that the GUI thread does not wait for the network. crea must come
 * before collega, which connects to the client made there; the destructor stops the thread and so
 * releases both objects.
 */
#include "controller/LapServiceRelay.h"

#include <QNetworkAccessManager>
#include <QThread>

#include "controller/Cockpit.h"
#include "core/Edition.h"
#include "display/RaceWidgetQuor.h"
#include "net/GestoreInternet.h"

LapServiceRelay::~LapServiceRelay() {
  // Null when crea was not called. Otherwise the event loop must end and be waited for, because
  // deleting a running QThread aborts the program.
  if (thread_ == nullptr) return;
  thread_->quit();
  thread_->wait();
  delete thread_;
}

void LapServiceRelay::crea() {
  manager_ = new QNetworkAccessManager();
  thread_ = new QThread();
  thread_->start(QThread::InheritPriority);
  // Both objects are made without a parent, since Qt refuses to move an object that has one.
  manager_->moveToThread(thread_);
  client_ = new GestoreInternet(manager_);
  client_->moveToThread(thread_);
  // They live in the network thread, so they must be deleted there; the client's deletion is
  // posted first because it was given the manager.
  QObject::connect(thread_, &QThread::finished, client_, &QObject::deleteLater);
  QObject::connect(thread_, &QThread::finished, manager_, &QObject::deleteLater);
}

void LapServiceRelay::collega(Cockpit& cockpit, RaceWidgetQuor& schermo) {
  // Queued calls carry copies of their arguments and run in the network thread in the order of
  // emission.
  const Qt::ConnectionType q = Qt::QueuedConnection;
  QObject::connect(&cockpit, &Cockpit::nuovaSessione, client_, &GestoreInternet::nuovaSessione, q);
  QObject::connect(&cockpit, &Cockpit::nuovoSplit1, client_, &GestoreInternet::nuovoSplit1, q);
  QObject::connect(&cockpit, &Cockpit::nuovoSplit2, client_, &GestoreInternet::nuovoSplit2, q);
  QObject::connect(&cockpit, &Cockpit::nuovoSplit3, client_, &GestoreInternet::nuovoSplit3, q);
  QObject::connect(&cockpit, &Cockpit::nuovoTragardo, client_, &GestoreInternet::nuovoTragardo, q);
  QObject::connect(&cockpit, &Cockpit::numeroIntertempi, client_, &GestoreInternet::aggiornaNumeroIntertempi,
                   q);
  QObject::connect(&cockpit, &Cockpit::abilitaConnessione, client_, &GestoreInternet::abilitaConnessione, q);
  QObject::connect(&cockpit, &Cockpit::aggiornaCredenziali, client_, &GestoreInternet::aggiornaCredenziali,
                   q);
  QObject::connect(&schermo, &RaceWidgetQuor::nuoviDatiCircuiti, client_, &GestoreInternet::nuoviDatiCircuiti,
                   q);
  // A GPS fix before this stage has already found the circuit: without these
  // the uploads would carry no circuit and one sector until the next change.
  cockpit.emettiNumeroIntertempi();
  // The other editions keep the service off: it hears of no circuit.
  if constexpr (Edition::fullDashboard) schermo.inviaDatiCircuito();
}
