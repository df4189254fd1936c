#pragma once

#include <string>
#include <vector>

#include <functional>

// The one way the program runs a fixed shell command line (mount, ip link,
// modprobe, date, poweroff...). On the board the line goes to /bin/sh; in
// simulation nothing runs: the line is logged and kept for tests to read,
// and only the effects the program relies on happen inside the root folder:
//   mount [-o OPTIONS] [-t TYPE] DEVICE TARGET, umount TARGET   through Mount
//   echo TEXT > FILE (also inside sh -c "...")  for a FILE under /proc or /sys
//   ip link set up IFACE type can ... [listen-only on]  the CAN interface's mode
//   poweroff                                    the power-off handler
//   connmanctl enable|disable wifi, ifup|ifdown wlan1, /etc/init.d/hostapd
//   start|stop, /usr/sbin/udhcpd                on the simulated WiFi world
//                                               (platform/SimWifiWorld)
// Everything else (date -s, tar, modprobe, init scripts...) is recorded only:
// never the machine's own clock, power or services.
namespace ShellCommand {

// Runs the line and answers its exit status (in simulation 0, or 32 for a
// mount or umount that fails, as mount(8) answers).
int run(const std::string& line);

// Simulation: what "poweroff" does. By default it ends the application's
// event loop, so that the program stops as the board would; tests count it.
void setPowerOffHandler(std::function<void()> handler);

// Runs a program of the board with its arguments, no shell between (for a
// value that comes from outside), and answers its exit status. In
// simulation it is recorded as the line it would be, each argument with a
// blank quoted, and not run.
int runProgram(const std::vector<std::string>& arguments);
// That line.
std::string lineOf(const std::vector<std::string>& arguments);

// Quotes one argument for a command line, so that outside text (a file
// name, a WiFi name) can never change what the line does.
std::string quote(const std::string& argument);

// The lines run so far in simulation, oldest first, and a way to forget them.
std::vector<std::string> recorded();
void clearRecorded();

}  // namespace ShellCommand
