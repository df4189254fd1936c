/*
 * Asks the system for a free port with a probe server, closed again before the port is passed on.
 */
#include "tests/support/PortaBusVirtuale.h"

#include <QHostAddress>
#include <QTcpServer>

#include "platform/CanBusAccess.h"

std::uint16_t usaPortaBusVirtuale() {
  static const std::uint16_t porta = [] {
    QTcpServer prova;
    prova.listen(QHostAddress::LocalHost, 0);
    return static_cast<std::uint16_t>(prova.serverPort());
  }();
  CanBusAccess::setVirtualPort(porta);
  return porta;
}
