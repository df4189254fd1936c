#pragma once

#include <string>

#include "core/SettingsFile.h"

// The mail provider that carries the rider messages: its IMAP and SMTP
// servers (implicit TLS), the domain that completes the account's user name
// into its address, the certificates the mail connections trust, and the
// maps service whose link the replies carry for the position. On the board
// the defaults; in simulation a file pointing at servers on loopback.
// GUI thread only.
class MailProviderSettings : public SettingsFile {
 public:
  explicit MailProviderSettings(const std::string& path);

  std::string getImapHost() const { return store_.getString("imapHost"); }
  unsigned getImapPort() const { return store_.getUInt("imapPort"); }
  std::string getSmtpHost() const { return store_.getString("smtpHost"); }
  unsigned getSmtpPort() const { return store_.getUInt("smtpPort"); }
  std::string getDomain() const { return store_.getString("domain"); }
  // A PEM file: when set, the mail connections trust exactly its
  // certificates; when empty, the system's.
  std::string getCaCertificates() const { return store_.getString("caCertificates"); }
  std::string getMapsEndpoint() const { return store_.getString("mapsEndpoint"); }

  void setImapHost(const std::string& value) { store_.setString("imapHost", value); }
  void setImapPort(unsigned value) { store_.setUInt("imapPort", value); }
  void setSmtpHost(const std::string& value) { store_.setString("smtpHost", value); }
  void setSmtpPort(unsigned value) { store_.setUInt("smtpPort", value); }
  void setDomain(const std::string& value) { store_.setString("domain", value); }
  void setCaCertificates(const std::string& value) { store_.setString("caCertificates", value); }
  void setMapsEndpoint(const std::string& value) { store_.setString("mapsEndpoint", value); }
};

// The process's mail provider (defined in app/ with the other global objects).
extern MailProviderSettings mailProviderSettings;
