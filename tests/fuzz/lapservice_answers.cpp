// Any bytes as the lap service's answer, to a login or, after a good login,
// to two uploads in a row (the input's first byte says which): the client
// goes only where the answer rules lead, and a record leaves its queue only
// on a confirmation, counted by the request number, so that none is lost.
#include <QByteArray>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <cstdint>
#include <cstdlib>

#include "core/LapServiceSettings.h"
#include "net/GestoreInternet.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

constexpr std::size_t kRecord = 2;
const QByteArray kToken = R"({"token":"0123456789abcdef0123456789abcdef01234567"})";

QCoreApplication* applicazione = nullptr;
QNetworkAccessManager* manager = nullptr;

void tuttiPresenti(const GestoreInternet& client) {
  check(client.numeroRichiesta() >= 0);
  check(client.inCoda() + std::size_t(client.numeroRichiesta()) == kRecord);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qInstallMessageHandler(silent);
  applicazione = new QCoreApplication(*argc, *argv);
  manager = new QNetworkAccessManager();
  // An address the client refuses to use: no request leaves, the answers
  // come from the input alone.
  lapServiceSettings.setBaseAddress("");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool login = (data[0] & 1) != 0;
  const QByteArray risposta(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
  GestoreInternet client(manager, [] { return std::int64_t(0); });
  client.aggiornaCredenziali(true, false, "rider", "secret");
  client.nuovoTragardo(9000, 120.0);
  client.nuovoSplit1(2500);
  client.invioDati();
  check(client.stato() == GestoreInternet::kAttesaToken);
  if (login) {
    client.leggiRisposta(risposta);
    const bool token = risposta.startsWith("{\"token\"");
    check(client.stato() == (token ? GestoreInternet::kInvio : GestoreInternet::kLogin));
    check(client.inCoda() == kRecord);
    return 0;
  }
  client.leggiRisposta(kToken);
  check(client.stato() == GestoreInternet::kInvio);
  const bool conferma = risposta.startsWith("{\"id\":");
  for (int invio = 0; invio < 2; ++invio) {
    client.invioDati();
    check(client.stato() == GestoreInternet::kAttesaConferma);
    const int prima = client.numeroRichiesta();
    client.leggiRisposta(risposta);
    tuttiPresenti(client);
    check(client.numeroRichiesta() - prima <= (conferma ? 1 : 0));
    check(client.stato() == (conferma ? GestoreInternet::kInvio : GestoreInternet::kRicomincia));
    // After a refusal the next tick starts over from the login.
    if (!conferma) {
      client.invioDati();
      check(client.stato() == GestoreInternet::kLogin);
      return 0;
    }
  }
  return 0;
}
