/*
 * Lists interfaces with their IPv4 addresses, from Qt on the board and from SimWifiWorld in
 * simulation. In both cases an interface that is down stays in the list with no addresses.
 */
#include "platform/NetworkInterfaces.h"

#include <QNetworkInterface>
#include <filesystem>

#include "platform/RootFolder.h"
#include "platform/SimWifiWorld.h"

namespace NetworkInterfaces {

namespace {

std::vector<Interface> simulated() {
  std::vector<Interface> list{{"lo", {"127.0.0.1"}}};
  for (const char* name : {"wlan0", "wlan1"}) {
    if (!SimWifiWorld::exists(name)) continue;
    Interface i{name, {}};
    const std::string state = SimWifiWorld::read(name);
    // The prefix "up " is three characters long, so substr(3) leaves the address text. With a
    // state of another form the interface is listed without an address.
    if (state.rfind("up ", 0) == 0) i.ipv4.push_back(state.substr(3));
    list.push_back(i);
  }
  return list;
}

}  // namespace

std::vector<Interface> list() {
  if (RootFolder::isSimulation()) return simulated();
  std::vector<Interface> result;
  for (const QNetworkInterface& q : QNetworkInterface::allInterfaces()) {
    Interface i{q.name().toStdString(), {}};
    if (q.flags().testFlag(QNetworkInterface::IsUp))
      for (const QNetworkAddressEntry& entry : q.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
          i.ipv4.push_back(entry.ip().toString().toStdString());
    result.push_back(i);
  }
  return result;
}

bool accessPointRunning() {
  return std::filesystem::exists(RootFolder::resolve(SimWifiWorld::kHostapdControl));
}

}  // namespace NetworkInterfaces
