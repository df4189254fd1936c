/*
 * Registers the defaults before loading the file. Both ports expect TLS from the first byte, so a
 * STARTTLS port would not fit.
 */
#include "core/MailProviderSettings.h"

MailProviderSettings::MailProviderSettings(const std::string& path) : SettingsFile(path) {
  store_.addString("imapHost", "imap.gmail.com");
  store_.addUInt("imapPort", 993);
  store_.addString("smtpHost", "smtp.gmail.com");
  store_.addUInt("smtpPort", 465);
  store_.addString("domain", "gmail.com");
  store_.addString("caCertificates", "");
  store_.addString("mapsEndpoint", "https://www.google.com");
  load();
}
