#pragma once

#include <QString>
#include <string>

#include "ui/Page.h"

class QDialog;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// A list of recorded files to copy to the USB key or delete, as the data and
// the video download pages show them: a header line, the table, the
// selection line and the action row. Rows state: UP/DN short move the row,
// DN long selects (a first DN long also opens the action row), UP long
// leaves. Actions state: UP/DN short move along "download", "cancella",
// "download tutto", "cancella tutto", DN long runs one, UP long returns to
// the rows. A deletion asks first: DN short confirms, UP short cancels.
// While the page is busy (a copy or a deletion it marks so) the keys do
// nothing. The page fills the table, names the selection, copies and
// deletes.
class DownloadListPage : public Page {
  Q_OBJECT
 public:
  void mostraConferma(bool mostra);
  virtual void copiaSuChiavetta(int indice, bool tutto) = 0;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void savePageData() override {}
  void azzeraSelzioni();

 protected:
  static constexpr int kAzioni = 4;
  static constexpr int kEsitoMs = 1500;
  enum Azione { kDownload, kCancella, kDownloadTutto, kCancellaTutto };

  // The table has that many columns; the one at colonnaIndice holds each
  // row's place in the page's own list. actionsInBox puts the action row in
  // a widget of its own.
  DownloadListPage(const QString& titleText, GuiController* controller, QWidget* parent, int colonne,
                   int colonnaIndice, const char* const (&testiAzioni)[kAzioni], bool actionsInBox);

  // The selection line for the entry at indice of the page's list.
  virtual void mostraSelezione(int indice) = 0;
  // What the selection line says while a copy runs.
  virtual QString testoCopia() const = 0;
  // The deletion DN confirmed: confermaInAttesa is 1 for the selection, 2 for all.
  virtual void cancellaConfermata() = 0;

  // A cell the rider can select but not edit.
  static QTableWidgetItem* cella(const QString& testo);
  // The outcome of a copy or a deletion of the selection or (tutto) of all.
  void avvisaCopiato(bool tutto);
  void avvisaCopiaFallita(const std::string& errore);
  void avvisaCancellato(bool tutto);
  void avvisaCancellazioneFallita(bool tutto);

  void evidenzia(int azione, bool acceso);
  // The selection line in yellow with the text, or back in white.
  void scriviSelezione(const QString& testo, bool inCorso);
  // After the table is filled again: no row selected, no action open.
  void azzeraStato();

  // While it lives the page takes no key.
  class Occupato {
   public:
    explicit Occupato(bool& flag) : flag_(flag) { flag_ = true; }
    ~Occupato() { flag_ = false; }
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

   private:
    bool& flag_;
  };

  QTableWidget* tabella;
  QLabel* intestazione;
  QLabel* etichettaSelezione;
  int rigaSelezionata = -1;
  int indiceSelezionato = 0;
  int azioneCorrente = -1;
  bool modoAzioni = false;
  int confermaInAttesa = 0;
  // A copy or a deletion is running.
  bool occupato = false;

 private:
  void seleziona();
  void eseguiAzione();

  QLabel* azioni[kAzioni];
  QDialog* dialogoConferma = nullptr;
  int colonnaIndice;
};
