#pragma once

#include "ui/Page.h"

class DataFileManager;
class QDialog;
class QLabel;
class QTableWidget;

// Page 9: the recorded data, one row per session or per day as the
// acquisition setting mostraSessioni chooses, copied to the USB key or
// deleted. Rows state: UP/DN short move the row, DN long selects (a first
// DN long also opens the action bar), UP long leaves. Actions state: UP/DN
// short move along "download", "cancella", "download tutto", "cancella
// tutto", DN long runs one, UP long returns to the rows. A deletion asks
// first: DN short confirms, UP short cancels. A copy tells the rider which
// session failed and why; nothing partial is left on the key.
class DownloadPage : public Page {
  Q_OBJECT
 public:
  DownloadPage(QWidget* parent, GuiController* controller, DataFileManager* fileManager);

  void impostaModalita(bool sessioni);
  void mostraConferma(bool mostra);
  void copiaSuChiavetta(int indice, bool tutto);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}
  void azzeraSelzioni();

 private:
  static constexpr int kActions = 4;
  void evidenzia(int azione, bool acceso);
  void seleziona();
  void eseguiAzione();
  void cancellaConfermata();
  // The selection line in yellow with the text, or back in white.
  void scriviSelezione(const QString& testo, bool inCorso);

  QTableWidget* tabella;
  QLabel* azioni[kActions];
  QLabel* etichettaSelezione;
  QLabel* intestazione;
  QDialog* dialogoConferma = nullptr;
  DataFileManager* fileManager;
  int rigaSelezionata = -1;
  int indiceSelezionato = 0;
  int azioneCorrente = -1;
  bool modoAzioni = false;
  int confermaInAttesa = 0;
  bool mostraSessioni = false;
};
