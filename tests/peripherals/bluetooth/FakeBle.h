/*
 * Lets a test play the radio and the remote device without Bluetooth hardware. FakeBle makes the
 * scanners, links and adapter, and a FakeLink makes the FakeService objects. Requests from the
 * client change counters, flags or lists and emit nothing; the test then calls methods such as
 * finisce(), scopre() or trovaServizi() to send the answer. Those methods update the fake's state
 * before they emit, so a slot that reads it back sees the new value.
 */
#pragma once

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <utility>
#include <vector>

#include "platform/BleAdapter.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"
#include "platform/BluetoothLe.h"

// The Bluetooth LE seam played by the test: every object the clients make
// is kept (weakly: the clients delete them), records what it was asked,
// and reports only when the test makes it.

class FakeScanner : public BleScanner {
 public:
  using BleScanner::BleScanner;
  void start() override {
    ++avvii;
    attiva = true;
  }
  // No finished() follows, so a client that stops a scan gets no signal for it from here.
  void stop() override { attiva = false; }
  bool isActive() const override { return attiva; }

  void vede(const QBluetoothDeviceInfo& info) { emit deviceDiscovered(info); }
  void finisce() {
    // Cleared before the signal because a slot may call start() again; clearing it afterwards
    // would mark that new scan as stopped.
    attiva = false;
    emit finished();
  }
  void sbaglia(QBluetoothDeviceDiscoveryAgent::Error e) {
    attiva = false;
    emit error(e);
  }

  // Counts the starts over the scanner's whole life, so a search that scans again on the same
  // object shows up here.
  int avvii = 0;
  bool attiva = false;
};

class FakeService : public BleService {
 public:
  struct Caratteristica {
    QBluetoothUuid uuid;
    QByteArray valore;
    QList<QBluetoothUuid> descrittori;
  };
  FakeService(QBluetoothUuid uuid, QObject* parent) : BleService(parent), uuid(std::move(uuid)) {}

  QLowEnergyService::ServiceState state() const override { return stato; }
  // The state stays at DiscoveryRequired until the test calls scopre().
  void discoverDetails() override { ++richiesteDettagli; }
  QList<QBluetoothUuid> characteristics() const override {
    QList<QBluetoothUuid> u;
    for (const Caratteristica& c : caratteristiche) u.append(c.uuid);
    return u;
  }
  bool hasCharacteristic(const QBluetoothUuid& c) const override { return trova(c) != nullptr; }
  bool hasDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d) const override {
    return trova(c) != nullptr && trova(c)->descrittori.contains(d);
  }
  // An unknown characteristic and a known one without a value both give an empty array;
  // hasCharacteristic() tells them apart.
  QByteArray value(const QBluetoothUuid& c) const override {
    return trova(c) ? trova(c)->valore : QByteArray();
  }
  // The write is kept even when the characteristic is not in the list, and no confirmation is
  // emitted.
  void writeCharacteristic(const QBluetoothUuid& c, const QByteArray& v) override {
    scritture.push_back({c, v});
  }
  // The descriptor's uuid is not kept: an entry holds the characteristic it belongs to and the
  // value.
  void writeDescriptor(const QBluetoothUuid& c, const QBluetoothUuid&, const QByteArray& v) override {
    descrittoriScritti.push_back({c, v});
  }

  // The details discovered: these characteristics.
  void scopre(QList<Caratteristica> c) {
    caratteristiche = std::move(c);
    stato = QLowEnergyService::ServiceDiscovered;
    emit stateChanged(stato);
  }
  void notifica(const QBluetoothUuid& c, const QByteArray& v) { emit characteristicChanged(c, v); }
  // The writes of a characteristic, in order.
  std::vector<QByteArray> scrittureDi(const QBluetoothUuid& c) const {
    std::vector<QByteArray> v;
    for (const auto& s : scritture)
      if (s.first == c) v.push_back(s.second);
    return v;
  }

  QBluetoothUuid uuid;
  QLowEnergyService::ServiceState stato = QLowEnergyService::DiscoveryRequired;
  QList<Caratteristica> caratteristiche;
  int richiesteDettagli = 0;
  std::vector<std::pair<QBluetoothUuid, QByteArray>> scritture;
  std::vector<std::pair<QBluetoothUuid, QByteArray>> descrittoriScritti;

 private:
  // The pointer leads into caratteristiche, so it must not be held across a scopre(), which
  // replaces the list.
  const Caratteristica* trova(const QBluetoothUuid& c) const {
    for (const Caratteristica& x : caratteristiche)
      if (x.uuid == c) return &x;
    return nullptr;
  }
};

class FakeLink : public BleLink {
 public:
  FakeLink(QString indirizzo, QObject* parent) : BleLink(parent), indirizzo(std::move(indirizzo)) {}

  void setRandomAddress() override { casuale = true; }
  void connectToDevice() override { ++connessioni; }
  void disconnectFromDevice() override { ++disconnessioni; }
  void discoverServices() override { ++scoperte; }
  BleService* createService(const QBluetoothUuid& s, QObject* parent) override {
    // A service can be created once trovaServizi() has reported it; before that the client gets
    // null and has to cope with it.
    if (!serviziTrovati.contains(s)) return nullptr;
    // The parent given by the client owns the service; servizi holds a QPointer that turns null
    // when it is deleted.
    auto* servizio = new FakeService(s, parent);
    servizi.append(servizio);
    return servizio;
  }

  void collega() { emit connected(); }
  void scollega() { emit disconnected(); }
  void sbaglia(QLowEnergyController::Error e) { emit error(e); }
  // Service discovery reports these, then ends.
  void trovaServizi(const QList<QBluetoothUuid>& s) {
    for (const QBluetoothUuid& u : s) {
      // The list is not emptied on a new connection, so a service reported again is in it twice;
      // createService() asks just whether it is there.
      serviziTrovati.append(u);
      emit serviceDiscovered(u);
    }
    emit discoveryFinished();
  }
  // The last object made of a service, null when none is left.
  FakeService* servizio(const QBluetoothUuid& s) const {
    // Searched from the end because, after a reconnection, an older object of the same service may
    // still be waiting for its deletion.
    for (int i = servizi.size() - 1; i >= 0; --i)
      if (servizi[i] && servizi[i]->uuid == s) return servizi[i];
    return nullptr;
  }

  QString indirizzo;
  bool casuale = false;
  int connessioni = 0;
  int disconnessioni = 0;
  int scoperte = 0;
  QList<QBluetoothUuid> serviziTrovati;
  QList<QPointer<FakeService>> servizi;
};

class FakeAdapter : public BleAdapter {
 public:
  using BleAdapter::BleAdapter;
  QString address() const override { return QStringLiteral("00:11:22:33:44:55"); }
  QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress& d) const override {
    // The key is the text form of the address, upper-case with colons, so entries put in by hand
    // must be written that way; an address not in the map counts as unpaired.
    return stati.value(d.toString(), QBluetoothLocalDevice::Unpaired);
  }
  // The pairing state does not change here; the outcome comes with finisce() or sbaglia().
  void requestPairing(const QBluetoothAddress& d, QBluetoothLocalDevice::Pairing p) override {
    richieste.push_back({d.toString(), p});
  }
  void finisce(const QString& d, QBluetoothLocalDevice::Pairing p) {
    stati.insert(d, p);
    emit pairingFinished(QBluetoothAddress(d), p);
  }
  void sbaglia() { emit error(QBluetoothLocalDevice::PairingError); }

  QMap<QString, QBluetoothLocalDevice::Pairing> stati;
  std::vector<std::pair<QString, QBluetoothLocalDevice::Pairing>> richieste;
};

class FakeBle : public BluetoothLe {
 public:
  BleScanner* creaScanner(QObject* parent) override {
    auto* s = new FakeScanner(parent);
    scanner.append(s);
    return s;
  }
  BleLink* creaLink(const QBluetoothDeviceInfo& device, QObject* parent) override {
    auto* l = new FakeLink(device.address().toString(), parent);
    link.append(l);
    return l;
  }
  BleAdapter* creaAdapter(QObject* parent) override {
    adattatore = new FakeAdapter(parent);
    return adattatore;
  }

  // The last link made, null when it is gone.
  FakeLink* ultimo() const { return link.isEmpty() ? nullptr : link.last().data(); }
  int vivi() const {
    int n = 0;
    // A link removed with deleteLater() still counts until its deletion event has been delivered.
    for (const QPointer<FakeLink>& l : link) n += l ? 1 : 0;
    return n;
  }

  QList<QPointer<FakeScanner>> scanner;
  QList<QPointer<FakeLink>> link;
  QPointer<FakeAdapter> adattatore;
};

// A device record as a scan reports it.
inline QBluetoothDeviceInfo dispositivo(const QString& indirizzo, const QString& nome,
                                        QList<QBluetoothUuid> servizi = {}, bool lowEnergy = true) {
  QBluetoothDeviceInfo info(QBluetoothAddress(indirizzo), nome, 0);
  info.setCoreConfigurations(lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                       : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
  info.setServiceUuids(servizi.toVector());
  return info;
}
