/*
 * Asks a PageFactory for pages by id and checks that the right type lands on the stacked widget,
 * then feeds the built pages and reads their labels and rows back. The tests share a pattern: a
 * stack with one plain widget, a FakeCockpit holding the controller's values, a GuiController, and
 * the factory over them. Data sent to a page that is not built yet must be dropped without
 * creating it. Later checks find a page by its stack index, which is its place in the table handed
 * to expectBuilt, so reordering a table means changing those indices too.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "acquisition/I2C.h"
#include "controller/PageFactory.h"
#include "core/Edition.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/SensorDataPacket.h"
#include "pages/laps/CancellaPage.h"
#include "pages/laps/CircuitiPage.h"
#include "pages/laps/DettagliDayPage.h"
#include "pages/laps/DettagliPage.h"
#include "pages/laps/EsportaImportaPage.h"
#include "pages/laps/LibreriaPage.h"
#include "pages/laps/MappaPage.h"
#include "pages/laps/MenuCronoPage.h"
#include "pages/laps/PredictivePage.h"
#include "pages/laps/TempiPage.h"
#include "pages/live/MeccanicoPage.h"
#include "pages/live/OnlinePage.h"
#include "pages/live/OnlinePage2.h"
#include "pages/live/OnlinePageCiv.h"
#include "pages/live/OnlinePageQuor.h"
#include "pages/menus/FirmwarePage.h"
#include "pages/menus/ImportaEsportaSettaggiPage.h"
#include "pages/menus/MenuConfiguraPage.h"
#include "pages/menus/MenuIngressi2Page.h"
#include "pages/menus/MenuPage.h"
#include "pages/menus/OpzioniPage.h"
#include "pages/menus/SoftwarePage.h"
#include "pages/menus/StopPage.h"
#include "pages/menus/TastiPage.h"
#include "pages/menus/endurancePage.h"
#include "pages/menus/neroPage.h"
#include "pages/setup/AcquisizionePage.h"
#include "pages/setup/AfrMatrix.h"
#include "pages/setup/AllarmiMarcia.h"
#include "pages/setup/AllarmiPage.h"
#include "pages/setup/AutoPage.h"
#include "pages/setup/CanOptionPage.h"
#include "pages/setup/CanPageKelvra3Complete.h"
#include "pages/setup/ContatoriPage.h"
#include "pages/setup/DownloadPage.h"
#include "pages/setup/IngressiPage.h"
#include "pages/setup/PotenziometriPage.h"
#include "pages/setup/StechioPage.h"
#include "pages/setup/TabellaStechioPage.h"
#include "pages/setup/VisualizzaPageQuor.h"
#include "pages/vehicles/aprilia/Acs21Page.h"
#include "pages/vehicles/aprilia/Aprc21Page.h"
#include "pages/vehicles/aprilia/RSV421Page.h"
#include "pages/vehicles/aprilia/RSV4Page.h"
#include "pages/team/OpzioniSBK.h"
#include "pages/team/Sbk1Page.h"
#include "pages/team/SbkDataPage.h"
#include "pages/team/SbkRacePage.h"
#include "display/widgets/LCDNumber.h"
#include "pages/vehicles/honda/CbrPage.h"
#include "pages/vehicles/honda/CbrPage2020.h"
#include "pages/vehicles/kawasaki/Kawa21Page.h"
#include "pages/vehicles/sensors/SensorePage.h"
#include "pages/vehicles/sensors/TpmsPageNew.h"
#include "pages/vehicles/yamaha/R1Page.h"
#include "pages/vehicles/yamaha/SospR1.h"
#include "pages/vehicles/bmw/BmwPage.h"
#include "pages/vehicles/bmw/Hp4Page.h"
#include "pages/vehicles/bmw/UserBmwPage.h"
#include "pages/vehicles/ducati/DucatiPage.h"
#include "pages/vehicles/ducati/PanigalePage.h"
#include "pages/vehicles/ducati/SospV4.h"
#include "pages/vehicles/ducati/V4Page.h"
#include "pages/vehicles/kawasaki/DiagnosiKawa.h"
#include "pages/vehicles/kawasaki/DiagnosiKawa2016.h"
#include "pages/vehicles/kds/CurvaCurvaPage.h"
#include "pages/vehicles/mv/MVPage.h"
#include "pages/vehicles/suzuki/gsxrPage.h"
#include "pages/vehicles/yamaha/AutodiagnosiR1Page.h"
#include "pages/vehicles/yamaha/DiagnosiR1.h"
#include "pages/video/DownloadVideoPage.h"
#include "pages/video/VideoMenuPage.h"
#include "pages/video/VideoPlayerPage.h"
#include "pages/video/VideoViewPage.h"
#include "peripherals/video/FileVideoManager.h"
#include "tests/support/FakeCockpit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The pages of a table, each built by its id and checked by its type.
using Pages = std::vector<std::pair<int, std::function<bool(QWidget*)>>>;

// The cast also accepts a class derived from P, and a null widget gives false. An instance such as
// is<MenuPage> is stored as the check of a table entry.
template <typename P>
bool is(QWidget* w) {
  return dynamic_cast<P*>(w) != nullptr;
}

// Each page of the table appended to the stack, as its child, by its id.
void expectBuilt(PageFactory& factory, QStackedWidget& stack, const Pages& pages) {
  for (const auto& page : pages) {
    SCOPED_TRACE(page.first);
    // Indices start at 0, so the old count is the index the new page gets when it is appended.
    const int before = stack.count();
    factory.creaPagina(page.first);
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
    // with a shorter stack than its indices expect.
    ASSERT_EQ(stack.count(), before + 1);
    EXPECT_TRUE(page.second(stack.widget(before)));
    // As a child of the stack the page is deleted together with it, so no test deletes a page
    // itself.
    EXPECT_EQ(stack.widget(before)->parent(), &stack);
  }
}

TEST(PageFactory, BuildsTheBlackPageAndRefusesEveryIdWithoutAPage) {
  QStackedWidget stack;
  // A plain widget takes index 0 here and in the other tests, so the first page built is at index
  // 1.
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  // The board link and the file manager are null, because the black page is built without either.
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);

  expectBuilt(factory, stack, {{PageId::kNeroPage, is<neroPage>}});

  for (int id : {0, 87, -1}) {
    SCOPED_TRACE(id);
    LogCapture log;
    factory.creaPagina(id);
    // The count of 2 is the plain widget and the black page; a refused id adds nothing, not even
    // an empty widget.
    EXPECT_EQ(stack.count(), 2);
    EXPECT_TRUE(log.contains("creaPagina: nessuna pagina " + std::to_string(id)));
  }
}

// Each menu page of its id, with the board link where it pushes settings.
TEST(PageFactory, BuildsTheMenuPages) {
  // Locals are destroyed in reverse order: the factory goes first, and the stack, which owns the
  // pages, goes last.
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  PageFactory factory(&stack, &gui, &cockpit, &link, nullptr);
  expectBuilt(factory, stack,
              {{PageId::kMenuPage, is<MenuPage>},
               {PageId::kOpzioniPage, is<OpzioniPage>},
               {PageId::kMenuIngressi2Page, is<MenuIngressi2Page>},
               {PageId::kTastiPage, is<TastiPage>},
               {PageId::kMenuConfiguraPage, is<MenuConfiguraPage>},
               {PageId::kEndurancePage, is<endurancePage>},
               {PageId::kStopPage, is<StopPage>}});
}

// The main menu is built after the data logger has synced its files, the
// inputs menu after the counters were saved; no other page asks for either.
TEST(PageFactory, SyncsTheLoggerBeforeTheMainMenuAndSavesTheCountersBeforeTheInputsMenu) {
  // syncs and saves are the number of times the hook is expected to run for that page.
  const struct {
    const char* what;
    int id;
    int syncs;
    int saves;
  } cases[] = {
      {"main menu", PageId::kMenuPage, 1, 0},
      {"inputs menu", PageId::kMenuIngressi2Page, 0, 1},
      {"options page", PageId::kOpzioniPage, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stack for each case, so that it holds exactly one widget when the page is asked for.
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    FakeCockpit cockpit(&stack);
    GuiController gui(&stack, &cockpit);
    I2C link;
    std::vector<int> syncs;
    std::vector<int> saves;
    // Each hook notes how many widgets the stack held when it ran.
    PageFactory factory(
        &stack, &gui, &cockpit, &link, nullptr, [&] { syncs.push_back(stack.count()); },
        [&] { saves.push_back(stack.count()); });
    factory.creaPagina(c.id);
    ASSERT_EQ(stack.count(), 2);
    // The parentheses matter: this is c.syncs copies of the value 1. For the main menu that is
    // {1}, one call while only the plain widget was there; a sync after the page was added would
    // have noted 2. For a count of 0 the vector is empty, so a single stray call fails.
    EXPECT_EQ(syncs, std::vector<int>(c.syncs, 1));
    EXPECT_EQ(saves, std::vector<int>(c.saves, 1));
  }
}

// The pages that work with the USB key; the software page is kept for the
// booked update.
TEST(PageFactory, BuildsTheUsbKeyPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  DataFileManager dati;
  PageFactory factory(&stack, &gui, &cockpit, &link, &dati);
  // Null until the software page has been built, so a caller has to check it.
  EXPECT_EQ(factory.paginaSoftware(), nullptr);
  expectBuilt(factory, stack,
              {{PageId::kDownloadPage, is<DownloadPage>},
               {PageId::kImportaEsportaSettaggiPage, is<ImportaEsportaSettaggiPage>},
               {PageId::kFirmwarePage, is<FirmwarePage>},
               {PageId::kSoftwarePage, is<SoftwarePage>}});
  // The software page is the last entry of the table and therefore the last widget of the stack;
  // an entry added after it would break this check.
  EXPECT_EQ(factory.paginaSoftware(), stack.widget(stack.count() - 1));
}

// The video pages; the menu and the list only once the video index is there.
TEST(PageFactory, BuildsTheVideoPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);
  LogCapture log;
  factory.creaPagina(PageId::kVideoMenuPage);
  factory.creaPagina(PageId::kDownloadVideoPage);
  // Neither request added a widget. The count covers both refusals, while the log text below
  // covers one id.
  EXPECT_EQ(stack.count(), 1);
  EXPECT_TRUE(log.contains("creaPagina: nessuna pagina 38"));
  FileVideoManager video;
  // Set on the factory that has just refused these pages: the index is looked at when a page is
  // asked for, so a refusal is not remembered.
  factory.setIndiceVideo(&video);
  expectBuilt(factory, stack,
              {{PageId::kVideoMenuPage, is<VideoMenuPage>},
               {PageId::kDownloadVideoPage, is<DownloadVideoPage>},
               {PageId::kVideoViewPage, is<VideoViewPage>},
               {PageId::kVideoPlayerPage, is<VideoPlayerPage>}});
}

// The live data, box and setup pages of their ids; the packet and the CAN
// state reach only pages already built.
TEST(PageFactory, BuildsTheLiveAndSetupPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);
  // Left at its default content, as only the page id matters for the calls that must do nothing.
  const SensorDataPacket pacchetto;
  for (int id : {PageId::kOnlinePage, PageId::kOnlinePage2, PageId::kOnlinePageQuor, PageId::kMeccanicoPage})
    factory.aggiornaValori(id, pacchetto);
  factory.statoCan(true, false);
  // Still the plain widget alone, so neither the values nor the CAN state built a page as a side
  // effect.
  EXPECT_EQ(stack.count(), 1);

  expectBuilt(factory, stack,
              {{PageId::kVisualizzaPageQuor, is<VisualizzaPageQuor>},
               {PageId::kOnlinePage, is<OnlinePage>},
               {PageId::kOnlinePage2, is<OnlinePage2>},
               {PageId::kOnlinePageQuor, is<OnlinePageQuor>},
               {PageId::kMeccanicoPage, is<MeccanicoPage>},
               {PageId::kCanPageKelvra3Complete, is<CanPageKelvra3Complete>},
               {PageId::kCanOptionPage, is<CanOptionPage>}});
}

// The lap-time and circuit pages of their ids; the booked load of the lap
// times reaches the page once built, and nothing before.
TEST(PageFactory, BuildsTheLapPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);
  // Called with no lap-time page on the stack; it must return without building one.
  factory.caricaTempi();
  EXPECT_EQ(stack.count(), 1);

  expectBuilt(factory, stack,
              {{PageId::kMenuCronoPage, is<MenuCronoPage>},
               {PageId::kCircuitiPage, is<CircuitiPage>},
               {PageId::kDettagliPage, is<DettagliPage>},
               {PageId::kTempiPage, is<TempiPage>},
               {PageId::kCancellaPage, is<CancellaPage>},
               {PageId::kMappaPage, is<MappaPage>},
               {PageId::kEsportaImportaPage, is<EsportaImportaPage>},
               {PageId::kDettagliDayPage, is<DettagliDayPage>},
               {PageId::kLibreriaPage, is<LibreriaPage>},
               {PageId::kPredictivePage, is<PredictivePage>}});
  // The track is set only after the pages are built, so the ideal time looked for below has to
  // come from the second caricaTempi.
  Track circuito("Pista");
  // Time(0, 1, 40) is one minute and forty seconds, which the page writes as 01:40.00.
  circuito.setIdealLap(Time(0, 1, 40));
  cockpit.setTrackCorrente(circuito);
  factory.caricaTempi();
  // TempiPage is the fourth entry of the table, after the plain widget at index 0.
  auto* tempi = dynamic_cast<TempiPage*>(stack.widget(4));
  ASSERT_NE(tempi, nullptr);
  QStringList testi;
  // The label is found by its text and not by its name or place, so the layout may change freely;
  // on failure the texts of the labels are printed.
  for (const QLabel* label : tempi->findChildren<QLabel*>()) testi << label->text();
  EXPECT_TRUE(testi.contains("Ideal time: 01:40.00")) << testi.join('|').toStdString();
}

// The vehicle pages of their ids; the ECU's words that the controller holds
// reach the three diagnosis pages once they are built.
TEST(PageFactory, BuildsTheVehiclePagesAndFeedsTheDiagnosisPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  PageFactory factory(&stack, &gui, &cockpit, &link, nullptr);
  for (int id : {PageId::kDucatiPage, PageId::kMVPage, PageId::kPanigalePage})
    factory.aggiornaPaginaModello(id);
  // Updating three pages that do not exist yet leaves the plain widget alone on the stack.
  EXPECT_EQ(stack.count(), 1);

  // Set before the build, because the Ducati page takes the text at that moment. The check at the
  // end compares the whole string, its trailing space included.
  cockpit.testoDucati = "DTC 1198 ECU OK ";
  expectBuilt(factory, stack,
              {{PageId::kDucatiPage, is<DucatiPage>},
               {PageId::kMVPage, is<MVPage>},
               {PageId::kPanigalePage, is<PanigalePage>},
               {PageId::kCurvaCurvaPage, is<CurvaCurvaPage>},
               {PageId::kV4Page, is<V4Page>},
               {PageId::kBmwPage, is<BmwPage>},
               {PageId::kSospV4, is<SospV4>}});
  // The error counter of the page at a stack index.
  const auto contatore = [&stack](int indice) {
    // The page must have a PageRows, since the pointer is used unchecked. The rows are searched by
    // caption, as the pages word it in two ways.
    const PageRows* righe = stack.widget(indice)->findChild<PageRows*>();
    for (int r = 0; r < righe->count(); ++r)
      if (righe->caption(r) == "Codici errore:" || righe->caption(r) == "Numero errori in memoria:")
        return righe->value(r);
    // A page without such a row gives a null string, which matches no expected counter, so the
    // test fails on the comparison.
    return QString();
  };
  // The total after the slash follows the bits set in the records: 0x10 has one bit and gives 1/1,
  // 3 has two and gives 1/2, 7 has three and gives 1/3. The number before it is the fault shown,
  // the first.
  cockpit.erroriDucati = {0, 0x10, 0, 0, 0, 0, 0, 0};
  cockpit.erroriMv = {3, 0, 0, 0, 0, 0, 0, 0};
  cockpit.recordPanigale = {7};
  factory.aggiornaPaginaModello(PageId::kDucatiPage);
  factory.aggiornaPaginaModello(PageId::kMVPage);
  EXPECT_EQ(contatore(1), "1/1");
  EXPECT_EQ(contatore(2), "1/2");
  // The record of the Panigale was filled together with the other two, yet its counter stays at 0
  // until an update carries its own id.
  EXPECT_EQ(contatore(3), "0") << "the Panigale page not fed";
  factory.aggiornaPaginaModello(PageId::kPanigalePage);
  EXPECT_EQ(contatore(3), "1/3");
  // The flag is raised by any label of the Ducati page with exactly this text.
  bool titolo = false;
  for (const QLabel* l : stack.widget(1)->findChildren<QLabel*>())
    if (l->text() == "DTC 1198 ECU OK ") titolo = true;
  EXPECT_TRUE(titolo) << "the controller's text when the page was built";
}

// The pages of the BMW HP4, the Aprilia and the ECU diagnoses; the packet
// reaches the error-code, self-diagnosis and RSV4 pages in the sample and
// words each reads, the GSX-R page the controller's record, at its building
// too.
TEST(PageFactory, BuildsTheDiagnosisBmwAndApriliaPagesAndFeedsTheLiveOnes) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  PageFactory factory(&stack, &gui, &cockpit, &link, nullptr);
  SensorDataPacket pacchetto;
  for (int id : {PageId::kDiagnosiKawa, PageId::kAutodiagnosiR1Page, PageId::kRSV4Page})
    factory.aggiornaValori(id, pacchetto);
  // The GSX-R page takes the controller's record and not the packet, so it is updated through the
  // other call.
  factory.aggiornaPaginaModello(PageId::kGsxrPage);
  EXPECT_EQ(stack.count(), 1) << "nothing fed before it is built";

  // Has to be filled before expectBuilt, as the GSX-R page reads the record while it is being
  // built.
  cockpit.diagnosiGsxr = {0x81, 0, 0, 0};
  expectBuilt(factory, stack,
              {{PageId::kDiagnosiKawa, is<DiagnosiKawa>},
               {PageId::kHp4Page, is<Hp4Page>},
               {PageId::kUserBmwPage, is<UserBmwPage>},
               {PageId::kDiagnosiR1, is<DiagnosiR1>},
               {PageId::kDiagnosiKawa2016, is<DiagnosiKawa2016>},
               {PageId::kAutodiagnosiR1Page, is<AutodiagnosiR1Page>},
               {PageId::kGsxrPage, is<gsxrPage>},
               {PageId::kRSV4Page, is<RSV4Page>},
               {PageId::kAprc21Page, is<Aprc21Page>},
               {PageId::kRSV421Page, is<RSV421Page>},
               {PageId::kAcs21Page, is<Acs21Page>}});
  // Labels are found by object name. The result is used unchecked, so the index and the name must
  // match a label that exists.
  const auto testo = [&stack](int indice, const char* nome) {
    return stack.widget(indice)->findChild<QLabel*>(nome)->text();
  };
  EXPECT_EQ(testo(7, "contatore"), "1/1") << "the record at its building";
  // 0x83 is 0x81 with the bit 0x02 added. The total rises from 1 to 2 while the position stays at
  // 1, so new data does not move the reader to another fault.
  cockpit.diagnosiGsxr = {0x83, 0, 0, 0};
  factory.aggiornaPaginaModello(PageId::kGsxrPage);
  EXPECT_EQ(testo(7, "contatore"), "1/2") << "the fault shown stays";

  // One packet serves five pages. The codes 11, 12 and 13 differ so that a page reading the wrong
  // sample or word shows a number that belongs to another page.
  pacchetto.campioni[2].parole[SensorSample::ACQUA] = 11;
  pacchetto.campioni[5].parole[SensorSample::ACQUA] = 12;
  pacchetto.campioni[5].parole[SensorSample::OLIO] = 13;
  // The self-diagnosis page reads the first words of sample 9; the 61 comes back in brackets in
  // its monitor label.
  pacchetto.campioni[9].parole[0] = 61;
  pacchetto.campioni[9].parole[1] = 89;
  pacchetto.campioni[7].parole[SensorSample::ACQUA] = 0x03;
  for (int id : {PageId::kDiagnosiKawa, PageId::kDiagnosiR1, PageId::kDiagnosiKawa2016,
                 PageId::kAutodiagnosiR1Page, PageId::kRSV4Page})
    factory.aggiornaValori(id, pacchetto);
  // Index 1 is DiagnosiKawa, fed from sample 2. Indices 4 and 5 are DiagnosiR1 and
  // DiagnosiKawa2016, which both read sample 5 but different words of it.
  EXPECT_EQ(testo(1, "codice0"), "11");
  EXPECT_EQ(testo(4, "codice0"), "12");
  EXPECT_EQ(testo(5, "codice0"), "13");
  EXPECT_EQ(testo(6, "monitor"), "(61) Storico guasti");
  EXPECT_EQ(testo(6, "guasto"), "Cominicazione CAN con tevrano");
  // Index 8 is the RSV4 page; its first row comes from the 0x03 put in sample 7.
  EXPECT_EQ(stack.widget(8)->findChild<PageRows*>()->value(0), "ON");
}

// The Yamaha, Kawasaki and Honda pages, the sensor pages, the superbike
// team's and the championship's; the packet and the DTC value reach only
// pages already built, and each the page of its id.
TEST(PageFactory, BuildsTheModelPagesAndFeedsThemOnceBuilt) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  PageFactory factory(&stack, &gui, &cockpit, &link, nullptr);
  SensorDataPacket pacchetto;
  pacchetto.campioni[0].parole[SensorSample::MULTIPLEX] = 230;
  pacchetto.campioni[9].parole[SensorSample::VELOCITA_1] = 100;
  for (int id : {PageId::kTpmsPageNew, PageId::kSbkRacePage, PageId::kOnlinePageCiv}) factory.aggiornaValori(id, pacchetto);
  // The DTC value takes a separate path from the packet. This 3 arrives before the page exists and
  // must be lost, which the empty row further down confirms.
  factory.pagineModello().valoreDtc(PageId::kCbrPage, 3);
  EXPECT_EQ(stack.count(), 1);

  expectBuilt(factory, stack,
              {{PageId::kR1Page, is<R1Page>},
               {PageId::kSospR1, is<SospR1>},
               {PageId::kKawa21Page, is<Kawa21Page>},
               {PageId::kCbrPage, is<CbrPage>},
               {PageId::kCbrPage2020, is<CbrPage2020>},
               {PageId::kTpmsPageNew, is<TpmsPageNew>},
               {PageId::kSensorePage, is<SensorePage>},
               {PageId::kSbkRacePage, is<SbkRacePage>},
               {PageId::kSbk1Page, is<Sbk1Page>},
               {PageId::kSbk2Page, is<Sbk2Page>},
               {PageId::kSbk3Page, is<Sbk3Page>},
               {PageId::kSbk4Page, is<Sbk4Page>},
               {PageId::kOpzioniSBK, is<OpzioniSBK>},
               {PageId::kOnlinePageCiv, is<OnlinePageCiv>},
               {PageId::kOnlinePageCiv2, is<OnlinePageCiv2>},
               {PageId::kOnlinePageCiv3, is<OnlinePageCiv3>}});
  // The sixth entry of the table. The cast is not checked again, because expectBuilt has already
  // tested the type.
  auto* tpms = dynamic_cast<TpmsPageNew*>(stack.widget(6));
  // The Bluetooth-only edition's packet only paces the page: the readings
  // are the CAN channels' of the sensor in use.
  const std::string idPrima = acquisitionSettings.getId1Code();
  // acquisitionSettings is shared by the whole program, so the previous code is put back right
  // after the update. No statement that can leave the test stands in between.
  acquisitionSettings.setId1Code("0000001");
  cockpit.valoriCanaleCan[119] = 1;
  // The reading expected in the first display: 3.15 set on this channel has to appear as the text
  // 3.15.
  cockpit.valoriCanaleCan[122] = 3.15f;
  factory.aggiornaValori(PageId::kTpmsPageNew, pacchetto);
  acquisitionSettings.setId1Code(idPrima);
  EXPECT_EQ(tpms->display(0, 0), "3.15");
  auto* civ = dynamic_cast<OnlinePageCiv*>(stack.widget(14));
  // The same channel value is there for both updates, so only the id decides whether the cell goes
  // from 0 to 9000.
  cockpit.valoriCanale[8] = 9000;
  factory.aggiornaValori(PageId::kOnlinePageCiv2, pacchetto);
  EXPECT_EQ(civ->cella(0)->text(), "0") << "only the page of the id";
  factory.aggiornaValori(PageId::kOnlinePageCiv, pacchetto);
  EXPECT_EQ(civ->cella(0)->text(), "9000");
  // The DTC value is the last row of the page, hence count() - 1 below.
  const PageRows* cbr = stack.widget(4)->findChild<PageRows*>();
  // CbrPage2020 is on the stack too and takes this 4; the row of CbrPage must stay empty until its
  // own id is used.
  factory.pagineModello().valoreDtc(PageId::kCbrPage2020, 4);
  EXPECT_EQ(cbr->value(cbr->count() - 1), "");
  factory.pagineModello().valoreDtc(PageId::kCbrPage, 4);
  EXPECT_EQ(cbr->value(cbr->count() - 1), "4");
}

// The race page built while the superbike flag is clear starts with its
// speed check off; the move to the race page clears the flag, disarms the
// page and opens it.
TEST(PageFactory, TheSuperbikeFlagDecidesTheRacePagesSpeedCheck) {
  // GTEST_SKIP returns from the test, so neither the build check nor the navigation below runs in
  // that edition.
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    FakeCockpit cockpit(&stack);
    GuiController gui(&stack, &cockpit);
    PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);
    // A new factory in each pass shows the starting value, whatever the pass before set.
    EXPECT_TRUE(factory.pagineModello().getFlagSbk()) << "set at start";
    // The flag must be set before creaPagina, as the page takes its speed check from it when it is
    // built.
    factory.pagineModello().setFlagSbk(flag);
    factory.creaPagina(PageId::kSbkRacePage);
    auto* gara = dynamic_cast<SbkRacePage*>(stack.widget(1));
    ASSERT_NE(gara, nullptr);
    EXPECT_EQ(gara->isControlloVel(), flag);
  }
  // A second setup for the navigation, where pages are reached through the GuiController and not
  // through creaPagina.
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  PageFactory factory(&stack, &gui, &cockpit, nullptr, nullptr);
  // The page controller builds through the model pages, as the controller's factory does.
  for (int id : {PageId::kSbkRacePage, PageId::kSbk1Page})
    cockpit.registerPage(id, [&factory, id](QStackedWidget*) { return factory.pagineModello().crea(id); });
  // The first visit builds the page through the function registered above. The flag still has its
  // starting value, so the speed check is on.
  gui.goToPage(PageId::kSbkRacePage);
  auto* gara = dynamic_cast<SbkRacePage*>(stack.currentWidget());
  ASSERT_NE(gara, nullptr);
  EXPECT_TRUE(gara->isControlloVel());
  // With false the move goes to the first superbike page, and the flag is cleared on this way too.
  factory.pagineModello().mostraPaginaSbk(false);
  EXPECT_EQ(gui.currentPageId(), PageId::kSbk1Page);
  EXPECT_FALSE(factory.pagineModello().getFlagSbk());
  // Set again, otherwise the last check would pass without the second move having cleared
  // anything.
  factory.pagineModello().setFlagSbk(true);
  factory.pagineModello().mostraPaginaSbk(true);
  EXPECT_EQ(gui.currentPageId(), PageId::kSbkRacePage);
  // gara still points to the page of the first visit. The check relies on that page being kept and
  // shown again, now disarmed.
  EXPECT_FALSE(gara->isControlloVel());
  EXPECT_FALSE(factory.pagineModello().getFlagSbk());
}

// The acquisition, input, alarm, counters and air/fuel pages, with the
// board link, the file index and the controller's records they edit.
TEST(PageFactory, BuildsTheAcquisitionInputAndAlarmPages) {
  QStackedWidget stack;
  stack.addWidget(new QWidget);
  FakeCockpit cockpit(&stack);
  GuiController gui(&stack, &cockpit);
  I2C link;
  DataFileManager dati;
  Contatori contatori;
  AfrMatrix afr;
  PageFactory factory(&stack, &gui, &cockpit, &link, &dati);
  // The counters and the air/fuel matrix are not constructor arguments; they are handed over here,
  // before the pages that edit them are built. Both are declared before the factory and so outlive
  // it.
  factory.setSetupRecords(&contatori, &afr);
  expectBuilt(factory, stack,
              {{PageId::kContatoriPage, is<ContatoriPage>},
               {PageId::kIngressiPage, is<IngressiPage>},
               {PageId::kAcquisizionePage, is<AcquisizionePage>},
               {PageId::kAllarmiPage, is<AllarmiPage>},
               {PageId::kAutoPage, is<AutoPage>},
               {PageId::kStechioPage, is<StechioPage>},
               {PageId::kTabellaStechioPage, is<TabellaStechioPage>},
               {PageId::kPotenziometriPage, is<PotenziometriPage>},
               {PageId::kAllarmiMarcia, is<AllarmiMarcia>}});
}

}  // namespace
