#pragma once

#include <QObject>
#include <QString>

// The two mail clients as the mail settings page drives its own test pair:
// it calls these slots and connects to these signals. The clients
// implement them (net/mail/), the page factory hands a pair to the page.

class ImapClientAccess : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  // The connection is up (the encryption handshake follows); the login was
  // accepted; the connection closed.
  void connesso();
  void autenticato();
  void disconnesso();
  // A rider message: the subject's text after the access code, and the
  // sender's address.
  void testoRicevuto(QString testo, QString from);
  // The server's certificate is not valid yet: the clock is behind.
  void certificatoScaduto();
  void erroreConnessione();

 public slots:
  virtual void attivaLettura(bool on) = 0;
  virtual void aggiornaLettura() = 0;
  virtual void ricaricaCredenziali() = 0;

 public:
  // Whether TLS is there, and the TLS library's build and run-time versions.
  virtual QString statoTls() const = 0;
};

class SmtpClientAccess : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void connesso();
  void autenticato();
  void erroreConnessione();

 public slots:
  virtual void inviaMail(QString from, QString to, QString subject, QString body) = 0;
  virtual void chiudi() = 0;
  virtual void ricaricaCredenziali() = 0;
};
