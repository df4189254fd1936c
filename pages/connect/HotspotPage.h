#pragma once

#include "ui/Page.h"

class CockpitAccess;
class EditableLabel;
class PageRows;
class QTimer;

// Page 66, the access point on wlan1: on or off, its network name and its
// passphrase (masked while not edited; the device's own random one until
// the rider sets one). Row 0 shows whether hostapd really runs, looked at
// once a second while the page is shown. A save stores the values first and
// then switches the access point, restarting it when it runs with an older
// name or passphrase; a name or passphrase hostapd would refuse is refused
// here, with a notice.
class HotspotPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kAvvisoMs = 2000;
  static constexpr int kControlloMs = 1000;

  HotspotPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;
  // Row 0 from the access point's state (from the choice while it is edited).
  void aggiornaStato();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  bool confermaTesti();
  // A long name or passphrase in smaller letters rather than cut (while
  // edited, its text padded to the editor's length).
  void adattaValori();

  CockpitAccess* cockpit;
  PageRows* rows;
  EditableLabel* nome;
  EditableLabel* password;
  QTimer* controllo;
  int riga = 0;
  bool modifica = false;
  bool hotspotAttivo = false;
};
