#pragma once

#include <QString>
#include <string>

#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class PageRows;
class QLabel;

// Page 45, the WiFi client: on or off, the network list (page 46), the
// network's name, its passphrase (masked while not edited), the hotspot
// (page 66) and the connection state the network announcement reports.
// Every change reaches connman at once; coming back from page 46 or 66
// after the rider went there with the WiFi on restarts connman with the
// stored network. The camera's control values stay hidden on the page but
// are loaded and saved with it.
class MenuWifi : public Page {
  Q_OBJECT
 public:
  static constexpr int kAvvisoMs = 4000;

  MenuWifi(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // The state line: the announcement's flag and address, on every sensor
  // packet while the page is shown.
  void aggiornaConnessione(bool connesso, const std::string& indirizzo);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  void aggiornaValori();
  void riavviaConnman();
  void mostraNome(const QString& nome);

  CockpitAccess* cockpit;
  PageRows* rows;
  QLabel* nome;
  EditableLabel* password;
  EditableLabel* mac;
  QLabel* modelloGopro;
  int riga = 0;
  bool modifica = false;
  bool wifiAttiva = false;
  bool hotspotAttivo = false;
  bool goproAttiva = false;
  bool goproPeriodico = false;
  int indiceModello = 1;
  int connessione = 0;
  bool riavvioNecessario = false;
};
