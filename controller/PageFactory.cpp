/*
 * Builds the dashboard's pages on request, one per id, and hands later data to those that need it.
 * creaPagina makes the page, keeps a typed pointer where it will be used again, and adds it to the
 * stack; ids it does not list go to pagineModello_. Data then comes by two routes: aggiornaValori
 * passes on the sensor packet, while aggiornaPaginaModello fetches a vehicle's values from the
 * cockpit. Both, like caricaTempi and statoCan, do nothing for a page whose pointer is null, so
 * they may be called before it is built.
 */
#include "controller/PageFactory.h"

#include <QDebug>
#include <QStackedWidget>
#include <memory>
#include <utility>

#include "core/SensorDataPacket.h"
#include "net/mail/Imap.h"
#include "net/mail/MailAccount.h"
#include "net/mail/Smtp.h"
#include "net/LapServiceLogin.h"
#include "pages/connect/HotspotPage.h"
#include "pages/connect/MenuConnessioni.h"
#include "pages/connect/MenuKelvraLaps.h"
#include "pages/connect/MenuWifi.h"
#include "pages/connect/RetiDisponibiliPage.h"
#include "pages/connect/MenuImap.h"
#include "pages/connect/MenuSms.h"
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
#include "pages/connect/DispositiviDisponibiliPage.h"
#include "pages/connect/MenuFascia.h"
#include "pages/connect/MenuGopro.h"
#include "pages/live/MeccanicoPage.h"
#include "pages/live/OnlinePage.h"
#include "pages/live/OnlinePage2.h"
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
#include "ui/CockpitAccess.h"
#include "ui/PageId.h"

// pagineModello_ gets the same stack, controller, cockpit and I2C link, so its pages land in the
// same stack. contatori_, afr_ and video_ are not among the arguments: they have to be set before
// creaPagina builds the pages that take them.
PageFactory::PageFactory(QStackedWidget* stack, GuiController* guiController, CockpitAccess* cockpit,
                         I2C* i2c, DataFileManager* fileManager, std::function<void()> primaDelMenu,
                         std::function<void()> primaDegliIngressi)
    : stack_(stack),
      guiController_(guiController),
      cockpit_(cockpit),
      i2c_(i2c),
      fileManager_(fileManager),
      primaDelMenu_(std::move(primaDelMenu)),
      primaDegliIngressi_(std::move(primaDegliIngressi)),
      pagineModello_(stack, guiController, cockpit, i2c) {}

// Each call builds a new page, without looking for one already in the stack, so the caller has to
// know whether the page exists. A second call for the same id moves the kept pointer to the newer
// page, and updates then go to that one alone.
void PageFactory::creaPagina(int id) {
  QWidget* pagina = nullptr;
  switch (id) {
    case PageId::kNeroPage:
      pagina = new neroPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuPage:
      // The hook may be empty, and calling an empty std::function throws, hence the test. It runs
      // before the constructor, so whatever it changes is in place when the page reads its data.
      if (primaDelMenu_) primaDelMenu_();
      pagina = new MenuPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kOpzioniPage:
      pagina = new OpzioniPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kMenuIngressi2Page:
      // Same order as for the menu: the hook first, then the page that may depend on it.
      if (primaDegliIngressi_) primaDegliIngressi_();
      pagina = new MenuIngressi2Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kTastiPage:
      pagina = new TastiPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kMenuConfiguraPage:
      pagina = new MenuConfiguraPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kEndurancePage:
      pagina = new endurancePage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kStopPage:
      pagina = new StopPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kDownloadPage:
      // Takes the file manager and no cockpit, unlike most of its neighbours.
      pagina = new DownloadPage(stack_, guiController_, fileManager_);
      break;
    case PageId::kImportaEsportaSettaggiPage:
      pagina = new ImportaEsportaSettaggiPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kFirmwarePage:
      // The second serial line's descriptor and open state are read while the page is built; a
      // line opened or closed afterwards is not reported to the page from here.
      pagina = new FirmwarePage(stack_, guiController_, cockpit_, i2c_, cockpit_->getFdSeriale2(),
                                cockpit_->isSeriale2Aperta());
      break;
    case PageId::kSoftwarePage:
      // The chained assignment keeps the page under its own type as well. pagina is a plain
      // QWidget pointer, through which the page's own methods could not be called.
      pagina = paginaSoftware_ = new SoftwarePage(stack_, guiController_, cockpit_);
      break;
    case PageId::kVisualizzaPageQuor:
      pagina = new VisualizzaPageQuor(stack_, guiController_);
      break;
    case PageId::kOnlinePage:
      // Kept for aggiornaValori, which refreshes this page without handing it the packet.
      pagina = onlinePage_ = new OnlinePage(stack_, guiController_, cockpit_);
      break;
    case PageId::kOnlinePage2:
      pagina = onlinePage2_ = new OnlinePage2(stack_, guiController_, cockpit_);
      break;
    case PageId::kCanPageKelvra3Complete:
      // Kept for statoCan, which passes on the state of both CAN lines.
      pagina = canPage_ = new CanPageKelvra3Complete(stack_, guiController_, cockpit_);
      break;
    case PageId::kOnlinePageQuor:
      pagina = onlinePageQuor_ = new OnlinePageQuor(stack_, guiController_, cockpit_);
      break;
    case PageId::kMeccanicoPage:
      // Kept for aggiornaValori; this page does receive the whole packet.
      pagina = meccanicoPage_ = new MeccanicoPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kCanOptionPage:
      pagina = new CanOptionPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuCronoPage:
      pagina = new MenuCronoPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kCircuitiPage:
      pagina = new CircuitiPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kDettagliPage:
      pagina = new DettagliPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kTempiPage:
      // Built without loading its data from here: caricaTempi does that as a separate step,
      // through the kept pointer.
      pagina = tempiPage_ = new TempiPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kCancellaPage:
      pagina = new CancellaPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMappaPage:
      pagina = new MappaPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kEsportaImportaPage:
      pagina = new EsportaImportaPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kDettagliDayPage:
      pagina = new DettagliDayPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kLibreriaPage:
      pagina = new LibreriaPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kPredictivePage:
      pagina = new PredictivePage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuFascia:
      pagina = menuFascia_ = new MenuFascia(stack_, guiController_, cockpit_);
      break;
    case PageId::kDispositiviDisponibiliPage:
      pagina = new DispositiviDisponibiliPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuGopro:
      pagina = menuGopro_ = new MenuGopro(stack_, guiController_, cockpit_);
      break;
    case PageId::kDucatiPage:
      // The text is fetched from the cockpit at build time; the errors come later, through
      // aggiornaPaginaModello.
      pagina = ducatiPage_ =
          new DucatiPage(stack_, guiController_, cockpit_, cockpit_->getTestoDucati(), i2c_);
      break;
    case PageId::kMVPage:
      // Like the Ducati and Panigale pages, it gets its values from the cockpit through
      // aggiornaPaginaModello, not from the packet.
      pagina = mvPage_ = new MVPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kPanigalePage:
      pagina = panigalePage_ = new PanigalePage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kCurvaCurvaPage:
      pagina = new CurvaCurvaPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kV4Page:
      pagina = new V4Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kBmwPage:
      pagina = new BmwPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kSospV4:
      pagina = new SospV4(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kHp4Page:
      pagina = new Hp4Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kUserBmwPage:
      pagina = new UserBmwPage(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kRSV4Page:
      // The one page of this group with its own case in aggiornaValori, hence the kept pointer.
      pagina = rsv4Page_ = new RSV4Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kAprc21Page:
      pagina = new Aprc21Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kRSV421Page:
      pagina = new RSV421Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kAcs21Page:
      pagina = new Acs21Page(stack_, guiController_, cockpit_, i2c_);
      break;
    case PageId::kDiagnosiKawa:
      // The diagnosis pages take only the stack and the controller; their codes reach them through
      // aggiornaValori, one sample of the packet at a time.
      pagina = diagnosiKawa_ = new DiagnosiKawa(stack_, guiController_);
      break;
    case PageId::kDiagnosiR1:
      pagina = diagnosiR1_ = new DiagnosiR1(stack_, guiController_);
      break;
    case PageId::kDiagnosiKawa2016:
      pagina = diagnosiKawa2016_ = new DiagnosiKawa2016(stack_, guiController_);
      break;
    case PageId::kAutodiagnosiR1Page:
      pagina = autodiagnosiR1_ = new AutodiagnosiR1Page(stack_, guiController_);
      break;
    case PageId::kGsxrPage:
      pagina = gsxrPage_ = new gsxrPage(stack_, guiController_, cockpit_, i2c_);
      // Filled at once with the diagnosis the cockpit already holds, so the page does not wait for
      // the next aggiornaPaginaModello to show it.
      gsxrPage_->aggiornaValori(cockpit_->getDiagnosiGsxr());
      break;
    case PageId::kContatoriPage:
      // contatori_ is handed over as it stands now; setting it on the factory later does not reach
      // a page already built from here.
      pagina = new ContatoriPage(stack_, guiController_, contatori_, cockpit_);
      break;
    case PageId::kIngressiPage:
      pagina = new IngressiPage(stack_, guiController_, i2c_);
      break;
    case PageId::kAcquisizionePage:
      pagina = new AcquisizionePage(stack_, guiController_, cockpit_, fileManager_);
      break;
    case PageId::kAllarmiPage:
      pagina = new AllarmiPage(stack_, guiController_, i2c_, cockpit_);
      break;
    case PageId::kAutoPage:
      pagina = new AutoPage(stack_, guiController_, i2c_, cockpit_);
      break;
    case PageId::kStechioPage:
      // This page and the table page below are given the same afr_, so both work on one matrix.
      pagina = new StechioPage(stack_, guiController_, cockpit_, afr_);
      break;
    case PageId::kTabellaStechioPage:
      pagina = new TabellaStechioPage(stack_, guiController_, cockpit_, afr_);
      break;
    case PageId::kPotenziometriPage:
      pagina = new PotenziometriPage(stack_, guiController_, i2c_, cockpit_);
      break;
    case PageId::kAllarmiMarcia:
      pagina = new AllarmiMarcia(stack_, guiController_, i2c_, cockpit_);
      break;
    case PageId::kVideoMenuPage:
      // Without a video object the page is not built: pagina stays null, and the call ends in the
      // warning below with the stack unchanged. The request can be repeated once video_ is set.
      if (video_ == nullptr) break;
      pagina = new VideoMenuPage(stack_, guiController_, cockpit_, video_);
      break;
    case PageId::kDownloadVideoPage:
      if (video_ == nullptr) break;
      pagina = new DownloadVideoPage(stack_, guiController_, video_, cockpit_);
      break;
    case PageId::kVideoViewPage:
      // Needs no video_, so this page and the player are built even when the two cases above are
      // refused.
      pagina = new VideoViewPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kVideoPlayerPage:
      pagina = new VideoPlayerPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuSms:
      // Kept under its own type, although none of the update methods below sends it anything.
      pagina = menuSms_ = new MenuSms(stack_, guiController_, cockpit_);
      break;
    // The braces are required: the locals below are initialised, and C++ does not allow a jump to
    // a later case label past such a declaration in the same scope.
    case PageId::kMenuImap: {
      // The page's own pair, in test mode.
      CockpitAccess* cockpit = cockpit_;
      // The lambda captures the local pointer, not this, so the connection check does not depend
      // on the factory still existing. The cockpit itself must live as long as the Imap object
      // that holds the check.
      std::unique_ptr<Imap> imap = MailAccount::creaImap([cockpit] { return cockpit->isWifiConnesso(); });
      // Test mode is set on both objects before the page receives them, so it never holds one in
      // normal mode.
      imap->setImapTest();
      std::unique_ptr<Smtp> smtp = MailAccount::creaSmtp();
      smtp->setSmtpTest();
      // release() gives up ownership, so the unique_ptrs delete nothing at the end of the block,
      // and both objects are in the page's hands from here on.
      pagina = new MenuImap(stack_, guiController_, cockpit_, imap.release(), smtp.release());
      break;
    }
    case PageId::kMenuWifi:
      pagina = menuWifi_ = new MenuWifi(stack_, guiController_, cockpit_);
      break;
    case PageId::kRetiDisponibiliPage:
      pagina = new RetiDisponibiliPage(stack_, guiController_);
      break;
    case PageId::kMenuKelvraLaps:
      // The login object is made for this page alone; the factory keeps no pointer to it.
      pagina = new MenuKelvraLaps(stack_, guiController_, cockpit_, new LapServiceLogin());
      break;
    case PageId::kHotspotPage:
      pagina = new HotspotPage(stack_, guiController_, cockpit_);
      break;
    case PageId::kMenuConnessioni:
      pagina = new MenuConnessioni(stack_, guiController_, cockpit_);
      break;
    // An id without a case above is tried as a model page; a null result means it is unknown there
    // too.
    default:
      pagina = pagineModello_.crea(id);
      break;
  }
  // Reached by an unknown id and by a video page without its video object. Returning here keeps a
  // null widget out of the stack.
  if (pagina == nullptr) {
    qWarning("creaPagina: nessuna pagina %d", id);
    return;
  }
  // QStackedWidget takes ownership of the page and appends it. Showing it is a separate step, left
  // to the caller.
  stack_->addWidget(pagina);
}

// Refreshes only the page named by id, even if others are built. The null tests matter because an
// id can be asked for before its page exists; such a packet is simply skipped for that page.
void PageFactory::aggiornaValori(int id, const SensorDataPacket& pacchetto) {
  switch (id) {
    case PageId::kOnlinePage:
      if (onlinePage_ != nullptr) onlinePage_->aggiornaValori();
      break;
    case PageId::kOnlinePage2:
      if (onlinePage2_ != nullptr) onlinePage2_->aggiornaValori(pacchetto);
      break;
    case PageId::kOnlinePageQuor:
      if (onlinePageQuor_ != nullptr) onlinePageQuor_->aggiornaValori();
      break;
    case PageId::kMeccanicoPage:
      if (meccanicoPage_ != nullptr) meccanicoPage_->aggiornaValori(pacchetto);
      break;
    case PageId::kDiagnosiKawa:
      // This page reads its code from sample 2 of the packet, the 2016 page and the R1 page from
      // sample 5. The indices are not interchangeable.
      if (diagnosiKawa_ != nullptr) diagnosiKawa_->aggiornaCodice(pacchetto.campioni[2]);
      break;
    case PageId::kDiagnosiKawa2016:
      if (diagnosiKawa2016_ != nullptr) diagnosiKawa2016_->aggiornaCodice(pacchetto.campioni[5]);
      break;
    case PageId::kDiagnosiR1:
      if (diagnosiR1_ != nullptr) diagnosiR1_->aggiornaCodice(pacchetto.campioni[5]);
      break;
    case PageId::kAutodiagnosiR1Page:
      // Only two words of the packet are used, both at index 9, turned from unsigned to int as the
      // page takes them.
      if (autodiagnosiR1_ != nullptr)
        autodiagnosiR1_->aggiornaValori(static_cast<int>(pacchetto.parola(9, 0)),
                                        static_cast<int>(pacchetto.parola(9, 1)));
      break;
    case PageId::kRSV4Page:
      if (rsv4Page_ != nullptr) rsv4Page_->aggiornaValori(pacchetto);
      break;
    default:
      // Mirrors the default of creaPagina: the object that built the model page also refreshes it.
      // A page built above but without a case here also ends up in this call.
      pagineModello_.aggiornaValori(id, pacchetto);
      break;
  }
}

// Does nothing until the lap-times page exists, so a load asked for too early is dropped, not
// remembered.
void PageFactory::caricaTempi() {
  if (tempiPage_ != nullptr) tempiPage_->loadPageData();
}

// For the vehicle pages fed by values the cockpit has already decoded. The four ids are separate
// case labels in creaPagina and therefore distinct, so at most one test succeeds per call; any
// other id is ignored.
void PageFactory::aggiornaPaginaModello(int id) {
  if (id == PageId::kDucatiPage && ducatiPage_ != nullptr)
    ducatiPage_->aggiornaValori(cockpit_->getErroriDucati());
  if (id == PageId::kMVPage && mvPage_ != nullptr) mvPage_->aggiornaValori(cockpit_->getErroriMv());
  if (id == PageId::kPanigalePage && panigalePage_ != nullptr)
    panigalePage_->aggiornaValori(cockpit_->getRecordPanigale());
  // The same call as at build time, so first fill and later refresh go through one path.
  if (id == PageId::kGsxrPage && gsxrPage_ != nullptr) gsxrPage_->aggiornaValori(cockpit_->getDiagnosiGsxr());
}

// The state is not stored: if the CAN page is not built yet, it is lost, and a page created
// afterwards has to wait for the next call.
void PageFactory::statoCan(bool can1Connesso, bool can2Connesso) {
  if (canPage_ == nullptr) return;
  canPage_->setCan1Connesso(can1Connesso);
  canPage_->setCan2Connesso(can2Connesso);
}
