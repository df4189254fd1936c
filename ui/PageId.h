/*
 * Gives each screen a fixed number and derives the valid range from the last one. GuiController
 * uses the number as an index into pageIndex_, which has kCount entries, and passes it to the page
 * factory on the first show. The navigation tables hold the same numbers as plain literals, so
 * renumbering a constant here would not carry over to them. The ids run without gaps, which lets
 * isScreen and isPage be simple range tests.
 */
#pragma once

// The page numbers: 0 is the race screen, 1 to 86 the pages the page factory
// builds. Navigation tables, key actions and the controller use them; they
// never change. Each is named after the class the factory builds for it.
namespace PageId {

// GuiController presets this id to stack index 0, so the factory is not asked for it.
constexpr int kRaceWidgetQuor = 0;
constexpr int kMenuPage = 1;
constexpr int kMenuCronoPage = 2;
constexpr int kCircuitiPage = 3;
constexpr int kDettagliPage = 4;
// On show, this page gets its loading notice instead of an immediate loadPageData.
constexpr int kTempiPage = 5;
constexpr int kVisualizzaPageQuor = 6;
constexpr int kContatoriPage = 7;
constexpr int kIngressiPage = 8;
constexpr int kDownloadPage = 9;
constexpr int kAcquisizionePage = 10;
constexpr int kAllarmiPage = 11;
// GuiController::prepare does not call loadPageData for this page.
constexpr int kCancellaPage = 12;
constexpr int kAutoPage = 13;
constexpr int kOpzioniPage = 14;
constexpr int kMenuIngressi2Page = 15;
constexpr int kOnlinePage = 16;
constexpr int kMappaPage = 17;
// No forward move leads here, so goToPage cannot open it; showPage can.
constexpr int kNeroPage = 18;
constexpr int kEsportaImportaPage = 19;
constexpr int kDettagliDayPage = 20;
constexpr int kFirmwarePage = 21;
constexpr int kStechioPage = 22;
constexpr int kTabellaStechioPage = 23;
constexpr int kOnlinePage2 = 24;
constexpr int kDiagnosiKawa = 25;
constexpr int kDucatiPage = 26;
constexpr int kHp4Page = 27;
constexpr int kLibreriaPage = 28;
constexpr int kSoftwarePage = 29;
constexpr int kMVPage = 30;
constexpr int kPanigalePage = 31;
constexpr int kTastiPage = 32;
constexpr int kUserBmwPage = 33;
constexpr int kR1Page = 34;
constexpr int kDiagnosiR1 = 35;
constexpr int kSospR1 = 36;
constexpr int kVideoMenuPage = 37;
constexpr int kDownloadVideoPage = 38;
// When entered with the race-screen flag set, isVideoViewFromRace reports true for this page.
constexpr int kVideoViewPage = 39;
constexpr int kVideoPlayerPage = 40;
constexpr int kDiagnosiKawa2016 = 41;
constexpr int kCurvaCurvaPage = 42;
constexpr int kMenuConfiguraPage = 43;
constexpr int kImportaEsportaSettaggiPage = 44;
constexpr int kMenuWifi = 45;
constexpr int kRetiDisponibiliPage = 46;
constexpr int kAutodiagnosiR1Page = 47;
constexpr int kMenuFascia = 48;
constexpr int kDispositiviDisponibiliPage = 49;
constexpr int kMenuKelvraLaps = 50;
constexpr int kEndurancePage = 51;
constexpr int kTpmsPageNew = 52;
constexpr int kCanPageKelvra3Complete = 53;
constexpr int kGsxrPage = 54;
constexpr int kMenuSms = 55;
constexpr int kV4Page = 56;
constexpr int kSensorePage = 57;
constexpr int kRSV4Page = 58;
constexpr int kCbrPage = 59;
constexpr int kSbkRacePage = 60;
constexpr int kSbk1Page = 61;
constexpr int kSbk2Page = 62;
constexpr int kSbk3Page = 63;
constexpr int kSbk4Page = 64;
constexpr int kOpzioniSBK = 65;
constexpr int kHotspotPage = 66;
// While start-up is in progress, goToPage refuses every move away from this page and shows the
// notice.
constexpr int kMenuConnessioni = 67;
constexpr int kOnlinePageQuor = 68;
// Back from here returns to the race screen without touching the race-screen flag.
constexpr int kMeccanicoPage = 69;
constexpr int kStopPage = 70;
constexpr int kBmwPage = 71;
constexpr int kMenuGopro = 72;
constexpr int kCanOptionPage = 73;
constexpr int kPotenziometriPage = 74;
constexpr int kSospV4 = 75;
constexpr int kCbrPage2020 = 76;
constexpr int kOnlinePageCiv = 77;
constexpr int kOnlinePageCiv2 = 78;
constexpr int kOnlinePageCiv3 = 79;
constexpr int kKawa21Page = 80;
constexpr int kMenuImap = 81;
constexpr int kPredictivePage = 82;
constexpr int kAprc21Page = 83;
constexpr int kRSV421Page = 84;
constexpr int kAcs21Page = 85;
constexpr int kAllarmiMarcia = 86;

constexpr int kFirstPage = kMenuPage;
// Must name the highest id: with a page 87 added and this left at 86, isScreen would reject the
// new page and showPage would ignore it.
constexpr int kLastPage = kAllarmiMarcia;
// Ids 0 to kLastPage: the race screen and the pages.
constexpr int kCount = kLastPage + 1;

// An id of a screen (0 to 86).
constexpr bool isScreen(int id) { return id >= 0 && id < kCount; }
// An id the page factory builds (1 to 86).
constexpr bool isPage(int id) { return id >= kFirstPage && id <= kLastPage; }

}  // namespace PageId
