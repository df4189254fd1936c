#pragma once

#include <QCanBusFrame>
#include <QString>
#include <QVector>
#include <cstdint>

class QCanBusDevice;

// The one place that knows which CAN buses the program talks to: the
// kernel's SocketCAN interfaces on the board, Qt's virtual bus on localhost
// in simulation. Everything else names a bus by its interface, "can0" or
// "can1".
namespace CanBusAccess {

// "socketcan" on the board, "virtualcan" in simulation.
QString pluginName();
bool pluginAvailable();

// The virtual bus's server port. Each process has one: the first device it
// creates serves the bus there or joins the server already running there.
// Taken from KELVRA_VIRTUALCAN_PORT, else derived from the root folder's
// real path (20000-29999), so that the dashboard and boardsim of one root
// meet and two roots do not share a bus by chance; a test sets its own so
// that tests run in parallel.
std::uint16_t virtualPort();
void setVirtualPort(std::uint16_t port);
// The port the environment gives now, as virtualPort() takes it at its first use.
std::uint16_t chosenPort();

// The plugin's name of an interface: "can0" on the board,
// "tcp://127.0.0.1:PORT/can0" in simulation.
QString deviceName(const QString& interfaceName);

// A new, unconnected device of the interface; null (and a log line) when the
// plugin cannot make one. In simulation, the device of an interface brought
// up listen-only refuses to send (ListenOnlyCanDevice).
QCanBusDevice* createDevice(const QString& interfaceName);

// In simulation: how ShellCommand's "ip link set up IFACE type can ..." last
// brought the interface up, with " listen-only on" or without.
void setListenOnly(const QString& interfaceName, bool listenOnly);
bool isListenOnly(const QString& interfaceName);

// The virtual bus carries no error frames. In simulation the simulator sends
// a marker frame in their place, turned back into an error frame on reading;
// on the board both are the identity.
QCanBusFrame errorFrame(QCanBusFrame::FrameErrors errors);
QCanBusFrame receivedFrame(const QCanBusFrame& frame);
// The same for every frame of one read, in place.
void receivedFrames(QVector<QCanBusFrame>& frames);

}  // namespace CanBusAccess
