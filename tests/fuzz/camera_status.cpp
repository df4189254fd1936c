// Any bytes as a camera's status reply to either HTTP interface, as its MAC
// setting and as its token: the replies are read or refused without
// failing, the wake-on-LAN packet is whole or absent, and the token leaves
// only unreserved characters and escapes in the query.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "peripherals/wificamera/CameraWifi.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray corpo(reinterpret_cast<const char*>(data), static_cast<int>(size));
  for (auto leggi : {CameraWifi::statoCamera, CameraWifi::statoBacpac, CameraWifi::statoHero5}) {
    const CameraWifi::StatoCamera stato = leggi(corpo);
    check(stato.valida || (!stato.accesa && !stato.registra));
  }
  const std::string testo(reinterpret_cast<const char*>(data), size);
  const QByteArray pacchetto = CameraWifi::pacchettoWakeOnLan(testo);
  check(pacchetto.isEmpty() || (pacchetto.size() == 102 && pacchetto.left(6) == QByteArray(6, char(0xFF))));
  for (char c : CameraWifi::tokenInQuery(testo))
    check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          std::string("-._~%").find(c) != std::string::npos);
  return 0;
}
