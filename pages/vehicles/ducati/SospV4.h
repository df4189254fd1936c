#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 75, the Ducati V4 S's semi-active suspension (DES) of one riding
// mode: the type (default or custom, dynamic or fixed) and its click
// values, stored in the vehicle settings, from which the controller builds
// its suspension sentence on every packet.
class SospV4 : public Page {
  Q_OBJECT
 public:
  SospV4(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Tipo { kDinamicaPredefinita, kDinamica, kFissaPredefinita, kFissa };
  static constexpr int kValori = 6;

  void azzera();
  void creaLayout();
  void creaRighe();
  void valoriPredefiniti();
  void limitaValori();
  void codificaSospensioni();
  void decodificaSospensioni();
  void aggiornaPagina();
  void evidenzia(int r, bool acceso);
  void setCursor(int r);
  bool dinamica() const { return tipoDes == kDinamicaPredefinita || tipoDes == kDinamica; }
  // Acceleration and mid corner exist for this mode.
  bool righeCompleteDinamiche() const;
  int ultimaRiga() const;

  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows = nullptr;
  bool inModifica = false;
  int rigaSelezionata = 0;
  int tipoDes = 0;
  int p[kValori] = {};
  int modoSospensioni = 0;
};
