#pragma once

#include <string>
#include <vector>

// The one way the program runs a fixed shell command line (mount, ip link,
// modprobe, date, poweroff...). On the board the line goes to /bin/sh; in
// simulation nothing runs: the line is logged and kept for tests to read.
namespace ShellCommand {

// Runs the line and answers its exit status (0 in simulation).
int run(const std::string& line);

// Quotes one argument for a command line, so that outside text (a file
// name, a WiFi name) can never change what the line does.
std::string quote(const std::string& argument);

// The lines run so far in simulation, oldest first, and a way to forget them.
std::vector<std::string> recorded();
void clearRecorded();

}  // namespace ShellCommand
