#pragma once

#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class EditableMail;
class EditablePinLabel;
class ImapClientAccess;
class PageRows;
class QLabel;
class QTimer;
class SmtpClientAccess;

// Page 81, the mail account of the rider messages: mail on or off, user
// name (the provider's domain beside it), password (shown masked while not
// edited), the access code subjects begin with, how long a message stays on
// the race screen, and a test of the account against both servers with the
// page's own pair of clients in test mode. Ending an edit stores it all.
class MenuImap : public Page {
  Q_OBJECT
 public:
  static constexpr int kDurataTestMs = 15000;

  // The page takes the test clients (their QObject parent becomes the page).
  MenuImap(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, ImapClientAccess* imapTest,
           SmtpClientAccess* smtpTest);

  // The text of a display-time index on this page; index 7 has none.
  static QString testoTempo(int indice);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  void eseguiTest();
  void imapConnesso();
  void imapAutenticato();
  void smtpConnesso();
  void smtpAutenticato();
  void erroreImap();
  void erroreSmtp();
  void timeoutImap();
  void timeoutSmtp();
  void avvisoCertificato();

 private:
  void salvaCredenziali();
  void aggiornaValori();
  void nascondiStato();
  void stato(QLabel* label, const QString& testo, const QColor* colore = nullptr);
  void modificaSu(bool su);

  CockpitAccess* cockpit;
  ImapClientAccess* imapTest;
  SmtpClientAccess* smtpTest;
  PageRows* rows;
  EditableMail* utente;
  QLabel* dominio;
  EditableLabel* password;
  EditablePinLabel* codice;
  QLabel* data;
  QLabel* statoImap;
  QLabel* statoSmtp;
  QLabel* senzaWifi;
  QTimer* timerTestImap;
  QTimer* timerTestSmtp;
  int rigaCorrente = 0;
  bool modifica = false;
  bool mailAttiva = false;
  int indiceTempo = 0;
  bool imapCollegato = false;
  bool imapAutenticatoOk = false;
  bool smtpCollegato = false;
  bool smtpAutenticatoOk = false;
  bool imapErrore = false;
  bool smtpErrore = false;
};
