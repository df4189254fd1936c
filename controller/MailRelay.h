#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Imap;
class RaceWidgetQuor;
class Smtp;

// The controller's share of the mail: it creates the two clients at the
// end of the start-up, keeps the IMAP state that the race screen's mail
// icon shows, brings received messages to the race screen, and hands the
// race screen's replies and box requests to the SMTP client. GUI thread.
class MailRelay : public QObject {
  Q_OBJECT
 public:
  // IMAP states as the race screen reads them.
  enum StatoImap { kConnesso = 0, kAutenticato = 1, kDisconnesso = 2 };

  MailRelay(RaceWidgetQuor* race, std::function<bool()> wifiConnesso);
  ~MailRelay() override;

  // The start-up's step: both clients on the stored account and the
  // provider's servers, wired, and reading on or off as stored.
  void creaClient();

  bool isImapAutenticato() const { return statoImap_ == kAutenticato; }
  int statoImap() const { return statoImap_; }
  void abilitaImap(bool on);
  void ricaricaCredenzialiMail();
  // The box request to the account's own address; false before the clients
  // exist or without a user name.
  bool inviaRichiestaBox(const QString& testo);

  Imap* imap() const { return imap_.get(); }
  Smtp* smtp() const { return smtp_.get(); }

 public slots:
  void setImapConnesso();
  void setImapAutenticato();
  void setImapDisconnesso();
  void handleSms(QString s, QString from);

 private:
  void setStato(StatoImap stato);

  RaceWidgetQuor* race_;
  std::function<bool()> wifiConnesso_;
  std::unique_ptr<Imap> imap_;
  std::unique_ptr<Smtp> smtp_;
  StatoImap statoImap_ = kDisconnesso;
};
