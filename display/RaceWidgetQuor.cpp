/*
 * Draws the race screen and keeps it current. The constructor makes the labels and readouts once;
 * aggiornaSfondo() then dresses and places them for the current style and bike model, and
 * updateDisplayAreas() feeds them live values at a limited rate. The last texts written are
 * remembered so that unchanged values cost no redraw, and a new layout forgets them so that the
 * readouts are written afresh. Race control, rider messages, the session copy and the ECU boxes
 * live in helper objects, to which many slots simply pass their arguments. While a copy is booked
 * or running, the live values and the layout stand still.
 */
#include "display/RaceWidgetQuor.h"

#include <unistd.h>
#include <QImage>
#include <QLabel>
#include <QPixmapCache>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "display/ModelLayout.h"
#include "display/QuickSessionCopy.h"
#include "display/RaceScreenStyles.h"
#include "display/ecu/Box1198.h"
#include "display/ecu/BoxAprilia.h"
#include "display/ecu/BoxBmw.h"
#include "display/ecu/BoxCampionato.h"
#include "display/ecu/BoxDucati.h"
#include "display/ecu/BoxHonda.h"
#include "display/ecu/BoxKawasaki.h"
#include "display/ecu/BoxMectronik.h"
#include "display/ecu/BoxMotec.h"
#include "display/ecu/BoxMv.h"
#include "display/ecu/BoxSuzuki.h"
#include "display/ecu/BoxYamaha.h"
#include "display/ecu/EcuBoxes.h"
#include "display/ecu/FreshBoxLabels.h"
#include "display/widgets/GpsStrengthIndicator.h"
#include "display/widgets/LcdReadout.h"
#include "display/widgets/RevCounter.h"
#include "gps/Track.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace {

// Milliseconds that must pass after an accepted refresh before another is taken.
constexpr std::int64_t kIntervalloRefresh = 90;
// The speed value that stands for no speed: the centre shows "---" for it instead of a number.
constexpr unsigned kNessunaVelocita = 1000;
// While the GMT94 team setting is on, every model shows this code's layout.
constexpr unsigned kLayoutGmt94 = 73;

// The key actions.
enum Azione {
  // These numbers are compared with the key settings read from opzioniSettings, so renumbering one
  // would change what a configured key does.
  kDownloadRapido = 0,
  kVisualizzaTempi = 1,
  kAzzeramentoPot = 2,
  kPaginaBox = 3,
  kDiagnosi = 4,
  kTabellaStechio = 5,
  kNiente = 6,
  kMenu = 7,
  kCambiaPagina = 8,
  kTpms = 9,
  kKdsOnOff = 10,
  kVideo = 11,
  kSendMail = 12,
};

// Starts from the widget's own palette, so its other colours stay, and sets the text colour in all
// colour groups, so a disabled or inactive window looks the same.
void coloraTesto(QWidget* w, const QColor& colore) {
  QPalette p = w->palette();
  p.setBrush(QPalette::All, QPalette::WindowText, colore);
  w->setPalette(p);
}

QPalette conTesto(QPalette p, const QColor& colore) {
  p.setBrush(QPalette::All, QPalette::WindowText, colore);
  return p;
}

QFont vera(const QFont& base, int pixel) {
  QFont f = base;
  f.setFamily("Bitstream Vera Sans");
  f.setWeight(QFont::Bold);
  f.setPixelSize(pixel);
  return f;
}

void immagine(QLabel* label, const QString& nome) {
  label->setPixmap(QPixmap(":gui/res/" + nome));
  label->adjustSize();
}

// A readout written every refresh: set and resized only when its text changes.
void testoLettura(QLabel* label, const QString& testo) {
  if (label->text() == testo) return;
  label->setText(testo);
  label->adjustSize();
}

// A background picture. Drawn under every paint of the screen: one that
// covers it whole is kept without its alpha channel, so that it is copied,
// not blended (the same pixels, a fraction of the work). Kept in the picture
// cache by name, as a picture loaded by name is, so that the style's loads
// share one copy instead of making one each.
QPixmap sfondoOpaco(const QString& nome) {
  // The prefix keeps the converted copy apart from the entry that Qt itself makes when the same
  // picture is loaded by name.
  const QString chiave = QStringLiteral("opaco:") + nome;
  QPixmap pronto;
  if (QPixmapCache::find(chiave, &pronto)) return pronto;
  QImage immagine(nome);
  if (immagine.hasAlphaChannel()) {
    // Brought to one known layout first, since the loaded picture may be indexed or premultiplied:
    // in ARGB32 each pixel reads as one QRgb. Both loops stop at the first pixel that is not fully
    // opaque.
    const QImage argb = immagine.convertToFormat(QImage::Format_ARGB32);
    bool opaca = true;
    for (int y = 0; y < argb.height() && opaca; ++y) {
      const QRgb* riga = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width() && opaca; ++x) opaca = qAlpha(riga[x]) == 255;
    }
    // One pixel of alpha 254 is enough to keep the picture as loaded, because dropping the channel
    // would then change how it looks.
    if (opaca) immagine = argb.convertToFormat(QImage::Format_RGB32);
  }
  pronto = QPixmap::fromImage(immagine);
  QPixmapCache::insert(chiave, pronto);
  return pronto;
}

// The size is fitted first because a right-aligned place is worked out from the width: x 780 with
// a label 120 wide puts its left edge at 660. Set text and font before calling this.
void posiziona(QLabel* label, const RaceScreenStyles::Posto& posto) {
  label->adjustSize();
  label->move(posto.allaDestra ? posto.x - label->width() : posto.x, posto.y);
}

// The diagnosis page of key action 4 by model code.
const struct {
  // A model code must stand in one row at most: scegliPagina() walks the whole table without
  // stopping at a match, so a code in two rows would open two pages in turn. A model in no row
  // opens none.
  InsiemeModelli modelli;
  int pagina;
} kPagineDiagnosi[] = {
    {{14, 22, 69}, PageId::kDiagnosiKawa},
    {{17, 18}, PageId::kDucatiPage},
    {{19}, PageId::kHp4Page},
    {{29}, PageId::kMVPage},
    {{38, 39, 51, 52, 82}, PageId::kPanigalePage},
    {{43, 108}, PageId::kUserBmwPage},
    {{44, 45, 63, 72, 73, 81}, PageId::kR1Page},
    {{61, 85, 87, 88, 92, 93, 97, 98, 104, 105}, PageId::kV4Page},
    {{66}, PageId::kCbrPage},
    {{76, 106, 107}, PageId::kBmwPage},
    {{84, 90, 101}, PageId::kCbrPage2020},
};

// The KDS indicator stays hidden in these riding modes of these models.
constexpr InsiemeModelli kKdsModoR1Letti = {44, 45, 63, 72, 73};
constexpr InsiemeModelli kKdsModoR1 = {81, 89};
constexpr InsiemeModelli kKdsMappa2 = {97, 98, 104, 105};
constexpr InsiemeModelli kKdsMappa1 = {61, 85, 87, 88, 93};

// Tells whether the present mode rules the KDS indicator out for this model. Model 81 shows it in
// riding modes 2 and 3, model 97 in map 2 and model 61 in map 1; other modes hide it, and a model
// in none of the sets is not restricted. The first set is tested against leggiTipoMoto(), the
// others against getTipoMoto(), so the two readings must not be merged without checking where they
// differ.
bool kdsNascosto(int modoGuida, int mappaDucati) {
  const unsigned modello = conversionSettings.getTipoMoto();
  const bool modoR1 =
      kKdsModoR1Letti.contiene(conversionSettings.leggiTipoMoto()) || kKdsModoR1.contiene(modello);
  if (modoGuida != 2 && modoGuida != 3 && modoR1) return true;
  if (mappaDucati != 2 && kKdsMappa2.contiene(modello)) return true;
  return mappaDucati != 1 && kKdsMappa1.contiene(modello);
}

// The ECU error texts of model 68.
QString testoErroreEcu(int codice) {
  static const struct {
    int codice;
    const char* testo;
  } kErrori[] = {
      {11, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore apertura del gas")},
      {12, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore pressione aria")},
      {13, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sens. temperatura aria")},
      {14, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore temperatura acqua")},
      {16, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sens. n2 pressione aria")},
      {18, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sens. posizione gas")},
      {21, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sens. albero")},
      {24, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore ruota posteriore")},
      {25, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore marcia inserita")},
      {27, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore ruota anteriore")},
      {31, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore ribaltamento")},
      {32, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore valvola secondaria")},
      {33, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore ossigeno")},
      {34, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Sensore valvola di scarico")},
      {35, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Immobilizer")},
      {36, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Chiave utente")},
      {39, QT_TRANSLATE_NOOP("RaceWidgetQuor", "ECU")},
      {41, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Iniettore primario #1")},
      {42, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Iniettore primario #2")},
      {43, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Iniettore primario #3")},
      {44, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Iniettore primario #4")},
      {46, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Rele' pompa benzina")},
      {49, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Molla di ritorno")},
      {51, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Bobina 1")},
      {52, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Bobina 2")},
      {53, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Bobina 3")},
      {54, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Bobina 4")},
      {56, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Rele' ventola")},
      {58, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Attuatore ETV")},
      {62, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Att. valvola secondaria")},
      {63, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Att. valvola secondaria")},
      {64, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Valvola aria")},
      {67, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Riscaldatore sensore ossigeno")},
      {94, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Alimentazione benzina")},
      {97, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Batteria")},
      {98, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Circuito ECU/ETV")},
      {122, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Valvola spurgo")},
      {124, QT_TRANSLATE_NOOP("RaceWidgetQuor", "ECU ESD")},
      {126, QT_TRANSLATE_NOOP("RaceWidgetQuor", "3E sensore Quick Shift")},
      {156, QT_TRANSLATE_NOOP("RaceWidgetQuor", "IMU")},
      {157, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Comunicazione IMU")},
  };
  for (const auto& e : kErrori) {
    if (e.codice == codice) return RaceWidgetQuor::tr(e.testo);
  }
  return RaceWidgetQuor::tr("Codice sconosciuto");
}

}  // namespace

// The order inside matters. Labels and readouts come first because the helper objects are given
// pointers to them, and loadSettings() comes after the helpers because it ends in a full layout
// that uses them. Both cockpit and the clock are called before the constructor returns, so they
// must be usable by then.
RaceWidgetQuor::RaceWidgetQuor(GuiController* controller, CockpitAccess* cockpit,
                               DataFileManager* fileManager, QWidget* parent, Orologio orologioMs)
    : QWidget(parent),
      controller(controller),
      cockpit(cockpit),
      fileManager(fileManager),
      orologio(std::move(orologioMs)) {
  setObjectName("RaceWidgetQuor");
  setAutoFillBackground(true);
  QPalette sfondo = palette();
  sfondo.setColor(QPalette::All, QPalette::Window, QColor(160, 208, 243));
  sfondo.setColor(QPalette::All, QPalette::WindowText, Qt::black);
  sfondo.setBrush(QPalette::All, backgroundRole(), QBrush(pixmapSfondo));
  setPalette(sfondo);
  setFixedSize(800, 480);

  auto lcd = [this](const char* nome, int cifre) {
    auto* l = new LcdReadout(cifre, this);
    l->setObjectName(nome);
    l->setSegmentStyle(QLCDNumber::Flat);
    l->setFrameShape(QFrame::NoFrame);
    return l;
  };
  lcdCentrale = lcd("lcdCentrale", 3);
  lcdCentrale->setGeometry(600, 15, 200, 110);
  indicatoreGps = new GpsStrengthIndicator(this);
  indicatoreGps->setObjectName("indicatoreGps");
  indicatoreGps->move(20, 30);
  const char* nomiAree[4] = {"lcdArea1", "lcdArea2", "lcdArea3", "lcdArea4"};
  for (int i = 0; i < 4; ++i) lcdArea[i] = lcd(nomiAree[i], DisplayItem::kCifreArea);
  lcdArea[0]->setGeometry(50, 245, 400, 80);
  lcdArea[1]->setGeometry(445, 245, 400, 80);
  contagiri = new RevCounter(this);
  contagiri->setObjectName("contagiri");
  lcdTempoPit = lcd("lcdTempoPit", 3);
  lcdTempoPit->resize(400, 160);
  coloraTesto(lcdTempoPit, Qt::white);
  lcdTempoPit->hide();

  carattere10 = vera(font(), 10);
  carattere12 = vera(font(), 12);
  carattere14 = vera(font(), 14);
  carattere15 = vera(font(), 15);
  carattere20 = vera(font(), 20);
  carattere30 = vera(font(), 30);

  // Shown by the layout while the strap is connected only.
  labelCuore = immagineLabel("labelCuore", "cuoreTrasp.png");
  labelMotore = immagineLabel("labelMotore", "engine.png");
  labelMotoreTesto = nuovaLabel("labelMotoreTesto");
  labelMessaggio = immagineLabel("labelMessaggio", "messaggio.png");
  labelMessaggio->setFont(carattere20);
  labelMessaggioX2 = immagineLabel("labelMessaggioX2", "messaggioX2.png");
  labelBandiera = immagineLabel("labelBandiera", "bandieraGialla.jpg");
  labelTestoMessaggio = nuovaLabel("labelTestoMessaggio");
  labelTestoPit = nuovaLabel("labelTestoPit");
  labelGopro = immagineLabel("labelGopro", "goProTrasparente.png", true);
  labelDiagEwc = immagineLabel("labelDiagEwc", "diagEWC.png");
  labelDiagEwc->move(300, 148);
  labelErroreDiagnosi = nuovaLabel("labelErroreDiagnosi");
  labelErroreDiagnosi->setText("Water temperature sensor");
  labelErroreDiagnosi->setFont(vera(font(), 18));
  labelErroreDiagnosi->setAlignment(Qt::AlignCenter);
  coloraTesto(labelErroreDiagnosi, Qt::white);
  labelErroreDiagnosi->adjustSize();
  labelErroreDiagnosi->move(310, 180);
  labelSpiaBatteria = immagineLabel("labelSpiaBatteria", "BatteriaTrasp.png");
  labelSpiaOlio = immagineLabel("labelSpiaOlio", "OlioTrasp.png");
  labelSpiaAcqua = immagineLabel("labelSpiaAcqua", "AcquaTrasp.png");
  labelSpiaBenzina = immagineLabel("labelSpiaBenzina", "BenzinaTrasp.png");
  labelSpiaMemoria = immagineLabel("labelSpiaMemoria", "MemoriaTrasp.png");
  labelUnitaCentrale = nuovaLabel("labelUnitaCentrale", true);
  labelUnitaCentrale->setText("---");
  labelUnitaCentrale->setFont(carattere20);
  coloraTesto(labelUnitaCentrale, Qt::white);
  labelRec = nuovaLabel("labelRec");
  labelRec->setText("Rec");
  labelRec->setFont(carattere20);
  coloraTesto(labelRec, Qt::white);
  labelVideoCompatto = immagineLabel("labelVideoCompatto", "videoCompact.png");
  labelVideoGoproRec = immagineLabel("labelVideoGoproRec", "videoCameraGopro.png");
  labelVideoRec = immagineLabel("labelVideoRec", "videoCamera.png");
  labelGoproRec = immagineLabel("labelGoproRec", "videoGopro.png");
  labelBatteriaGoproTesto = nuovaLabel("labelBatteriaGoproTesto");
  labelBatteriaGoproTesto->setText("-----");
  labelBatteriaGoproTesto->setFont(carattere12);
  coloraTesto(labelBatteriaGoproTesto, Qt::white);
  labelBatteriaGopro = immagineLabel("labelBatteriaGopro", "batteriaGopro.png", true);
  labelCircuito = nuovaLabel("labelCircuito", true);
  labelCircuito->setText(tr("Circuito: nessuno"));
  labelCircuito->setFont(carattere20);
  labelSettore = nuovaLabel("labelSettore", true);
  labelSettore->setText(tr("Settore attuale: 1"));
  labelSettore->setFont(carattere20);
  labelConnessione = nuovaLabel("labelConnessione");
  labelConnessione->setText("WiFi");
  labelConnessione->setFont(carattere20);
  coloraTesto(labelConnessione, Qt::white);
  const char* nomiTitoli[4] = {"labelTitoloArea1", "labelTitoloArea2", "labelTitoloArea3",
                               "labelTitoloArea4"};
  for (int i = 0; i < 4; ++i) {
    labelTitoloArea[i] = nuovaLabel(nomiTitoli[i], true);
    labelTitoloArea[i]->setFont(carattere20);
  }
  const char* nomiBarre[3] = {"labelBarra1", "labelBarra2", "labelBarra3"};
  for (int i = 0; i < 3; ++i) {
    labelBarra[i] = nuovaLabel(nomiBarre[i]);
    // A bar is the ground of the status icons it carries ("Rec", the camera,
    // the connection, the heart), all made before it: under all of them.
    labelBarra[i]->stackUnder(labelCuore);
  }
  labelKds = nuovaLabel("labelKds");
  labelKds->setText("KDS");
  labelKds->setFont(carattere20);
  coloraTesto(labelKds, Qt::white);
  labelIconaTemperatura = nuovaLabel("labelIconaTemperatura");
  labelTemperatura = nuovaLabel("labelTemperatura");
  labelTemperatura->setFont(carattere30);
  labelTitoloMessaggio = nuovaLabel("labelTitoloMessaggio");
  labelStartup = immagineLabel("labelStartup", "startup.png", true);
  labelStartup->move(270, 455);
  labelChiusuraFile = nuovaLabel("labelChiusuraFile");
  labelComunicazioneX2 = nuovaLabel("labelComunicazioneX2");
  creaEtichetteModello();

  // Each raise puts its label above the others, so the last in the list ends on top: the V4 pit
  // pictures lie over the rest of these labels.
  for (QLabel* sopra : {labelTestoMessaggio, labelTestoPit, labelBandiera, labelTitoloMessaggio, labelStartup,
                        labelChiusuraFile, labelPitV4Pronto, labelPitV4Attivo, labelPitV4Errore}) {
    sopra->raise();
  }
  ecu = std::make_unique<EcuBoxes>(
      *this, paletta1, paletta2, paletta3, cockpit, [this](bool mostra) { mostraIstruzioniLaunch(mostra); },
      [this] { return orologio(); });
  layoutModelli = std::make_unique<ModelLayout>(*this, ecu->etichette());
  // The labels that a model's box may recolour, move or give another picture. They are handed over
  // here, before the first layout has touched them, so that ripristina() can bring back their
  // state as made. A new label used by a box belongs in this list, or it would carry one model's
  // look into the next.
  std::vector<QLabel*> etichetteBox(labelModello.begin(), labelModello.end());
  etichetteBox.insert(etichetteBox.end(), labelEcu.begin(), labelEcu.end());
  etichetteBox.insert(etichetteBox.end(), labelModo.begin(), labelModo.end());
  etichetteBox.insert(
      etichetteBox.end(),
      {labelTc,          labelDda,         labelDqs,         labelDyn,           labelLivello,
       labelLuceArancio, labelLuceGrigia,  labelLuceVerde,   labelTc20,          labelWc20,
       labelInfoAGrigio, labelInfoBGrigio, labelInfoAVerde,  labelInfoBVerde,    labelInfoARosso,
       labelInfoBRosso,  labelAqsBianco,   labelAqsGrigio,   labelAqsArancio,    labelAqsRosso,
       labelAqsR,        labelPitAprilia,  labelPitV4Pronto, labelPitV4Attivo,   labelPitV4Errore,
       labelMotore,      labelMotoreTesto, labelDiagEwc,     labelErroreDiagnosi});
  etichetteFresche = std::make_unique<FreshBoxLabels>(etichetteBox);
  paletta1 = palette();
  paletta2 = palette();
  paletta3 = palette();
  ultimoAggiornamento = orologio();

  RaceControlDisplay::Azioni gara;
  gara.inviaFlag = [this](bool acceso) { this->cockpit->inviaFlag(acceso); };
  gara.chiudiMessaggio = [this] { chiudiMessaggio(); };
  // The clock is read through this object at each call, so one replaced later by setOrologio()
  // reaches the helpers as well.
  gara.trascorsoMs = [this] { return orologio(); };
  // Area 1 and its title are not handed over: the race-control frame hides and shows areas 2 to 4
  // and the title of area 2.
  controlloGara = std::make_unique<RaceControlDisplay>(
      RaceControlDisplay::Widgets{labelMessaggioX2, labelBandiera, labelComunicazioneX2, labelTestoPit,
                                  lcdTempoPit, labelTitoloArea[1], lcdArea[1], lcdArea[2], lcdArea[3]},
      std::move(gara));
  RiderMessageBox::Azioni m;
  m.invia = [this](const QString& to, const QString& testo) { emit smtpReply(to, testo); };
  m.standby = [this] { return this->cockpit->getFlagSms(); };
  // True while race control has a countdown, flag or message on show, so the message box can tell
  // that the place is taken.
  m.altraFinestra = [this] {
    return controlloGara->isPitVisibile() || controlloGara->isBandieraVisibile() ||
           controlloGara->isComunicazioneX2Visibile();
  };
  m.posizione = [this] { return this->cockpit->testoPosizione(); };
  m.adessoMs = [this] { return orologio(); };
  messaggi = std::make_unique<RiderMessageBox>(
      RiderMessageBox::Widgets{labelMessaggio, labelTitoloMessaggio, labelTestoMessaggio}, std::move(m));
  QuickSessionCopy::Azioni c;
  c.trascorsoMs = [this] { return orologio(); };
  c.mostraCopiaInCorso = [this](bool mostra) { mostraCopiaInCorso(mostra); };
  c.downloadInCorso = [this](bool inCorso) { this->cockpit->setDownloadInCorso(inCorso); };
  // Both states count as an open file. When a key stops a recording, the first can turn false
  // while the logger is still closing the file, and a copy begun in that gap would miss its end.
  c.fileInScrittura = [this] {
    return this->cockpit->isRegistrazioneAttiva() || this->cockpit->isChiusuraFileInCorso();
  };
  copia = std::make_unique<QuickSessionCopy>(this, fileManager, std::move(c));

  loadSettings();
  setRecording(false);
  setVideoRecording(false);
  aggiornaSfondo();
}

// Defined here, where the helper classes are complete types, as deleting them through the
// unique_ptr members requires.
RaceWidgetQuor::~RaceWidgetQuor() = default;

// The label is a child of the screen, which deletes it.
QLabel* RaceWidgetQuor::nuovaLabel(const char* nome, bool visibile) {
  auto* label = new QLabel(this);
  label->setObjectName(nome);
  // Circuit and channel names come from outside: never read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setVisible(visibile);
  return label;
}

QLabel* RaceWidgetQuor::immagineLabel(const char* nome, const char* nomeImmagine, bool visibile) {
  QLabel* label = nuovaLabel(nome, visibile);
  immagine(label, nomeImmagine);
  return label;
}

void RaceWidgetQuor::creaEtichetteModello() {
  for (int i = 0; i < int(labelModello.size()); ++i) {
    labelModello[i] = nuovaLabel("labelModello");
    // Names count from 1 and the array from 0, hence the form labelEcu[43 - 1] in the code below
    // for the label named labelEcu43.
    labelModello[i]->setObjectName(QString("labelModello%1").arg(i + 1));
  }
  for (int i = 0; i < int(labelEcu.size()); ++i) {
    labelEcu[i] = nuovaLabel("labelEcu");
    // Two digits, filled with a zero: index 7 becomes labelEcu08.
    labelEcu[i]->setObjectName(QString("labelEcu%1").arg(i + 1, 2, 10, QChar('0')));
  }
  labelTc = immagineLabel("labelTc", "TCTasp.png");
  labelDda = nuovaLabel("labelDda");
  labelDqs = nuovaLabel("labelDqs");
  labelDqs->setText("DQS");
  labelDyn = nuovaLabel("labelDyn");
  labelDyn->setText("---");
  const char* modi[4] = {"Rain", "Sport", "Race", "Rain"};
  for (int i = 0; i < 4; ++i) {
    labelModo[i] = nuovaLabel("labelModo");
    labelModo[i]->setObjectName(QString("labelModo%1").arg(i + 1));
    labelModo[i]->setText(modi[i]);
  }
  labelLivello = nuovaLabel("labelLivello");
  labelLivello->setText("L");
  labelLuceArancio = immagineLabel("labelLuceArancio", "L_cbr_arancio.png");
  labelLuceGrigia = immagineLabel("labelLuceGrigia", "L_cbr_grigio.png");
  labelLuceVerde = immagineLabel("labelLuceVerde", "L_cbr_verde.png");
  labelTc20 = nuovaLabel("labelTc20");
  labelTc20->setText("TC: 20");
  labelWc20 = nuovaLabel("labelWc20");
  labelWc20->setText("WC: 20");
  labelInfoAGrigio = immagineLabel("labelInfoAGrigio", "infoAGrigio.png");
  labelInfoBGrigio = immagineLabel("labelInfoBGrigio", "infoBGrigio.png");
  labelInfoAVerde = immagineLabel("labelInfoAVerde", "infoAVerde.png");
  labelInfoBVerde = immagineLabel("labelInfoBVerde", "infoBVerde.png");
  labelInfoARosso = immagineLabel("labelInfoARosso", "infoARosso.png");
  labelInfoBRosso = immagineLabel("labelInfoBRosso", "infoBRosso.png");
  labelAqsBianco = immagineLabel("labelAqsBianco", "aqsBianco.png");
  labelAqsGrigio = immagineLabel("labelAqsGrigio", "aqsGrigio.png");
  labelAqsArancio = immagineLabel("labelAqsArancio", "aqsArancio.png");
  labelAqsRosso = immagineLabel("labelAqsRosso", "aqsRosso.png");
  labelAqsR = immagineLabel("labelAqsR", "aqsR.png");
  labelPitAprilia = immagineLabel("labelPitAprilia", "pitAprilia.png");
  labelPitV4Pronto = immagineLabel("labelPitV4Pronto", "pitV4Ready.png");
  labelPitV4Attivo = immagineLabel("labelPitV4Attivo", "pitV4Activated.png");
  labelPitV4Errore = immagineLabel("labelPitV4Errore", "pitV4Error.png");
  for (QLabel* pit : {labelPitV4Pronto, labelPitV4Attivo, labelPitV4Errore}) pit->move(10, 20);
}

// Swaps the clock without a jump in the time it tells. If the old clock reads 5000 and the new one
// 200, the difference of 4800 is added to later readings, so the first is again 5000 and the
// countdowns and waits already running keep their elapsed time. The refresh interval starts anew
// from here.
void RaceWidgetQuor::setOrologio(Orologio o) {
  const std::int64_t scarto = orologio() - o();
  orologio = [o = std::move(o), scarto] { return o() + scarto; };
  ultimoAggiornamento = orologio();
}

// Answers with the last text written, which is empty for an area outside 1 to 4 and also between a
// layout and the next value.
QString RaceWidgetQuor::testoArea(int area) const {
  return area >= 1 && area <= 4 ? ultimoValoreArea[area - 1] : QString();
}

// Small slots.

void RaceWidgetQuor::setDisplayValue(int area, QString val) {
  if (area < 1 || area > 4) return;
  QString& ultimo = ultimoValoreArea[area - 1];
  // An unchanged text is not drawn again. azzeraAree() empties the remembered text, so after a new
  // layout the same value is written once more.
  if (val == ultimo) return;
  LcdReadout* lcd = lcdArea[area - 1];
  // A text longer than the area's digits would lose its leading characters
  // (a lap of 12:34.56 read as 2:34.56): the digits widen instead, until the
  // next layout.
  if (val.size() > lcd->digitCount()) lcd->setDigitCount(val.size());
  lcd->display(val);
  ultimo = val;
}

void RaceWidgetQuor::mostraCentrale(const QString& testo) {
  // The refresh gives the centre a value every cycle.
  if (testo == ultimoValoreCentrale) return;
  lcdCentrale->display(testo);
  ultimoValoreCentrale = testo;
}

void RaceWidgetQuor::setRpm(uint rpm) { contagiri->setRpm(rpm); }

// Stores the speed and marks it as new; the next accepted refresh draws it. Several speeds between
// two refreshes leave just the last one.
void RaceWidgetQuor::setSpeed(uint speed) {
  velocita = speed;
  velocitaNuova = true;
}

// The leading colons reach the free function of the same name; without them the method would call
// itself without end.
float RaceWidgetQuor::arrotonda(float value, int decimali) { return ::arrotonda(value, decimali); }

// Takes over the current visual settings. One unit code holds both speed and temperature: 1 means
// Mph and F, 2 Mph and C, 3 Km/h and F, and other codes Km/h and C. The speed unit is written
// first and then replaced when the centre shows something else. It must run again whenever
// currentVisualSettings points elsewhere.
void RaceWidgetQuor::loadSettings() {
  const VisualSettings& vs = *currentVisualSettings;
  const unsigned unita = vs.getUnitaVel();
  const unsigned tipo = vs.getTipoVel();
  labelUnitaCentrale->setText(unita == 1 || unita == 2 ? "Mph" : "Km/h");
  labelUnitaCentrale->adjustSize();
  if (tipo == 2) {
    labelUnitaCentrale->setText(unita == 3 || unita == 1 ? "  F" : "  C");
    labelUnitaCentrale->adjustSize();
  } else if (tipo == 3) {
    labelUnitaCentrale->setText("WM.");
    labelUnitaCentrale->adjustSize();
  } else if (tipo == 4) {
    labelUnitaCentrale->setText("Gear");
    labelUnitaCentrale->adjustSize();
  }
  // Gives the centre a fresh 0 to show, in place of whatever reading the previous settings had
  // left there.
  if (tipo == 0) setSpeed(0);
  contagiri->setRpmMin(vs.getRpmMin());
  contagiri->setRpmMax(vs.getRpmMax());
  // Channels are numbered from 1 in canaleAnalogico(), while getDecimali() and the array count
  // from 0: channel 12 lands in entry 11.
  for (int n = 1; n <= 12; ++n) {
    const DatiCanaleAnalogico canale = conversionSettings.canaleAnalogico(n);
    decimaliAnalogici[n - 1] =
        decimaliAnalogico(canale.minimo, canale.massimo, conversionSettings.getDecimali(unsigned(n - 1)));
  }
  cockpit->sospendiBluetooth(false);
  cockpit->inviaFraseMoto();
  cockpit->reinviaFrasiSbk();
  // The layout comes last, as area contents, units and style may all have changed with the
  // settings.
  aggiornaSfondo();
}

// The channel is an index from 0 here and is not checked, so callers must stay within 0 to 11.
QString RaceWidgetQuor::formatoAnalogico(int canale, float valore) const {
  return formatoDecimali(valore, decimaliAnalogici[canale]);
}

// Forgets what was last written and leaves the digits as they are; the next refresh then finds its
// texts different and writes them again, even if the values have not moved.
void RaceWidgetQuor::azzeraAree() {
  for (QString& ultimo : ultimoValoreArea) ultimo.clear();
  ultimoValoreCentrale.clear();
  contagiri->resetPassato();
}

// Clears the ground for a layout: the labels that belong to particular models are hidden, so the
// model's layout has to show just those it uses. The sector label is the exception and is shown.
void RaceWidgetQuor::nascondiIndicatori() {
  labelSettore->show();
  for (QLabel* l : labelModello) l->hide();
  for (QLabel* l : labelEcu) l->hide();
  for (QLabel* l : labelModo) l->hide();
  for (QLabel* l : {labelMotore,     labelMotoreTesto, labelTc,          labelDda,         labelDqs,
                    labelDyn,        labelLivello,     labelLuceArancio, labelLuceGrigia,  labelLuceVerde,
                    labelAqsBianco,  labelAqsGrigio,   labelAqsArancio,  labelAqsRosso,    labelAqsR,
                    labelPitAprilia, labelTc20,        labelWc20,        labelInfoAGrigio, labelInfoBGrigio,
                    labelInfoAVerde, labelInfoBVerde,  labelInfoARosso,  labelInfoBRosso}) {
    l->hide();
  }
}

// The index counts from 0 and the settings from 1. The title depends on the fuel lamp as well,
// which is one reason why setSpiaBenzina() lays the screen out again.
QString RaceWidgetQuor::titoloArea(int i) const {
  return DisplayItem::titolo(int(currentVisualSettings->getVisualItemArea(i + 1)), spiaBenzinaAccesa);
}

// Runs at each accepted refresh because the riding mode and map can change at any time on the
// bike. With KDS switched off in the settings, the mode is not looked at.
void RaceWidgetQuor::aggiornaKds() {
  if (!conversionSettings.isKdsAttiva()) {
    labelKds->hide();
    return;
  }
  labelKds->setVisible(!kdsNascosto(ecu->stato().modoGuida, ecu->stato().mappaDucati));
}

// The refresh.

void RaceWidgetQuor::updateDisplayAreas(const CockpitAccess* sorgente, SensorDataPacket dataPacket,
                                        Time gpsTime) {
  // The data logger shows nothing live: its display is not looked at.
  if constexpr (Edition::dataLogger) return;
  const std::int64_t adesso = orologio();
  // With the last refresh at 1000, a call at 1089 is dropped along with its packet and one at 1090
  // is taken. The next interval counts from the time of the accepted call, so a late refresh is
  // not followed by a burst to catch up.
  if (adesso < ultimoAggiornamento + kIntervalloRefresh) return;
  ultimoAggiornamento = adesso;
  ++contatoreCiclo;

  // These come before the test for a running copy, so message expiry and the pit countdown go on
  // while the rest of the screen is frozen.
  messaggi->controllaScadenza();
  controlloGara->aggiornaTempoPit();
  // May block for the whole copy. The busy state has fallen when it returns from one, so the
  // refresh goes on below in the same call.
  copia->ciclo();
  // Nothing else of the screen changes while a copy runs.
  if (copia->isInCorso()) return;

  const VisualSettings& vs = *currentVisualSettings;
  const unsigned giri = velocitaMotore(*sorgente);
  contagiri->setRpm(giri);

  const unsigned tipo = vs.getTipoVel();
  // With type 2 the speed is left marked as new and waits; it is drawn once the centre shows
  // another type.
  if (velocitaNuova && tipo != 2) {
    velocitaNuova = false;
    mostraCentrale(velocita == kNessunaVelocita ? QString("---") : QString::number(velocita));
  }
  // Types 2, 3 and 4 are read again at each refresh and have no flag for a new value:
  // mostraCentrale() drops a text that has not changed.
  if (tipo == 2) {
    mostraCentrale(QString::asprintf("%d", int(sorgente->getValoreCanale(11))));
  } else if (tipo == 3) {
    mostraCentrale(QString::asprintf("%d", int(dataPacket.parola(9, 18))));
  } else if (tipo == 4) {
    const int marcia = sorgente->calcolaMarcia();
    // A gear of -1 means that none could be worked out, and shows as a dash.
    mostraCentrale(marcia == -1 ? QString("-") : QString::asprintf("%d", marcia));
  }

  if (gpsNuovo) {
    indicatoreGps->setStrength(forzaGps);
    gpsNuovo = false;
  }

  const StatoEcu& statoEcu = ecu->stato();
  // Blinks the icon of the present state: hidden for three refreshes, shown for the next three, as
  // the counter modulo 6 runs 0 to 2 and then 3 to 5. The state is an index into the four icons,
  // and one outside 0 to 3 touches none of them.
  if (statoEcu.aqsLampeggiante) {
    QLabel* icone[4] = {labelAqsGrigio, labelAqsArancio, labelAqsRosso, labelAqsBianco};
    if (statoEcu.statoAqs >= 0 && statoEcu.statoAqs < 4)
      icone[statoEcu.statoAqs]->setVisible(contatoreCiclo % 6 > 2);
  }
  aggiornaKds();
  aggiornaCuore();
  lettureModello(dataPacket);

  const DisplayItem::Contesto contesto{*sorgente,         dataPacket,        gpsTime,
                                       spiaBenzinaAccesa, decimaliAnalogici, giri};
  for (int area = 1; area <= 4; ++area) {
    const std::optional<QString> testo = DisplayItem::testo(int(vs.getVisualItemArea(area)), contesto);
    // An item without a text for this refresh leaves the area showing its last one.
    if (testo) setDisplayValue(area, *testo);
  }
}

// Draws the heart of the chest strap, or its connection state while no beat comes. The counter of
// accepted refreshes sets the pace, so the rhythm on screen follows the refresh rate and not a
// clock of its own.
void RaceWidgetQuor::aggiornaCuore() {
  if (!fasciaAttiva) return;
  // The beat period in refresh cycles: one heartbeat at 100 ms per cycle.
  if (battito == 0) battito = 1;
  // At 60 beats the period is 600 / 60 = 10 refreshes, at 120 it is 5. A rate of 250 would give 2
  // and is held at 3, so that both heart sizes still get a turn. The 0 was raised to 1 just before
  // to keep the division valid, and 1 still counts as no beat below.
  const int periodo = std::clamp(600 / battito, 3, 60);
  // An error is shown in preference to a search, and without either the transparent picture takes
  // the place.
  if (battito < 2) {
    const char* nome = erroreBt ? "bluetoothRed.png" : ricercaBt ? "bluetooth.png" : "cuoreTrasp.png";
    // Set every cycle while no beat comes: loaded and placed only on a change.
    if (immagineCuore != nome) {
      immagine(labelCuore, nome);
      immagineCuore = nome;
    }
    return;
  }
  const int fase = int(contatoreCiclo % unsigned(periodo));
  // With a period of 10 the limit is 4: phases 0 to 4 show the small heart and 5 to 9 the large
  // one. cuoreGrande lets the picture be loaded at the change of size and not at each refresh.
  const int limite = periodo * 4 / 10;
  if (fase > limite && !cuoreGrande) {
    immagine(labelCuore, "cuore.png");
    immagineCuore = "cuore.png";
    cuoreGrande = true;
  } else if (fase <= limite && cuoreGrande) {
    immagine(labelCuore, "cuorePiccolo.png");
    immagineCuore = "cuorePiccolo.png";
    cuoreGrande = false;
  }
}

// Readings that a few models show outside the four areas, taken straight from words of the packet.
// Several words carry a fixed offset so that a signed value fits an unsigned word; it is taken off
// here, after the conversion to int, since an unsigned subtraction would wrap round below zero.
void RaceWidgetQuor::lettureModello(const SensorDataPacket& p) {
  const unsigned modello = conversionSettings.getTipoMoto();
  if (modello == 96) labelEcu[43 - 1]->setVisible(p.parola(2, 18) != 0);
  if (modello == 60) {
    const std::uint32_t w = p.parola(1, 18);
    // The word is offset by 128, and 128 or less means nothing to show: 128 hides the pair, 135
    // shows 7.
    if (w <= 128) {
      labelMotore->hide();
      labelMotoreTesto->hide();
    } else {
      testoLettura(labelMotoreTesto, QString::asprintf("%d", int(w) - 128));
      labelMotore->show();
      labelMotoreTesto->show();
    }
  } else if (modello == 70) {
    // One word says whether there is something to show, and another holds the value.
    if (p.parola(2, 18) == 0) {
      labelMotore->hide();
      labelMotoreTesto->hide();
    } else {
      testoLettura(labelMotoreTesto, QString::asprintf("%d", int(p.parola(3, 18))));
      labelMotore->show();
      labelMotoreTesto->show();
    }
  } else if (modello == 77) {
    // Red marks which of the two settings the state points at: 1 for TC and 2 for WC.
    const std::uint32_t stato = p.parola(5, 18);
    if (stato == 1) {
      coloraTesto(labelTc20, Qt::red);
      coloraTesto(labelWc20, Qt::white);
    } else if (stato == 2) {
      coloraTesto(labelTc20, Qt::white);
      coloraTesto(labelWc20, Qt::red);
    } else {
      coloraTesto(labelTc20, Qt::white);
    }
    // Offset by 20: a word of 25 reads "TC: 5" and one of 15 reads "TC: -5".
    testoLettura(labelTc20, QString::asprintf("TC: %d", int(p.parola(6, 18)) - 20));
    testoLettura(labelWc20, QString::asprintf("WC:%d", int(p.parola(7, 18)) - 20));
  } else if (modello == 78) {
    QLabel* ecu03 = labelEcu[3 - 1];
    QLabel* ecu04 = labelEcu[4 - 1];
    coloraTesto(ecu03, Qt::white);
    coloraTesto(ecu04, Qt::white);
    // This word is offset by 20, so 26 shows 6; the one after it is shown as it comes.
    testoLettura(ecu03, QString::asprintf("%d", int(p.parola(1, 20)) - 20));
    testoLettura(ecu04, QString::asprintf("%d", int(p.parola(9, 18))));
  }
  if (modello == 99 || modello == 71) {
    // Offset by 10, then padded so that values from -10 to 10 take three characters and the label
    // keeps a steady width in characters: a word of 17 gives "  7", 5 gives " -5", 20 gives " 10"
    // and 0 gives "-10".
    const int v = int(p.parola(8, 18)) - 10;
    QString testo = QString::asprintf(v < 0 ? " %d" : "  %d", v);
    if (v == 10) testo = " 10";
    if (v == -10) testo = "-10";
    QLabel* ecu09 = labelEcu[9 - 1];
    testoLettura(ecu09, testo);
  }
  // Sent again at each accepted refresh for as long as the word stays above zero.
  if ((modello == 64 || modello == 75) && p.parola(8, 18) != 0) cockpit->inviaRsvOut();
  if (modello == 68) {
    // Code 0 is no error and takes the picture and its text away together; code 14, for instance,
    // brings up the water temperature sensor.
    const std::uint32_t codice = p.parola(5, 20);
    if (codice == 0) {
      labelDiagEwc->hide();
      labelErroreDiagnosi->hide();
    } else {
      labelDiagEwc->show();
      testoLettura(labelErroreDiagnosi, testoErroreEcu(int(codice)));
      labelErroreDiagnosi->show();
    }
  }
}

// Keys and quick actions.

void RaceWidgetQuor::handleKeyUpShort() {
  // Confirming the rider message comes first in the four key handlers, so a key press counts as
  // having read it even when the rest of the key's work is skipped.
  messaggi->confermaLettura();
  if (copia->isInCorso()) return;
  // With the zeroing question open, UP is the answer that cancels it, and the action configured
  // for the key is not run.
  if (attesaAzzeramento) {
    mostraAzzeramentoPotenziometri(false);
    attesaAzzeramento = false;
    return;
  }
  const int azione = int(opzioniSettings.getTastoUpCorto());
  // Stops a recording before the action starts. The quick copy depends on it: it waits for the
  // session file to close, which cannot happen while the recording goes on.
  fermaRegistrazionePer(azione);
  scegliPagina(azione);
}

void RaceWidgetQuor::handleKeyUpLong() {
  messaggi->confermaLettura();
  // The zeroing question is answered by the short presses alone, so a long one is ignored until
  // then.
  if (copia->isInCorso() || attesaAzzeramento) return;
  const int azione = int(opzioniSettings.getTastoUpLungo());
  fermaRegistrazionePer(azione);
  scegliPagina(azione);
}

void RaceWidgetQuor::handleKeyDownShort() {
  messaggi->confermaLettura();
  if (copia->isInCorso()) return;
  // Without an open question this key has one fixed job, opening the menu page, and no setting is
  // read for it.
  if (!attesaAzzeramento) {
    cockpit->azzeraDistanzaPercorsa();
    cockpit->salvaParametriMoto();
    controller->goToPage(PageId::kMenuPage);
    return;
  }
  ::sync();
  // The notice and the flag go before the calibration and its message, so the next DN press is
  // taken as an ordinary one and not as a second confirmation.
  mostraAzzeramentoPotenziometri(false);
  attesaAzzeramento = false;
  cockpit->calibraZeroAnalogici();
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><br>   Azzeramento completato   <br></P>"), this, 2000, false);
}

void RaceWidgetQuor::handleKeyDownLong() {
  messaggi->confermaLettura();
  ::sync();
  if (attesaAzzeramento) return;
  const int azione = int(opzioniSettings.getTastoDnLungo());
  fermaRegistrazionePer(azione);
  scegliPagina(azione);
}

void RaceWidgetQuor::fermaRegistrazionePer(int azione) {
  // The data logger records whatever a key does.
  if constexpr (Edition::dataLogger) return;
  // Changing page, doing nothing and the video view leave a recording running. Other codes stop
  // it, KDS on/off and a code outside the table included, so a new action that must not interrupt
  // a recording has to be added here.
  if (azione == kCambiaPagina || azione == kNiente || azione == kVideo) return;
  if (cockpit->isRegistrazioneAttiva()) cockpit->fermaRegistrazione();
}

// Runs one key action. The callers have already stopped the recording where the action asks for
// it, so a new caller must go through fermaRegistrazionePer() first.
void RaceWidgetQuor::scegliPagina(int azione) {
  switch (azione) {
    case kDownloadRapido:
      downloadRapido();
      break;
    case kVisualizzaTempi:
      controller->goToPage(PageId::kTempiPage);
      break;
    case kAzzeramentoPot:
      mostraAzzeramentoPotenziometri(true);
      // From here on the next short press is an answer: DN fixes the zero and UP cancels.
      attesaAzzeramento = true;
      break;
    case kPaginaBox:
      controller->goToPage(PageId::kMeccanicoPage);
      break;
    case kDiagnosi:
      for (const auto& diagnosi : kPagineDiagnosi) {
        if (diagnosi.modelli.contiene(conversionSettings.getTipoMoto()))
          controller->goToPage(diagnosi.pagina);
      }
      break;
    case kTabellaStechio:
      controller->goToPage(PageId::kTabellaStechioPage);
      break;
    case kMenu:
      cockpit->salvaParametriMoto();
      cockpit->azzeraDistanzaPercorsa();
      controller->goToPage(PageId::kMenuPage);
      break;
    case kCambiaPagina:
      cambiaPaginaVisualizzazione();
      break;
    case kTpms:
      controller->goToPage(PageId::kTpmsPageNew);
      break;
    case kKdsOnOff:
      commutaKds();
      break;
    case kVideo:
      controller->goToPage(PageId::kVideoViewPage);
      break;
    case kSendMail:
      richiestaBox();
      break;
    default:
      // 6 does nothing, and so does any code outside the actions.
      break;
  }
}

// Swaps between the track and the road settings. The pointer has to move before loadSettings(),
// which reads units, limits and style through it, and the mode is saved once the screen has
// changed over.
void RaceWidgetQuor::cambiaPaginaVisualizzazione() {
  if (cockpit->isModalitaStrada()) {
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
  } else {
    modalitaGlobale = 1;
    currentVisualSettings = &visualSettingsStrada;
  }
  loadSettings();
  salvaModalitaGlobale();
}

void RaceWidgetQuor::commutaKds() {
  conversionSettings.setKdsAttiva(!conversionSettings.isKdsAttiva());
  // Applied at once, so the rider does not wait for the next refresh to see the key's effect.
  aggiornaKds();
}

void RaceWidgetQuor::richiestaBox() {
  const QString testo =
      "Request to Box at time (only with active GPS): " + QString::fromStdString(Time::now().toString(4)) +
      "\n";
  // A request the mail sender did not take (no mail client or no account)
  // is told as such, not as sent.
  if (!cockpit->inviaRichiestaBox(testo)) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Richiesta non inviata <br></P>"), this,
        4000, false);
    return;
  }
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><br> Richiesta inviata <br></P>"), this, 4000, false);
}

// The layout.

void RaceWidgetQuor::aggiornaSfondo() {
  // Nor is the data logger's screen laid out for a style or a model.
  if constexpr (Edition::dataLogger) return;
  using namespace RaceScreenStyles;
  // No new layout under the copy notice. The helper is made late in the constructor, hence the
  // test for null.
  if (copia && copia->isInCorso()) return;
  const int codice = int(currentVisualSettings->getColoreSfondo());
  const unsigned modello = conversionSettings.getTipoMoto();
  const unsigned gmt94 = conversionSettings.getGmt94();
  // Used further down, where the titles of areas 3 and 4 are set smaller and higher for these
  // screens.
  const bool squadra = gmt94 != 0 || modello == 73 || modello == 81 || modello == 89;
  // Places, pictures and colours follow the forced style, while the background picture below goes
  // by the code as the settings have it.
  const Stile& s = stile(stileForzato(codice, gmt94, modello));
  const Geometria& g = geometria(s.layout);
  const unsigned codiceLayout = gmt94 != 0 ? kLayoutGmt94 : modello;
  // A new model's box starts from its labels as they were made: nothing of
  // the previous model's colours, pictures or places stays.
  if (int(codiceLayout) != layoutApplicato) {
    etichetteFresche->ripristina();
    layoutApplicato = int(codiceLayout);
  }

  // Entry 0 is for the centre value, 1 to 4 for the areas and 5 for the screen itself. They start
  // as copies of the present palette, so only the text colour differs between them.
  QPalette p[6];
  // The loop variable is a palette and hides the member copia, the session copy, within this line.
  for (QPalette& copia : p) copia = palette();
  // Comes before the model's layout, which would otherwise have the labels it shows hidden again.
  nascondiIndicatori();

  // Pictures, fonts and colours of the style.
  immagine(labelChiusuraFile, s.chiusuraFile);
  for (QLabel* barra : labelBarra) immagine(barra, s.barre);
  immagine(labelIconaTemperatura, s.iconaTemperatura);
  immagine(labelModello[0], s.modello1);
  immagine(labelModello[1], s.modello2);
  immagine(labelModello[4], s.modello5);
  immagine(labelModello[5], s.modello6);
  immagine(labelModello[6], s.modello7);
  immagine(labelEcu[42 - 1], s.modello7);
  immagine(labelEcu[22 - 1], s.ecu22);
  immagine(labelEcu[23 - 1], s.ecu23);
  immagine(labelEcu[24 - 1], s.ecu24);
  immagine(labelEcu[26 - 1], s.ecu24);
  immagine(labelEcu[25 - 1], s.ecu25);
  immagine(labelEcu[16 - 1], s.ecu16);
  immagine(labelEcu[60 - 1], s.ecu60);
  immagine(labelEcu[43 - 1], "qs_up.png");
  immagine(labelEcu[44 - 1], "qs_dn.png");
  immagine(labelEcu[45 - 1], "qs_up_dn.png");
  immagine(labelEcu[48 - 1], "bc1.png");
  immagine(labelEcu[49 - 1], "bc2.png");
  // Turns the font size named in the style table into the member font. It returns a reference, so
  // the fonts must outlive the calls, as members do.
  auto carattere = [this](Carattere c) -> const QFont& {
    switch (c) {
      case Carattere::c12:
        return carattere12;
      case Carattere::c15:
        return carattere15;
      case Carattere::c30:
        return carattere30;
      case Carattere::c20:
        break;
    }
    return carattere20;
  };
  p[0] = conTesto(p[0], s.p1);
  p[1] = conTesto(p[1], s.p2);
  p[2] = conTesto(p[2], s.p345);
  p[3] = conTesto(p[3], s.p345);
  p[4] = conTesto(p[4], s.p345);
  p[5] = conTesto(p[5], s.p6);
  coloraTesto(labelUnitaCentrale, s.unitaCentrale.colore);
  labelUnitaCentrale->setFont(carattere(s.unitaCentrale.carattere));
  coloraTesto(labelCircuito, s.circuito.colore);
  labelCircuito->setFont(carattere(s.circuito.carattere));
  coloraTesto(labelSettore, s.settore.colore);
  labelSettore->setFont(carattere(s.settore.carattere));
  for (QLabel* l : {labelKds, labelMotoreTesto, labelEcu[8 - 1], labelEcu[9 - 1], labelEcu[38 - 1], labelDda,
                    labelDqs, labelModo[0], labelModo[1], labelModo[2], labelModo[3], labelLivello}) {
    coloraTesto(l, s.testiEcu);
  }
  for (QLabel* l : {labelDyn, labelEcu[10 - 1], labelEcu[11 - 1], labelEcu[12 - 1]})
    coloraTesto(l, Qt::white);
  // These three went to the ECU boxes in the constructor. They get the style's text colours here,
  // ahead of dopoLayout(), so that the box is redrawn in the new colours.
  paletta1 = conTesto(paletta1, s.paletta12);
  paletta2 = conTesto(paletta2, s.paletta12);
  paletta3 = conTesto(paletta3, s.paletta3);
  posMessaggioX = g.messaggio.x();
  posMessaggioY = g.messaggio.y();
  messaggi->setPosizione(posMessaggioX, posMessaggioY);
  // Placed after its font has been set, since a right-aligned place depends on the width of the
  // text in that font.
  posiziona(labelSettore, g.labelSettore);
  contagiri->setModalita(s.lookContagiri);

  // The background of the style as the settings name it, before forcing.
  pixmapSfondo = sfondoOpaco(QString(":gui/res/") + stile(codice).sfondo);
  setPalette(p[5]);
  labelTitoloMessaggio->setText(tr("Messaggio Box"));
  labelTitoloMessaggio->setFont(carattere20);
  labelTitoloMessaggio->adjustSize();
  immagine(labelEcu[29 - 1], "R-kawa-L.png");
  immagine(labelEcu[31 - 1], "R-kawa-L.png");
  immagine(labelEcu[28 - 1], "R-kawa-M.png");
  immagine(labelEcu[27 - 1], "R-kawa-F.png");
  immagine(labelEcu[30 - 1], "R-kawa-OFF.png");

  // The common places of the layout.
  for (int i = 0; i < 4; ++i) {
    // Taken from the table as it stands and cut to the screen near the end of this method: an area
    // 400 wide starting at x 445 keeps 355 on a screen 800 wide.
    lcdArea[i]->setGeometry(g.lcdArea[i]);
    lcdArea[i]->setPalette(p[i + 1]);
    // Returns to the number of digits the item asks for, undoing a widening that setDisplayValue()
    // made for a long text.
    lcdArea[i]->setDigitCount(DisplayItem::cifre(int(currentVisualSettings->getVisualItemArea(i + 1))));
  }
  lcdCentrale->setGeometry(g.lcdCentrale);
  lcdCentrale->setPalette(p[0]);
  indicatoreGps->move(g.indicatoreGps);
  indicatoreGps->setColore(s.barreGps);
  posiziona(labelCircuito, g.labelCircuito);
  labelChiusuraFile->move(g.barra1);
  labelBarra[0]->move(g.barra1);
  labelBarra[1]->move(g.barra2);
  labelBarra[2]->move(g.barra3);
  labelRec->move(g.rec);
  labelGopro->move(g.gopro);
  labelConnessione->move(g.connessione);
  labelVideoCompatto->move(g.videoCompatto);
  labelBatteriaGoproTesto->move(g.videoCompatto);
  // Three pictures on one spot: aggiornaIconeRegistrazione() hides them all before it shows one.
  labelVideoRec->move(g.videoRec);
  labelGoproRec->move(g.videoRec);
  labelVideoGoproRec->move(g.videoRec);
  labelBatteriaGopro->move(g.batteriaGopro);
  labelSpiaOlio->move(g.spiaOlio);
  labelSpiaAcqua->move(g.spiaAcqua);
  labelSpiaBatteria->move(g.spiaBatteria);
  labelSpiaBenzina->move(g.spiaBenzina);
  labelSpiaMemoria->move(g.spiaMemoria);
  posiziona(labelUnitaCentrale, g.unitaCentrale);
  labelKds->move(g.kds);
  labelIconaTemperatura->move(g.iconaTemperatura);
  labelTemperatura->move(g.temperatura);
  labelTc->move(g.tc);

  // Hidden first and then shown again below where the settings and connections ask for them, so
  // that nothing is left over from the previous layout.
  labelKds->hide();
  for (QLabel* barra : labelBarra) barra->hide();
  labelTemperatura->hide();
  labelIconaTemperatura->hide();
  // The camera icon is set again from the connection at each layout. Without a camera this also
  // forgets the battery percentage.
  setGoproAttiva(cockpit->isGoproConnessa());

  // Status bars.
  const bool wifi = acquisitionSettings.getWifiActive();
  // The first bar carries the recording signs, the second the connection text and the third the
  // heart, so each appears when something may have to be drawn on it.
  if (acquisitionSettings.getRecordingActive() || (wifi && acquisitionSettings.getGoProActive())) {
    labelBarra[0]->show();
  }
  if (wifi || cavoConnesso) labelBarra[1]->show();
  if (fasciaAttiva) {
    labelBarra[2]->show();
    labelCuore->move(g.cuore);
  }
  labelCuore->setVisible(fasciaAttiva);
  aggiornaKds();

  if (currentVisualSettings->getVisualItemArea(1) == DisplayItem::kAcqua) {
    const unsigned unita = currentVisualSettings->getUnitaVel();
    // Codes 1 and 3 are the Fahrenheit ones, as in loadSettings(). The letter and the icon appear
    // only when area 1 shows the water temperature.
    labelTemperatura->setText(unita == 1 || unita == 3 ? "F" : "C");
    labelTemperatura->adjustSize();
    labelTemperatura->show();
    labelIconaTemperatura->show();
  }

  // Area titles.
  for (int i = 0; i < 4; ++i) {
    const QString titolo = titoloArea(i);
    Posto posto = g.titoli[i];
    int pixel = g.pixelTitoli[i];
    // posto is a copy, so the shared table is not changed: a title at y 300 goes to 280 on these
    // screens.
    if (i >= 2 && squadra) {
      pixel = 14;
      posto.y -= 20;
    }
    QLabel* label = labelTitoloArea[i];
    label->setFont(vera(font(), pixel));
    if (i == 1) titoloArea2 = titolo;
    label->setText(titolo);
    posiziona(label, posto);
    label->setPalette(p[i + 1]);
  }

  // The model's ECU box: placed, its last values forgotten, redrawn.
  if (layoutModelli->applica(codiceLayout, s, codice)) {
    // Some layouts bring a background of their own, chosen by lamp and alarm.
    if (const char* sfondo = ModelLayout::sfondo(codiceLayout, spiaBenzinaAccesa, ecu->stato().allarmeEcu))
      pixmapSfondo = sfondoOpaco(QString(":gui/res/") + sfondo);
    ecu->dopoLayout(codiceLayout);
  }

  // An area that the layout tables put partly off the screen keeps only its
  // part on it: the digits are centred in the area, so a long text would
  // otherwise lose its first or last digit over the edge.
  for (LcdReadout* area : lcdArea) area->setGeometry(area->geometry() & rect());

  // Set this late because the model's layout may have put another picture into pixmapSfondo. By
  // now palette() already holds the style's text colour, and just the background brush is
  // replaced.
  QPalette fondo = palette();
  fondo.setBrush(QPalette::All, backgroundRole(), QBrush(pixmapSfondo));
  setPalette(fondo);
  // Digits, sizes and colours may have changed, so the next refresh has to write each readout
  // again.
  azzeraAree();
  contagiri->repaint();
}

// Indicators and lamps.

void RaceWidgetQuor::setSpiaBatteria(bool accesa) { labelSpiaBatteria->setVisible(accesa); }

void RaceWidgetQuor::setSpiaOlio(bool accesa) { labelSpiaOlio->setVisible(accesa); }

void RaceWidgetQuor::setSpiaAcqua(bool accesa) { labelSpiaAcqua->setVisible(accesa); }

// The lamp state also feeds the area titles and, for some models, the choice of background, so a
// change calls for a whole layout and not just for showing a label. It is stored first because the
// layout reads it.
void RaceWidgetQuor::setSpiaBenzina(bool accesa) {
  spiaBenzinaAccesa = accesa;
  // Model 68 shows its fuel reserve in the areas only.
  if (!(conversionSettings.getTipoMoto() == 68 && accesa)) labelSpiaBenzina->setVisible(accesa);
  aggiornaSfondo();
}

void RaceWidgetQuor::setSPiaMemory(bool accesa) { labelSpiaMemoria->setVisible(accesa); }

void RaceWidgetQuor::setRecording(bool b) { labelRec->setVisible(b); }

void RaceWidgetQuor::setFileClosing(bool attiva) { labelChiusuraFile->setVisible(attiva); }

void RaceWidgetQuor::setVideoRecording(bool registra) {
  // Repeated reports of the same state are common enough to stop here, before the icons are hidden
  // and shown again.
  if (videoInRegistrazione == registra) return;
  videoInRegistrazione = registra;
  aggiornaIconeRegistrazione();
}

void RaceWidgetQuor::setGopro(bool attiva) {
  if (goproInRegistrazione == attiva) return;
  goproInRegistrazione = attiva;
  aggiornaIconeRegistrazione();
}

// Shows one picture at most: the joint one when camera and GoPro both record, otherwise the one
// that does. The battery takes part only while neither records and a GoPro is connected.
void RaceWidgetQuor::aggiornaIconeRegistrazione() {
  labelVideoGoproRec->hide();
  labelVideoRec->hide();
  labelGoproRec->hide();
  if (videoInRegistrazione && goproInRegistrazione) {
    labelVideoGoproRec->show();
  } else if (videoInRegistrazione) {
    labelVideoRec->show();
  } else if (goproInRegistrazione) {
    labelGoproRec->show();
  }
  const bool batteria = !videoInRegistrazione && !goproInRegistrazione && goproCollegata;
  labelBatteriaGopro->setVisible(batteria);
  labelBatteriaGoproTesto->setVisible(batteria);
}

// Connected: the camera picture, with the battery unless something is recording. Not connected:
// the transparent picture, the battery hidden and its percentage forgotten, with -1 for unknown.
// It is called by each layout too, so it must give the same result when repeated.
void RaceWidgetQuor::setGoproAttiva(bool attiva) {
  if (attiva) {
    immagine(labelGopro, "goPro3.png");
    const bool batteria = !videoInRegistrazione && !goproInRegistrazione;
    labelBatteriaGopro->setVisible(batteria);
    labelBatteriaGoproTesto->setVisible(batteria);
    goproCollegata = true;
    return;
  }
  immagine(labelGopro, "goProTrasparente.png");
  percentualeBatteriaGopro = -1;
  labelBatteriaGoproTesto->setText("-----");
  labelBatteriaGoproTesto->adjustSize();
  labelBatteriaGopro->hide();
  labelBatteriaGoproTesto->hide();
  goproCollegata = false;
}

void RaceWidgetQuor::setBatteriaGopro(uint percentuale) {
  percentualeBatteriaGopro = int(percentuale);
  // The sign is left out from 100 on, so the text stays within three characters for 0 to 100:
  // "99%", then "100".
  labelBatteriaGoproTesto->setText(percentuale <= 99 ? QString::asprintf("%u%%", percentuale)
                                                     : QString::asprintf("%u", percentuale));
  labelBatteriaGoproTesto->adjustSize();
  immagine(labelGopro, "goPro3.png");
}

// Changes the picture alone. It lasts until another GoPro slot, or the next layout, sets the
// picture again.
void RaceWidgetQuor::setErroreGopro() { immagine(labelGopro, "goProErrore.png"); }

void RaceWidgetQuor::setRicercaGopro(bool ricerca) {
  immagine(labelGopro, ricerca ? "goProRicerca.png" : "goProTrasparente.png");
}

// Acts on a change only. The flag is set before the layout, which reads it to show or hide the
// third bar and the heart. The beat starts again from 0, so the heart shows the connection state
// until a rate arrives.
void RaceWidgetQuor::setFasciaAttiva(bool attiva) {
  if (attiva && !fasciaAttiva) {
    fasciaAttiva = true;
    aggiornaSfondo();
    battito = 0;
  } else if (!attiva && fasciaAttiva) {
    fasciaAttiva = false;
    aggiornaSfondo();
    battito = 0;
    immagine(labelCuore, "cuoreTrasp.png");
    immagineCuore = "cuoreTrasp.png";
  }
}

// A rate, even 0, means that the strap is being heard, so search and error both end. Rates that
// come while the strap is off are ignored, and a negative one becomes 0 to keep the period in
// aggiornaCuore() positive.
void RaceWidgetQuor::setBattito(int batt) {
  if (!fasciaAttiva) return;
  ricercaBt = false;
  erroreBt = false;
  battito = std::max(batt, 0);
}

// Search and error exclude each other: setting either one clears the other, and aggiornaCuore()
// picks the picture from the two.
void RaceWidgetQuor::setRicercaBt(bool attiva) {
  ricercaBt = attiva;
  erroreBt = false;
}

void RaceWidgetQuor::setErroreBt() {
  ricercaBt = false;
  erroreBt = true;
}

void RaceWidgetQuor::coloreConnessione(bool rosso) {
  coloraTesto(labelConnessione, rosso ? Qt::red : Qt::white);
}

// One label serves Wi-Fi and cable: "W+U" with both, "USB" with the cable alone, and hidden with
// neither. Red means that mail is switched on but not logged in, which is of interest only with
// Wi-Fi up, so the text goes back to white without it.
void RaceWidgetQuor::setWifi(bool attiva) {
  const bool senzaPosta = acquisitionSettings.getImapAttivo() && !cockpit->isImapAutenticato();
  if (attiva) {
    coloreConnessione(senzaPosta);
    labelConnessione->setText(cavoConnesso ? "W+U" : "WiFi");
    labelConnessione->adjustSize();
    labelConnessione->show();
    wifiAttiva = true;
  } else {
    coloreConnessione(false);
    if (cavoConnesso) {
      labelConnessione->setText("USB");
    } else {
      labelConnessione->setText("WiFi");
      labelConnessione->hide();
    }
    labelConnessione->adjustSize();
    wifiAttiva = false;
  }
  aggiornaSfondo();
}

void RaceWidgetQuor::setCavoConnesso() {
  labelConnessione->setText(wifiAttiva ? "W+U" : "USB");
  // Must be set before the layout below, which shows the second bar for a cable even with Wi-Fi
  // off.
  cavoConnesso = true;
  labelConnessione->adjustSize();
  labelConnessione->show();
  aggiornaSfondo();
}

void RaceWidgetQuor::setCavoDisconnesso() {
  labelConnessione->setText("WiFi");
  labelConnessione->adjustSize();
  // Without the cable the label stays only if Wi-Fi is up, and its text has already gone back to
  // "WiFi".
  labelConnessione->setVisible(wifiAttiva);
  cavoConnesso = false;
  aggiornaSfondo();
}

// Takes no argument: it works the colour out again from the setting, the login and the Wi-Fi
// state, and is to be called when the mail setting or login changes.
void RaceWidgetQuor::setImapAttivo() {
  coloreConnessione(acquisitionSettings.getImapAttivo() && !cockpit->isImapAutenticato() && wifiAttiva);
}

// Kept until the next accepted refresh, which draws the indicator once and clears the mark.
void RaceWidgetQuor::setGpsStrength(uint strength) {
  forzaGps = strength;
  gpsNuovo = true;
}

// Despite the method's name, true means connected: the value goes to setCollegato() as it is.
void RaceWidgetQuor::setGpsScollegato(bool collegato) { indicatoreGps->setCollegato(collegato); }

void RaceWidgetQuor::setTrackName(QString trackName) {
  QString testo = tr("Circuito: %s");
  // The %s is plain text to be replaced, not a printf format, so a translation must keep it or the
  // name is lost.
  testo.replace("%s", trackName);
  labelCircuito->setText(testo);
  labelCircuito->adjustSize();
  // The circuit goes to the online lap service, which only the full dashboard runs.
  if constexpr (Edition::fullDashboard) inviaDatiCircuito();
}

void RaceWidgetQuor::inviaDatiCircuito() {
  const Track* circuito = cockpit->getTrackCorrente();
  if (circuito == nullptr) {
    // Without a circuit the signal still goes out, with a fixed name and zeros, so that the
    // receiver does not keep the previous circuit.
    emit nuoviDatiCircuiti("Circuito", 0, 0, 0);
    return;
  }
  const TrackLine& traguardo = circuito->getFinishLine();
  emit nuoviDatiCircuiti(QString::fromStdString(circuito->getName()), traguardo.position().latitude().value(),
                         traguardo.position().longitude().value(), traguardo.heading());
}

void RaceWidgetQuor::setSplitLabel(int numSplit) {
  QString testo = tr("Settore attuale: %d");
  // As with the circuit name, a translation has to keep the literal %d for the number to appear.
  testo.replace("%d", QString::number(numSplit));
  labelSettore->setText(testo);
  labelSettore->adjustSize();
}

void RaceWidgetQuor::mostraStartup(bool mostra) { labelStartup->setVisible(mostra); }

// Shares its window with mostraCopiaInCorso(): the later text replaces the earlier one, and hiding
// either hides the window. This method only shows the question; attesaAzzeramento, set by the
// caller, is what makes the keys answer it.
void RaceWidgetQuor::mostraAzzeramentoPotenziometri(bool mostra) {
  if (!mostra) {
    dialogoAvviso.nascondi();
    return;
  }
  dialogoAvviso.mostra(
      tr("<P ALIGN=CENTER><br>Azzeramento potenziometri<br> (canali 2 e 3) <br><br>   "
         "Premere DN per fissare lo zero   <br>UP per annullare<br></P>"));
}

// Handed to the ECU boxes as a callback. The flag makes repeated requests to show it cost nothing,
// and the window is a separate one, so the instructions do not overwrite the copy or zeroing
// notice.
void RaceWidgetQuor::mostraIstruzioniLaunch(bool mostra) {
  if (!mostra) {
    dialogoCalibrazione.nascondi();
    istruzioniLaunchVisibili = false;
    return;
  }
  if (istruzioniLaunchVisibili) return;
  dialogoCalibrazione.mostra(
      tr("<P ALIGN=CENTER><br> Tirare la frizione <br> Inserire la 1a marcia <br><br>  Aprire completamente "
         "il gas  <br></P>"));
  istruzioniLaunchVisibili = true;
}

// Race control.

void RaceWidgetQuor::chiudiMessaggio() { messaggi->chiudi(); }

void RaceWidgetQuor::mostraMessaggioSmsAdattato(bool visibile, std::string testo, QString from) {
  messaggi->mostraMessaggioSmsAdattato(visibile, testo, from);
}

void RaceWidgetQuor::setComunicazioneX2Doppia(bool doppia) {
  controlloGara->setComunicazioneX2Doppia(doppia);
}

void RaceWidgetQuor::mostraBandieraX2(tipiBandiera tipo) { controlloGara->mostraBandieraX2(tipo); }

void RaceWidgetQuor::mostraComunicazioneX2(bool visibile, QString testo) {
  controlloGara->mostraComunicazioneX2(visibile, testo);
}

void RaceWidgetQuor::mostraFrameX2(bool attiva) { controlloGara->mostraFrameX2(attiva); }

void RaceWidgetQuor::mostraTempoPitX2(bool attiva) { controlloGara->mostraTempoPitX2(attiva); }

bool RaceWidgetQuor::isPitVisibile() const { return controlloGara->isPitVisibile(); }

bool RaceWidgetQuor::isBandieraVisibile() const { return controlloGara->isBandieraVisibile(); }

bool RaceWidgetQuor::isComunicazioneX2Visibile() const { return controlloGara->isComunicazioneX2Visibile(); }

// The quick session copy.

void RaceWidgetQuor::downloadRapido() { copia->downloadRapido(); }

// Called by the session copy when it is booked and again when it has ended.
void RaceWidgetQuor::mostraCopiaInCorso(bool mostra) {
  if (mostra)
    dialogoAvviso.mostra(tr("<P ALIGN=CENTER><br>    Copia file in corso...    <br></P>"));
  else
    dialogoAvviso.nascondi();
}

// True just while the copy waits for its turn; isCopiaInCorso() is already true then and stays so
// until the key has been unmounted.
bool RaceWidgetQuor::isCopiaRichiesta() const { return copia->isRichiesta(); }

bool RaceWidgetQuor::isCopiaInCorso() const { return copia->isInCorso(); }

// ECU mode boxes.

void RaceWidgetQuor::setMappaV4(int mappa) { ecu->ducati().setMappaV4(mappa); }

void RaceWidgetQuor::setParametriV4(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint dato6,
                                    uint dato7, uint dato8) {
  ecu->ducati().setParametriV4(dato1, dato2, dato3, dato4, dato5, dato6, dato7, dato8);
}

void RaceWidgetQuor::setMappaPanigale(int mappa) { ecu->ducati().setMappaPanigale(mappa); }

void RaceWidgetQuor::setMappaPanigaleTemporanea(bool temporanea) {
  ecu->ducati().setMappaPanigaleTemporanea(temporanea);
}

void RaceWidgetQuor::setParametriPanigale(uint dato1, uint dato2, uint dato3) {
  ecu->ducati().setParametriPanigale(dato1, dato2, dato3);
}

// The DTC, DDA and DQS slots go to the ducati1198() box and not to ducati(), which takes the V4
// and Panigale ones.
void RaceWidgetQuor::setLivelloDtc(int livello) { ecu->ducati1198().setLivelloDtc(livello); }

void RaceWidgetQuor::setDda(bool attivo) { ecu->ducati1198().setDda(attivo); }

void RaceWidgetQuor::setDqs(bool attivo) { ecu->ducati1198().setDqs(attivo); }

void RaceWidgetQuor::aggiornaBoxV4() { ecu->ducati().aggiornaBoxV4(); }

void RaceWidgetQuor::aggiornaBoxPanigale() { ecu->ducati().aggiornaBoxPanigale(); }

void RaceWidgetQuor::setMappaAttuale(int mappa) { ecu->bmw().setMappaAttuale(mappa); }

void RaceWidgetQuor::setMappaSelezionata(int mappa) { ecu->bmw().setMappaSelezionata(mappa); }

void RaceWidgetQuor::setLanchBmw(int livello) { ecu->bmw().setLanchBmw(livello); }

void RaceWidgetQuor::setLivelloBmw(int livello) { ecu->bmw().setLivelloBmw(livello); }

void RaceWidgetQuor::aggiornaBoxBmw() { ecu->bmw().aggiornaBoxBmw(); }

void RaceWidgetQuor::aggiornaBoxBmw2019() { ecu->bmw().aggiornaBoxBmw2019(); }

void RaceWidgetQuor::setMappaMV(int mappa) { ecu->mv().setMappaMV(mappa); }

void RaceWidgetQuor::setParametriF3Mek(int work, int trimmer, bool launch) {
  ecu->mv().setParametriF3Mek(work, trimmer, launch);
}

void RaceWidgetQuor::setParametriAprilia(uint dato1, uint dato2, uint dato3) {
  ecu->aprilia().setParametriAprilia(dato1, dato2, dato3);
}

// Goes to the same box as setParametriAprilia() but through an entry of its own, so the two kinds
// of data must not be swapped.
void RaceWidgetQuor::setParametriAprilia2021(uint dato1, uint dato2, uint dato3) {
  ecu->aprilia().setParametriAprilia2021(dato1, dato2, dato3);
}

void RaceWidgetQuor::setCalibrazioneAprilia(bool attiva) { ecu->aprilia().setCalibrazioneAprilia(attiva); }

void RaceWidgetQuor::setIndicatorePower(int livello) { ecu->kawasaki().setIndicatorePower(livello); }

void RaceWidgetQuor::setIndicatoreTC(int livello) { ecu->kawasaki().setIndicatoreTC(livello); }

void RaceWidgetQuor::setParametriZX10R(uint dato1, uint dato2, uint dato3) {
  ecu->kawasaki().setParametriZX10R(dato1, dato2, dato3);
}

void RaceWidgetQuor::setParametriZX10R_21(uint dato1, uint dato2, uint dato3) {
  ecu->kawasaki().setParametriZX10R_21(dato1, dato2, dato3);
}

void RaceWidgetQuor::mostraFinestraKawa(bool mostra) { ecu->kawasaki().mostraFinestraKawa(mostra); }

void RaceWidgetQuor::aggiornaBoxZx10r() { ecu->kawasaki().aggiornaBoxZx10r(); }

void RaceWidgetQuor::aggiornaBoxZx10rEwc() { ecu->kawasaki().aggiornaBoxZx10rEwc(); }

void RaceWidgetQuor::aggiornaBoxZx10r21() { ecu->kawasaki().aggiornaBoxZx10r21(); }

void RaceWidgetQuor::setParametriCbr(uint dato1, uint dato2, uint dato3) {
  ecu->honda().setParametriCbr(dato1, dato2, dato3);
}

void RaceWidgetQuor::setParametriCbr2020(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5,
                                         uint campoSelezionato) {
  ecu->honda().setParametriCbr2020(dato1, dato2, dato3, dato4, dato5, campoSelezionato);
}

void RaceWidgetQuor::setParametriGsxr(uint menuDato, uint qsDdato, uint tcDato, uint modeDato) {
  ecu->suzuki().setParametriGsxr(menuDato, qsDdato, tcDato, modeDato);
}

void RaceWidgetQuor::setParametriYamaha(uint dato1, uint dato2, uint dato3) {
  ecu->yamaha().setParametriYamaha(dato1, dato2, dato3);
}

void RaceWidgetQuor::setYec(bool attivo) { ecu->yamaha().setYec(attivo); }

void RaceWidgetQuor::aggiornaBoxYamaha() { ecu->yamaha().aggiornaBoxYamaha(); }

void RaceWidgetQuor::setParametriCIV2020(uint dato1, uint dato2, uint dato3) {
  ecu->campionato().setParametriCIV2020(dato1, dato2, dato3);
}

void RaceWidgetQuor::setParametriBike19(uint dato1, uint dato2, uint dato3) {
  ecu->mectronik().setParametriBike19(dato1, dato2, dato3);
}

// Hands over the whole packet instead of separate values: the box picks out the words it needs.
void RaceWidgetQuor::setLivelloMotec(SensorDataPacket dataPacket) {
  ecu->motec().setLivelloMotec(dataPacket);
}
