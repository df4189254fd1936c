#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A certificate for localhost and 127.0.0.1 made for one test (the mail
// tests' script, on python3-cryptography), which only that test trusts:
// DIR/cert.pem and DIR/key.pem. Needs KELVRA_MAIL_SERVERS_PY.
class TestCertificate {
 public:
  TestCertificate() {
#ifdef KELVRA_MAIL_SERVERS_PY
    made_ = dir_.isValid() &&
            QProcess::execute("/usr/bin/python3", {KELVRA_MAIL_SERVERS_PY, "cert", dir_.path()}) == 0;
#endif
  }
  bool made() const { return made_; }
  QString cert() const { return dir_.filePath("cert.pem"); }
  QString key() const { return dir_.filePath("key.pem"); }

 private:
  QTemporaryDir dir_;
  bool made_ = false;
};
