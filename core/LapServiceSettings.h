#pragma once

#include <string>

#include "core/SettingsFile.h"

// The online lap service: its base address (scheme, host and port, to which
// "/_api/login" and "/_api/load_lap" are appended) and the certificates its
// TLS connections trust (a PEM file; empty: the system's). On the board the
// service's address; in simulation a stand-in on loopback, so that nothing
// a simulation sends leaves this machine. Read by the network thread.
class LapServiceSettings : public SettingsFile {
 public:
  static constexpr const char* kIndirizzoServizio = "https://www.kelvralaps.com";
  static constexpr const char* kIndirizzoSimulazione = "https://127.0.0.1:8443";

  explicit LapServiceSettings(const std::string& path);

  std::string getBaseAddress() const;
  std::string getCaCertificates() const;
  void setBaseAddress(const std::string& value);
  void setCaCertificates(const std::string& value);
};

// The process's lap service (defined in app/ with the other global objects).
extern LapServiceSettings lapServiceSettings;
