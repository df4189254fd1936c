#pragma once

#include <QByteArray>
#include <QObject>
#include <string>

// The lap service's login as the account page tests it, on an access
// manager of its own in the GUI thread: the page connects to these signals
// for the time of a test and asks for a token. Implemented in net/, handed
// to the page by the page factory.
class LapServiceLoginAccess : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void richiediToken(const std::string& utente, const std::string& password) = 0;

 signals:
  // The answer's HTTP status and its text up to the first NUL (empty for a
  // failure without one).
  void finished(int statoHttp, QByteArray testo);
  // The service's certificate was refused: the request fails.
  void sslErrors(int statoHttp, QByteArray testo);
};
