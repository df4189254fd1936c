/*
 * Adapts Qt Bluetooth to the program's BLE interfaces: the factories at the end create a scanner,
 * a link or an adapter, and a link in turn creates its services. Calls go straight to the wrapped
 * Qt object, and its signals are re-emitted as those of the base class. Each wrapper is the
 * QObject parent of its Qt object, so deleting the wrapper deletes both. Callers name
 * characteristics and descriptors by UUID, and the wrappers look up the Qt objects on each call.
 */
#include "platform/QtBluetoothLe.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>

#include "platform/BleAdapter.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"

// The seam's objects over the Qt Bluetooth classes: each owns its Qt object
// and passes its signals on.
namespace {

class Scanner final : public BleScanner {
 public:
  explicit Scanner(QObject* parent) : BleScanner(parent), agente_(new QBluetoothDeviceDiscoveryAgent(this)) {
    agente_->setLowEnergyDiscoveryTimeout(BluetoothLe::kDurataScansioneMs);
    // The device info goes through conNomePulito first, so listeners get its result rather than
    // Qt's own object.
    connect(agente_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            [this](const QBluetoothDeviceInfo& info) {
              emit deviceDiscovered(BluetoothLe::conNomePulito(info));
            });
    connect(agente_, &QBluetoothDeviceDiscoveryAgent::finished, this, &BleScanner::finished);
    // In Qt 5 error names both a getter and a signal, so QOverload picks the signal by its
    // parameter type. The other error connections below need it for the same reason, except the
    // adapter's, which has no such getter.
    connect(agente_,
            QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error),
            this, &BleScanner::error);
  }
  void start() override {
    // A start during a running scan is ignored, so the scan keeps its timing and results.
    // LowEnergyMethod leaves out the search for classic devices.
    if (!agente_->isActive()) agente_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
  }
  void stop() override { agente_->stop(); }
  bool isActive() const override { return agente_->isActive(); }

 private:
  QBluetoothDeviceDiscoveryAgent* agente_;
};

class Service final : public BleService {
 public:
  Service(QLowEnergyService* servizio, QObject* parent) : BleService(parent), servizio_(servizio) {
    // createServiceObject was called without a parent, so the wrapper takes ownership here;
    // otherwise the Qt service would outlive it.
    servizio_->setParent(this);
    connect(servizio_, &QLowEnergyService::stateChanged, this, &BleService::stateChanged);
    // Listeners get the UUID and the new value, not Qt's characteristic object.
    connect(servizio_, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic& c, const QByteArray& valore) {
              emit characteristicChanged(c.uuid(), valore);
            });
    connect(servizio_, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), this,
            &BleService::error);
  }
  QLowEnergyService::ServiceState state() const override { return servizio_->state(); }
  void discoverDetails() override { servizio_->discoverDetails(); }
  QList<QBluetoothUuid> characteristics() const override {
    QList<QBluetoothUuid> uuid;
    for (const QLowEnergyCharacteristic& c : servizio_->characteristics()) uuid.append(c.uuid());
    return uuid;
  }
  bool hasCharacteristic(const QBluetoothUuid& c) const override {
    // Qt returns an invalid object for an unknown UUID, so this also answers false until
    // discoverDetails has brought the characteristics in.
    return servizio_->characteristic(c).isValid();
  }
  bool hasDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d) const override {
    // An invalid characteristic yields an invalid descriptor, so the chained lookup needs no check
    // in between.
    return servizio_->characteristic(c).descriptor(d).isValid();
  }
  // Gives the value Qt holds locally without asking the device; it is empty for an unknown
  // characteristic.
  QByteArray value(const QBluetoothUuid& c) const override { return servizio_->characteristic(c).value(); }
  void writeCharacteristic(const QBluetoothUuid& c, const QByteArray& valore) override {
    const QLowEnergyCharacteristic caratteristica = servizio_->characteristic(c);
    // A write to an unknown characteristic is dropped without an error signal; callers that need
    // to know ask hasCharacteristic first.
    if (caratteristica.isValid()) servizio_->writeCharacteristic(caratteristica, valore);
  }
  void writeDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d, const QByteArray& valore) override {
    const QLowEnergyDescriptor descrittore = servizio_->characteristic(c).descriptor(d);
    // Dropped silently when either the characteristic or the descriptor is unknown, as in
    // writeCharacteristic.
    if (descrittore.isValid()) servizio_->writeDescriptor(descrittore, valore);
  }

 private:
  QLowEnergyService* servizio_;
};

class Link final : public BleLink {
 public:
  Link(const QBluetoothDeviceInfo& device, QObject* parent)
      : BleLink(parent), controllore_(QLowEnergyController::createCentral(device, this)) {
    connect(controllore_, &QLowEnergyController::connected, this, &BleLink::connected);
    connect(controllore_, &QLowEnergyController::disconnected, this, &BleLink::disconnected);
    connect(controllore_, &QLowEnergyController::serviceDiscovered, this, &BleLink::serviceDiscovered);
    connect(controllore_, &QLowEnergyController::discoveryFinished, this, &BleLink::discoveryFinished);
    connect(controllore_, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            &BleLink::error);
  }
  void setRandomAddress() override {
    // The address type is used when connecting, so this must come before connectToDevice to have
    // an effect.
    controllore_->setRemoteAddressType(QLowEnergyController::RandomAddress);
  }
  void connectToDevice() override { controllore_->connectToDevice(); }
  void disconnectFromDevice() override { controllore_->disconnectFromDevice(); }
  void discoverServices() override { controllore_->discoverServices(); }
  BleService* createService(const QBluetoothUuid& service, QObject* parent) override {
    QLowEnergyService* servizio = controllore_->createServiceObject(service);
    // Null when the controller has no such service, for instance before it has been discovered, so
    // callers must check. The new wrapper belongs to the parent passed in, not to this link.
    return servizio == nullptr ? nullptr : new Service(servizio, parent);
  }

 private:
  QLowEnergyController* controllore_;
};

class Adapter final : public BleAdapter {
 public:
  explicit Adapter(QObject* parent) : BleAdapter(parent), adattatore_(new QBluetoothLocalDevice(this)) {
    connect(adattatore_, &QBluetoothLocalDevice::pairingFinished, this, &BleAdapter::pairingFinished);
    connect(adattatore_, &QBluetoothLocalDevice::error, this, &BleAdapter::error);
  }
  QString address() const override { return adattatore_->address().toString(); }
  QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress& device) const override {
    return adattatore_->pairingStatus(device);
  }
  void requestPairing(const QBluetoothAddress& device, QBluetoothLocalDevice::Pairing pairing) override {
    // The outcome arrives later through pairingFinished or error, not from this call.
    adattatore_->requestPairing(device, pairing);
  }

 private:
  QBluetoothLocalDevice* adattatore_;
};

}  // namespace

// Here and in the two factories below, the parent passed in owns the result; with a null parent
// the caller must delete it.
BleScanner* QtBluetoothLe::creaScanner(QObject* parent) { return new Scanner(parent); }

BleLink* QtBluetoothLe::creaLink(const QBluetoothDeviceInfo& device, QObject* parent) {
  return new Link(device, parent);
}

BleAdapter* QtBluetoothLe::creaAdapter(QObject* parent) { return new Adapter(parent); }
