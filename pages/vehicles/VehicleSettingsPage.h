#pragma once

#include "ui/Page.h"

class PageRows;

// A page of an ECU's settings in rows: UP/DN short browse the rows (or, while
// a value is edited, change it: the page's own), DN long edits the row under
// the cursor, its value in yellow; UP long ends the edit or, while browsing,
// stores the settings and leaves with the cursor back on the first row.
class VehicleSettingsPage : public Page {
  Q_OBJECT
 public:
  VehicleSettingsPage(const QString& titleText, GuiController* controller, QWidget* parent);

 public slots:
  void handleKeyUpLong() override;
  void handleKeyDownLong() override;

 protected:
  void evidenziaValore(int r, bool acceso);
  void setCursore(int r);
  // Caption and value of a row the page does not offer now in grey, else in white.
  void setRowGrey(int r, bool grey);
  // A live ECU code in a row's value: "--" in white for none, else the code in red.
  void showEcuCode(int r, int code);

  // Made by the page, which adds its rows.
  PageRows* rows = nullptr;
  // 0 browsing, 1 editing the row under the cursor.
  int stato = 0;
  int riga = 0;
};
