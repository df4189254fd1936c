#pragma once

#include <memory>

#include "net/PcLinkAccess.h"

class CableThread;
class Cockpit;
class DataFileManager;
class RaceWidgetQuor;
class ServerWifi;

// The controller's side of the PC link: it creates the data-exchange server
// (start-up stage 2) and the cable thread (stage 3), keeps both for the
// life of the process, wires them to the controller and the race screen,
// and answers what they ask of the controller through its operations.
class PcLinkRelay : public PcLinkAccess {
 public:
  explicit PcLinkRelay(Cockpit& cockpit);
  ~PcLinkRelay() override;
  PcLinkRelay(const PcLinkRelay&) = delete;
  PcLinkRelay& operator=(const PcLinkRelay&) = delete;

  // Stage 2: the server on the data-file index, its two signals to the
  // controller's slots.
  void creaServer(DataFileManager* dati);
  // Stage 3: the cable thread, started once its five connections are made;
  // the controller's lines for the cable (the firmware upload's progress)
  // go to it too.
  void creaCavo(RaceWidgetQuor& schermo);

  ServerWifi* server() const { return server_.get(); }

  // PcLinkAccess.
  CableThread* getCableThread() const override { return cavo_.get(); }
  void creaElencoIndirizzi() override;
  void inviaSettaggi() override;
  void inviaCredenziali() override;
  void inviaPrefisso() override;
  void ricaricaCredenzialiMail() override;
  void aggiornaTipoMotoI2C() override;
  QString getVersioneSoftware() const override;
  QString getVersioneFirmware() override;
  std::vector<std::string> getRigheCircuiti() const override;
  bool importaCircuiti(const std::vector<Track>& circuiti) override;
  bool montaChiavetta() override;
  bool smontaChiavetta() override;
  bool aggiornaSoftware() override;
  bool aggiornaFirmwareScheda() override;
  void gestisciSettaggiChiavetta() override;
  QString fraseOnlineRaw() const override;
  QString fraseOnlineTpms() const override;
  QString fraseOnlineAnalogici() const override;
  QString fraseOnlineDigitali() const override;
  QString fraseOnlineMulti() const override;
  QString fraseOnlineCan(int pagina) const override;
  QString fraseRssi() const override;

 private:
  Cockpit& cockpit_;
  // The cable first: its thread ends before the server it feeds goes.
  std::unique_ptr<ServerWifi> server_;
  std::unique_ptr<CableThread> cavo_;
};
