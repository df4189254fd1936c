/*
 * Registers the two defaults, then loads the file. Getters take the shared lock and setters the
 * other one, because the network thread reads while another may write.
 */
#include "core/LapServiceSettings.h"

#include "platform/RootFolder.h"

LapServiceSettings::LapServiceSettings(const std::string& path) : SettingsFile(path) {
  store_.addString("baseAddress", RootFolder::isSimulation() ? kIndirizzoSimulazione : kIndirizzoServizio);
  store_.addString("caCertificates", "");
  load();
}

std::string LapServiceSettings::getBaseAddress() const {
  const auto lock = lockStoreShared();
  // The string is built before the lock is released, so the caller holds its own copy.
  return store_.getString("baseAddress");
}

std::string LapServiceSettings::getCaCertificates() const {
  const auto lock = lockStoreShared();
  return store_.getString("caCertificates");
}

void LapServiceSettings::setBaseAddress(const std::string& value) {
  const auto lock = lockStore();
  store_.setString("baseAddress", value);
}

void LapServiceSettings::setCaCertificates(const std::string& value) {
  const auto lock = lockStore();
  store_.setString("caCertificates", value);
}
