#pragma once

#include <QByteArray>
#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class EditableMail;
class LapServiceLoginAccess;
class PageRows;
class QDialog;
class QLabel;
class QTimer;

// Page 50, the online lap service's account: upload on or off, a test of
// the account (a login with the stored user and password), whether the
// laps are public, the user name and the password (masked while not
// edited). Ending an edit stores the account and hands it to the upload
// client; leaving stores nothing.
class MenuKelvraLaps : public Page {
  Q_OBJECT
 public:
  static constexpr int kAttesaMs = 60000;
  static constexpr int kAvvisoMs = 4000;

  // The page takes the login (its QObject parent becomes the page).
  MenuKelvraLaps(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                 LapServiceLoginAccess* login);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;
  void aggiornaMenu();
  void fineTimer();
  void handleNetworkData(int statoHttp, QByteArray testo);
  void handleSSLErrors(int statoHttp, QByteArray testo);

 private:
  void verificaConnessione();
  void scollega();
  // A long user name or password in smaller letters rather than cut.
  static void adatta(QLabel* valore, const QString& testo);

  CockpitAccess* cockpit;
  LapServiceLoginAccess* login;
  PageRows* rows;
  EditableMail* utente;
  EditableMail* password;
  // The password itself; its label shows the mask.
  QString passwordTesto;
  QTimer* timer;
  QDialog* attesa = nullptr;
  int riga = 0;
  bool modifica = false;
  bool servizioAttivo = false;
  bool pubblici = false;
  bool rispostaRicevuta = false;
};
