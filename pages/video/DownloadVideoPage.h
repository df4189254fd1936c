#pragma once

#include "ui/Page.h"

class CockpitAccess;
class QDialog;
class QLabel;
class QTableWidget;
class VideoIndexAccess;

// Page 38: the videos recorded on the SD card, newest first, copied to the
// USB key or deleted. List: UP/DN short move the row, DN long selects (a
// first DN long also opens the action row), UP long leaves. Action row:
// UP/DN short move along "download", "cancella", "download tutto",
// "cancella tutto", DN long runs one, UP long returns to the list. A
// deletion asks first: DN short confirms, UP short cancels. Every outcome
// is told as it is: a copy that failed names the file and why, a deletion
// that failed says so. While a copy or a deletion runs (the progress window
// and the notices let events through) the keys do nothing.
class DownloadVideoPage : public Page {
  Q_OBJECT
 public:
  DownloadVideoPage(QWidget* parent, GuiController* controller, VideoIndexAccess* video,
                    CockpitAccess* cockpit);

  void mostraConferma(bool mostra);
  void copiaSuChiavetta(int posizione, bool tutto);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}
  void azzeraSelzioni();

 private:
  static constexpr int kAzioni = 4;
  void evidenzia(int azione, bool acceso);
  void seleziona();
  void eseguiAzione();
  void cancellaConfermata();
  void scriviSelezione(const QString& testo, bool inCorso);

  QTableWidget* tabella;
  QLabel* azioni[kAzioni];
  QLabel* etichettaSelezione;
  QDialog* dialogoConferma = nullptr;
  VideoIndexAccess* video;
  [[maybe_unused]] CockpitAccess* cockpit;
  int rigaSelezionata = -1;
  int voceSelezionata = 0;
  int azioneCorrente = -1;
  bool modoAzioni = false;
  int confermaInAttesa = 0;
  // A copy or a deletion is running.
  bool occupato = false;
};
