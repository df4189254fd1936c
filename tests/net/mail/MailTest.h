#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "core/AcquisitionSettings.h"
#include "core/MailProviderSettings.h"
#include "tests/net/mail/MailServers.h"
#include "tests/support/RootTest.h"

// A test with the real mail servers on loopback and the process's mail
// settings pointing at them: the account "rider" of domain "box.test" with
// the password "secret" and the code "1234", trusting only the test's
// certificate. The settings are put back at the end.
class MailTest : public RootTest {
 protected:
  static constexpr const char* kUtente = "rider@box.test";
  static constexpr const char* kPassword = "secret";

  void SetUp() override {
    RootTest::SetUp();
    QString perche;
    if (!MailServers::disponibili(perche)) GTEST_SKIP() << perche.toStdString();
    salvataAcquisizione_ = std::make_unique<AcquisitionSettings>(acquisitionSettings);
    salvatoProvider_ = std::make_unique<MailProviderSettings>(mailProviderSettings);
    acquisitionSettings.setUserIMAP("rider");
    acquisitionSettings.setPasswordIMAP(kPassword);
    acquisitionSettings.setCodeIMAP("1234");
    mailProviderSettings.setDomain("box.test");
    mailProviderSettings.setImapHost("127.0.0.1");
    mailProviderSettings.setSmtpHost("127.0.0.1");
    nuoviServer();
  }

  // A fresh mail world: the servers (none started yet) and their certificate.
  void nuoviServer() {
    servers_.reset();
    servers_ = std::make_unique<MailServers>();
    ASSERT_TRUE(servers_->creaCertificato(futuro_, hostCertificato_)) << servers_->errore().toStdString();
    mailProviderSettings.setCaCertificates(servers_->certificato().toStdString());
  }

  void TearDown() override {
    servers_.reset();
    if (salvataAcquisizione_) acquisitionSettings = *salvataAcquisizione_;
    if (salvatoProvider_) mailProviderSettings = *salvatoProvider_;
    RootTest::TearDown();
  }

  void avviaImap(const QString& password = kPassword) {
    ASSERT_TRUE(servers_->avviaImap(kUtente, password)) << servers_->errore().toStdString();
    mailProviderSettings.setImapPort(servers_->portaImap());
  }
  void avviaSmtp(const QString& password = kPassword) {
    ASSERT_TRUE(servers_->avviaSmtp(kUtente, password)) << servers_->errore().toStdString();
    mailProviderSettings.setSmtpPort(servers_->portaSmtp());
  }

  // Set before SetUp: the certificate's validity and name.
  bool futuro_ = false;
  QString hostCertificato_ = "localhost";
  std::unique_ptr<MailServers> servers_;

 private:
  std::unique_ptr<AcquisitionSettings> salvataAcquisizione_;
  std::unique_ptr<MailProviderSettings> salvatoProvider_;
};
