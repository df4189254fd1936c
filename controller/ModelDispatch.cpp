#include "controller/ModelDispatch.h"

#include "core/SensorDataPacket.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

// Where a row runs.
enum class Dove { kSempre, kSchermoGara, kSchermoGaraOPaginaDucati };

struct Riga {
  InsiemeModelli modelli;
  Dove dove;
  void (*esegui)(ModelValues& valori, ModelCommands& comandi, const SensorDataPacket& p);
};

constexpr InsiemeModelli kV4 = {61, 85, 87, 88, 92, 93, 97, 98, 104, 105};

// Top to bottom; a model may match several rows, which then run in this order.
const Riga kRighe[] = {
    {{19, 20},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) {
       v.inoltraLanchLivelloBmw(p.campioni[7]);
     }},
    {{43, 108},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraLanchBmw(p.campioni[7]); }},
    {{43, 108},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraMappa3(p); }},
    {{76, 106, 107},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraLanchBmw(p.campioni[7]); }},
    {{76, 106, 107},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraMappa(p); }},
    {{49},
     Dove::kSempre,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraLivelloBmw(p.campioni[3]); }},
    {{19, 43, 108},
     Dove::kSempre,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) {
       v.gestisciSospensioniAttive(p.campioni[8]);
     }},
    {{15, 16, 19, 20},
     Dove::kSchermoGara,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraMappa2(p); }},
    {{29},
     Dove::kSempre,
     [](ModelValues&, ModelCommands& c, const SensorDataPacket& p) { c.gestisciComandiMv(p); }},
    {{58},
     Dove::kSempre,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraParametriF3Mek(p); }},
    {{38, 39, 51, 52, 82},
     Dove::kSempre,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraParametriPanigale(p); }},
    {{40, 56, 64, 75},
     Dove::kSempre,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) { v.inoltraParametriAprilia(p); }},
    {{100, 102},
     Dove::kSempre,
     [](ModelValues&, ModelCommands& c, const SensorDataPacket& p) { c.gestisciComandiAprilia(p); }},
    {kV4, Dove::kSempre,
     [](ModelValues&, ModelCommands& c, const SensorDataPacket& p) { c.gestisciComandiV4(p); }},
    {{17, 18},
     Dove::kSchermoGaraOPaginaDucati,
     [](ModelValues& v, ModelCommands&, const SensorDataPacket& p) {
       v.inoltraDtcDqs(p.campioni[2]);
       v.inoltraDda(p.campioni[3]);
       v.inoltraDatiDucati(p);
     }},
};

}  // namespace

ModelDispatch::ModelDispatch(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui)
    : gui_(gui), valori_(schermo, i2c), comandi_(schermo, i2c, seriale2, gui) {}

void ModelDispatch::inoltra(const SensorDataPacket& pacchetto) {
  for (const Riga& riga : kRighe) {
    // The model and the page are read afresh for each row: a row may change the page.
    if (!riga.modelli.contiene(conversionSettings.getTipoMoto())) continue;
    const int pagina = gui_.currentPageId();
    const bool schermoGara = pagina == PageId::kRaceWidgetQuor;
    if (riga.dove == Dove::kSchermoGara && !schermoGara) continue;
    if (riga.dove == Dove::kSchermoGaraOPaginaDucati && !schermoGara && pagina != PageId::kDucatiPage)
      continue;
    riga.esegui(valori_, comandi_, pacchetto);
  }
}
