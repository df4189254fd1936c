#pragma once

#include <QBluetoothDeviceInfo>
#include <QMetaObject>
#include <QString>
#include <string>

#include "ui/Page.h"

class CockpitAccess;
class QDialog;
class QTableWidget;

// Page 49: the Bluetooth LE devices a scan of the strap client finds, one
// row each; the row the rider chooses becomes the strap identifier
// (nomeBt). The stored strap is green when the scan finds it, else it is
// added in red at the end. The page drives the strap client's scan itself.
class DispositiviDisponibiliPage : public Page {
  Q_OBJECT
 public:
  // Rows a scan may add; past them only the stored strap still is.
  static constexpr int kRigheMassime = 500;

  DispositiviDisponibiliPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // " <address> <name>", with "  HEART RATE" at the end for a device that
  // advertises the Heart Rate service.
  static QString generaIdentificativoDevice(const QBluetoothDeviceInfo& device);
  // The address part of an identifier; a text of 16 characters or fewer as it is.
  static std::string getMacAddress(const std::string& s);

 signals:
  void avviaScansione();

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  void aggiungiDeviceLE(QBluetoothDeviceInfo device);
  void fineScansione();

 private:
  bool corrisponde(int riga, const std::string& mac) const;
  void coloraVerde(int riga);
  void scollegaScansione();
  void scegliRiga();

  CockpitAccess* cockpit;
  QTableWidget* tabella;
  QDialog* avvisoScansione;
  std::string macSelezionato = " ";
  std::string nomeMemorizzato = " ";
  // The first row that matched the stored strap during this scan, -1 none.
  int rigaMemorizzata = -1;
  bool scansioneCollegata = false;
  QMetaObject::Connection trovato;
  QMetaObject::Connection finito;
};
