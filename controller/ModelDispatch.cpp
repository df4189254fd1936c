/*
 * Sends each sensor packet to the decoders and command handlers that suit the current motorcycle
 * model. A constant table pairs sets of model codes with a page condition and a function; inoltra
 * walks it from top to bottom and runs the rows that match both the model and the page on screen.
 * The rows work through the parts that ModelDispatch owns, and some then call paginaModello or
 * valorePagina, which reach a page only while it is on screen. Row order matters, since one model
 * can match several rows and a row may change the page.
 */
#include "controller/ModelDispatch.h"

#include <utility>

#include "core/SensorDataPacket.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

// Where a row runs.
enum class Dove { kSempre, kSchermoGara, kSchermoGaraOPaginaDucati };

// The functions are plain pointers, so the lambdas in the table can capture nothing: they reach
// everything through the dispatcher and the packet.
struct Riga {
  InsiemeModelli modelli;
  Dove dove;
  void (*esegui)(ModelDispatch& d, const SensorDataPacket& p);
};

constexpr InsiemeModelli kV4 = {61, 85, 87, 88, 92, 93, 97, 98, 104, 105};

// Top to bottom; a model may match several rows, which then run in this order.
const Riga kRighe[] = {
    {{14, 22, 69},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.kawasaki().inoltraPowerTcKawa(p.campioni[3]); }},
    {{47, 68},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.kawasaki().inoltraParametriZX10R(p); }},
    {{94, 95},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.kawasaki().inoltraParametriZX10R21(p); }},
    {{19, 20},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraLanchLivelloBmw(p.campioni[7]); }},
    {{43, 108},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraLanchBmw(p.campioni[7]); }},
    {{43, 108},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraMappa3(p); }},
    {{76, 106, 107},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraLanchBmw(p.campioni[7]); }},
    {{76, 106, 107},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraMappa(p); }},
    {{49},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraLivelloBmw(p.campioni[3]); }},
    {{19, 43, 108},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       // Models 19, 43 and 108 also have rows limited to the race screen; this one must run on
       // every page, because the suspension state goes into the vehicle settings and to the board.
       d.valori().gestisciSospensioniAttive(p.campioni[8]);
     }},
    {{15, 16, 19, 20},
     Dove::kSchermoGara,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraMappa2(p); }},
    {{57},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       // False means that none of the compared words changed, so the page is not refreshed for a
       // repeated packet.
       if (d.altri().inoltraParametriGsxr(p)) d.paginaModello(PageId::kGsxrPage);
     }},
    {{29},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       d.comandi().gestisciComandiMv(p);
       d.paginaModello(PageId::kMVPage);
     }},
    {{58},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraParametriF3Mek(p); }},
    {{38, 39, 51, 52, 82},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       // The refresh waits until the board has its settings; from then on it is asked for with
       // every packet, changed or not.
       if (d.valori().inoltraParametriPanigale(p)) d.paginaModello(PageId::kPanigalePage);
     }},
    {{40, 56, 64, 75},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.valori().inoltraParametriAprilia(p); }},
    {{100, 102},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.comandi().gestisciComandiAprilia(p); }},
    {{37, 46},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.altri().inoltraLivelloMotec(p); }},
    {{44, 45, 63, 72, 73, 81},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.manubrio().gestisciComandiYamaha(p); }},
    {{66},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       // valorePagina checks the page on screen at this moment; called after the handler, it would
       // miss the page if the handler had moved away from it.
       d.valorePagina(PageId::kCbrPage, int(p.parola(5, SensorSample::ACQUA)));
       d.manubrio().gestisciComandiCbr(p);
     }},
    {{89},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.altri().inoltraParametriCIV2020(p); }},
    {{91},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.altri().inoltraParametriBike19(p); }},
    {{84},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       d.valorePagina(PageId::kCbrPage2020, int(p.parola(8, SensorSample::ACQUA)));
       d.manubrio().gestisciComandiCbr2020(p);
     }},
    {{90, 101},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       d.valorePagina(PageId::kCbrPage2020, int(p.parola(8, SensorSample::ACQUA)));
       d.manubrio().inoltraParametriCbr2020(p);
     }},
    {{55},
     Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.manubrio().inoltraParametriYamaha(p); }},
    {kV4, Dove::kSempre,
     [](ModelDispatch& d, const SensorDataPacket& p) { d.comandi().gestisciComandiV4(p); }},
    {{17, 18},
     Dove::kSchermoGaraOPaginaDucati,
     [](ModelDispatch& d, const SensorDataPacket& p) {
       // The decoders run before the refresh, so the Ducati page finds this packet's error words
       // and text already stored in valori().
       d.valori().inoltraDtcDqs(p.campioni[2]);
       d.valori().inoltraDda(p.campioni[3]);
       d.valori().inoltraDatiDucati(p);
       d.paginaModello(PageId::kDucatiPage);
     }},
};

}  // namespace

// trascorsoMs is passed to two parts and so must not be moved into the first; azzeraDistanza has a
// single taker and can be moved.
ModelDispatch::ModelDispatch(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui,
                             MonotonicMs trascorsoMs, std::function<void()> azzeraDistanza)
    : gui_(gui),
      valori_(schermo, i2c),
      comandi_(schermo, i2c, seriale2, gui),
      kawasaki_(schermo, trascorsoMs, std::move(azzeraDistanza)),
      manubrio_(schermo, i2c, seriale2, gui),
      altri_(schermo, i2c, gui, trascorsoMs) {}

// Does nothing when another page is on screen or when no callback is set, as calling an empty
// std::function would throw.
void ModelDispatch::paginaModello(int pagina) {
  if (aggiornaPagina_ && gui_.currentPageId() == pagina) aggiornaPagina_(pagina);
}

void ModelDispatch::valorePagina(int pagina, int valore) {
  if (valorePagina_ && gui_.currentPageId() == pagina) valorePagina_(pagina, valore);
}

// Example: for model 43 away from the race screen the launch and map rows are skipped and only the
// suspension row runs; on the race screen all three run, launch first.
void ModelDispatch::inoltra(const SensorDataPacket& pacchetto) {
  // Whatever the model: the Kawasaki window's time-out, and a model change
  // that forgets the Yamaha item.
  kawasaki_.chiudiFinestraScaduta();
  manubrio_.modelloCorrente(conversionSettings.getTipoMoto());
  for (const Riga& riga : kRighe) {
    // The model and the page are read afresh for each row: a row may change the page.
    if (!riga.modelli.contiene(conversionSettings.getTipoMoto())) continue;
    const int pagina = gui_.currentPageId();
    const bool schermoGara = pagina == PageId::kRaceWidgetQuor;
    if (riga.dove == Dove::kSchermoGara && !schermoGara) continue;
    if (riga.dove == Dove::kSchermoGaraOPaginaDucati && !schermoGara && pagina != PageId::kDucatiPage)
      continue;
    riga.esegui(*this, pacchetto);
  }
}
