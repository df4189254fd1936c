#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ContatoriSettings.h"
#include "gps/Track.h"
#include "net/PcLinkAccess.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/SbkSettings.h"

inline constexpr int kAttesaClientMs = 10000;

// The PC application's end of a WiFi connection.
class Client {
 public:
  explicit Client(quint16 porta) { socket.connectToHost(QHostAddress::LocalHost, porta); }
  bool connesso() {
    return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                           kAttesaClientMs);
  }
  // Sends, then what comes back until it ends with `fine` or the link closes.
  QByteArray scambia(const QByteArray& invio, const QByteArray& fine) {
    socket.write(invio);
    QByteArray ricevuto;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          ricevuto += socket.readAll();
          return ricevuto.endsWith(fine) || socket.state() == QAbstractSocket::UnconnectedState;
        },
        kAttesaClientMs));
    return ricevuto;
  }
  bool chiuso() {
    return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; },
                           kAttesaClientMs);
  }

  QTcpSocket socket;
};

// The controller as the PC link sees it: calls counted, answers set by the test.
class FakePcLink : public PcLinkAccess {
 public:
  CableThread* getCableThread() const override { return cavo; }
  void creaElencoIndirizzi() override { chiamate.push_back("creaElencoIndirizzi"); }
  void inviaSettaggi() override { chiamate.push_back("inviaSettaggi"); }
  void inviaCredenziali() override { chiamate.push_back("inviaCredenziali"); }
  void inviaPrefisso() override { chiamate.push_back("inviaPrefisso"); }
  void ricaricaCredenzialiMail() override { chiamate.push_back("ricaricaCredenzialiMail"); }
  void aggiornaTipoMotoI2C() override { chiamate.push_back("aggiornaTipoMotoI2C"); }
  QString getVersioneSoftware() const override { return "BRASK 10.1"; }
  QString getVersioneFirmware() override { return "12-3"; }
  std::vector<std::string> getRigheCircuiti() const override {
    if (lavoro) lavoro();
    return righeCircuiti;
  }
  bool importaCircuiti(const std::vector<Track>& circuiti) override {
    importati.push_back(circuiti);
    return true;
  }
  bool montaChiavetta() override {
    chiamate.push_back("montaChiavetta");
    return chiavetta;
  }
  bool smontaChiavetta() override {
    chiamate.push_back("smontaChiavetta");
    return true;
  }
  bool aggiornaSoftware() override {
    chiamate.push_back("aggiornaSoftware");
    if (lavoro) lavoro();
    return aggiornamento;
  }
  bool aggiornaFirmwareScheda() override {
    chiamate.push_back("aggiornaFirmwareScheda");
    return aggiornamento;
  }
  void gestisciSettaggiChiavetta() override { chiamate.push_back("gestisciSettaggiChiavetta"); }
  QString fraseOnlineRaw() const override { return "$ON_RAW,1,\n"; }
  QString fraseOnlineTpms() const override { return "$ON_TPMS,2,\n"; }
  QString fraseOnlineAnalogici() const override { return "$ON_ANAL,3,\n"; }
  QString fraseOnlineDigitali() const override { return "$ON_DIGI,4,\n"; }
  QString fraseOnlineMulti() const override { return "$ON_MULTI,5,\n"; }
  QString fraseOnlineCan(int pagina) const override { return QString("$ON_CAN%1,\n").arg(pagina); }
  QString fraseRssi() const override { return "$RSSI,6,\n"; }

  CableThread* cavo = nullptr;
  std::vector<std::string> righeCircuiti;
  std::vector<std::vector<Track>> importati;
  bool chiavetta = true;
  bool aggiornamento = true;
  std::vector<std::string> chiamate;
  // What the circuits' lines and the program update cost: the test's own.
  std::function<void()> lavoro;
};

// A root of the test's own with every global settings object the PC link
// reads and writes built on it from no file, and given back at the end.
class PcLinkTest : public GlobalVehicleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings files of the device, each name and content.
  std::string fileSettaggi() const;
  // A session data file under the data folder.
  void scriviSessione(const std::string& nome, const std::string& contenuto) const;

  FakePcLink cockpit_;

 private:
  int modalitaPrima_ = 0;
};
