/*
 * Edits the tables of three sensors, A to C, each a list of output values spread evenly over an
 * input of 0 to 5 V, and draws the chosen one as a curve. The table in use lives in punti and
 * numeroPunti, filled by leggiTabella from the settings or by importaSensore from a USB key. A
 * change goes through modifica, which updates these members and then redraws with disegnaCurva.
 * The table is stored when another sensor is chosen, after an import and when the page is left.
 */
#include "pages/vehicles/sensors/SensorePage.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/Paths.h"
#include "core/StringConversions.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "ui/EditableNumericLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SensorFile.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 160;
constexpr int kGapRighe = 20;
constexpr QPoint kPostoImporta{30, 350};
constexpr int kAvvisoMs = 4000;
constexpr int kEsitoMs = 2000;

// The curve: x from 380 over 343 px, values from y = 430 up to 150.
constexpr int kXCurva = 380;
constexpr float kLarghezzaCurva = 343;
constexpr float kAltezzaCurva = 280;
constexpr float kBaseCurva = 430;
constexpr int kRaggio = 7;

const char* const kLettere[] = {"A", "B", "C"};

// A pixel from a value the table may hold out of any range (a hand-edited
// file): the curve stays drawable.
int pixel(float v) {
  // NaN and infinity have no pixel and land on the base line.
  if (!std::isfinite(v)) return int(kBaseCurva);
  // Clamped before the cast, because converting a float that does not fit an int is undefined.
  return int(std::clamp(v, -10000.0f, 10000.0f));
}

}  // namespace

SensorePage::SensorePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Sensore parametrico "), controller, parent), cockpit(cockpit) {
  tastoImporta = new QLabel(this);
  tastoImporta->setPixmap(QPixmap(QStringLiteral(":gui/res/tastoImporta.png")));
  tastoImporta->resize(tastoImporta->pixmap(Qt::ReturnByValue).size());
  PagePattern::setBackground(this, QStringLiteral(":gui/res/fondoSensore.png"));
  creaInterfaccia();
  // Comes after the rows are built, since loading writes into their labels.
  loadPageData();
}

void SensorePage::creaInterfaccia() {
  rows = new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow);
  creaRighe();
}

void SensorePage::creaRighe() {
  const auto riga = [this](int larghezza, int altezza) {
    auto* f = new QLabel(this);
    f->setFixedSize(larghezza, altezza);
    rows->addLine(f);
  };
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Numero Sensore:")), 275, 50);
  riga(PageRows::kFrameWidth, kGapRighe);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Numero punti:")), 250, 75);
  riga(PageRows::kFrameWidth, kGapRighe);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Punto selezionato:")), 275, 50);
  valore = new EditableNumericLabel(QStringLiteral("0"), this);
  PagePattern::setRowWidths(*rows, rows->addRowWithValue(tr("Valore OUT:"), valore), 200, 135);
  const int rigaTensione = rows->addValueRow(tr("Tensione IN:"));
  PagePattern::setRowWidths(*rows, rigaTensione, 210, 115);
  tensione = rows->valueLabel(rigaTensione);
  tastoImporta->move(kPostoImporta);
  // The button sits at a fixed place outside the rows. It was created before them, so it has to be
  // raised to lie on top.
  tastoImporta->raise();
  setCursore(kSensore);
}

void SensorePage::loadPageData() {
  leggiTabella();
  disegnaCurva();
}

void SensorePage::savePageData() { salvaTabella(); }

// Stores every slot of punti, including those past numeroPunti, just as leggiTabella reads them
// all. The result matters to the import, which reports a failed save; savePageData drops it.
bool SensorePage::salvaTabella() {
  conversionSettings.setNumeroSensor(unsigned(sensore), unsigned(numeroPunti));
  for (int i = 0; i < kPunti; ++i)
    conversionSettings.setTabellaSensore(unsigned(sensore), unsigned(i), punti[i]);
  return conversionSettings.salva();
}

void SensorePage::leggiTabella() {
  // A count out of the page's range (a hand-edited file) is taken within it.
  numeroPunti = std::clamp(int(conversionSettings.leggiNumeroSensor(unsigned(sensore))),
                           SensorFile::kMinPunti, SensorFile::kMaxPunti);
  for (int i = 0; i < kPunti; ++i)
    punti[i] = conversionSettings.leggiTabellaSensore(unsigned(sensore), unsigned(i));
  mostraValorePunto();
}

// Replaces the points in use with a straight line from 0 to 1023. Five points become 0, 255.75,
// 511.5, 767.25 and 1023. The count must be at least 2 here and in disegnaCurva, as both divide by
// numeroPunti - 1.
void SensorePage::resetTabella() {
  for (int i = 0; i < numeroPunti; ++i)
    punti[i] = float(double(float(i)) * 1023.0 / double(float(numeroPunti - 1)));
  mostraValorePunto();
}

void SensorePage::mostraValorePunto() {
  // The selection may still lie past the end when the count has just shrunk; disegnaCurva corrects
  // it afterwards.
  const int i = std::min(puntoSelezionato, numeroPunti - 1);
  valore->setText(QString::asprintf("%.2f", double(punti[i])));
}

void SensorePage::disegnaCurva() {
  if (puntoSelezionato >= numeroPunti) puntoSelezionato = numeroPunti - 1;
  if (sensore >= 0 && sensore <= 2) rows->setValue(kSensore, QString::fromLatin1(kLettere[sensore]));
  rows->setValue(kNumeroPunti, QString::asprintf("%2d", numeroPunti));
  rows->setValue(kPunto, QString::asprintf("%2d", puntoSelezionato + 1));

  // The picture is loaded afresh for each drawing, so the previous curve disappears.
  sfondo = QPixmap(QStringLiteral(":gui/res/fondoSensore.png"));
  QPainter p(&sfondo);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  p.setBrush(QBrush(Qt::white, Qt::SolidPattern));

  // Only the points in use set the scale; leftover values in the later slots do not count.
  float minimo = *std::min_element(punti, punti + numeroPunti);
  float massimo = *std::max_element(punti, punti + numeroPunti);
  // A flat table would make the scale divide by zero, so the range is widened around the value.
  // With all points at 1000 it becomes 950 to 1050, the scale is 2.8 and the line lies at 430 - 50
  // * 2.8 = 290, half the curve's height.
  if (minimo == massimo) {
    if (minimo != 0) {
      minimo = float(double(minimo) * 0.95);
      massimo = float(double(massimo) * 1.05);
    } else {
      // An empty range: the flat line in the middle of the curve's height.
      minimo = -1;
      massimo = 1;
    }
  }
  // The points divide 5 V evenly: the third of five stands at 5 / 4 * 2 = 2.50 V.
  tensione->setText(QString::asprintf("%1.2fV", 5.0 / (numeroPunti - 1) * puntoSelezionato));

  const float passo = kLarghezzaCurva / float(numeroPunti - 1);
  const float scala = kAltezzaCurva / (massimo - minimo);
  puntiCurva.clear();
  // The x values are kept relative to the curve's left edge, and kXCurva is added when drawing.
  // With five points the step is 85.75, so the third gets x = 171 and is drawn from 551.
  for (int i = 0; i < numeroPunti; ++i)
    puntiCurva.emplace_back(int(float(i) * passo), pixel(kBaseCurva - (punti[i] - minimo) * scala));
  for (int i = 0; i < numeroPunti; ++i) {
    const QPoint& c = puntiCurva[std::size_t(i)];
    const QColor colore = i == puntoSelezionato ? Qt::yellow : Qt::white;
    p.setPen(QPen(colore, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(QBrush(colore, Qt::SolidPattern));
    // QRect counts both corners as inside, so the dot is 14 pixels wide and high. The connecting
    // lines start and end kRaggio further right, at its middle.
    p.drawEllipse(QRect(QPoint(c.x() + kXCurva, c.y() - kRaggio), QPoint(c.x() + kXCurva + 13, c.y() + 6)));
    if (i + 1 < numeroPunti) {
      const QPoint& d = puntiCurva[std::size_t(i + 1)];
      p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
      p.drawLine(c.x() + kXCurva + kRaggio, c.y(), d.x() + kXCurva + kRaggio, d.y());
    }
  }
  // The painter has to finish with the pixmap before it is handed over as the background.
  p.end();
  PagePattern::setBackground(this, sfondo);
}

// The import button is no row of the list, so -1 goes to the rows while the button shows its
// pressed picture instead.
void SensorePage::setCursore(int r) {
  rows->setRowCursor(r < kImporta ? r : -1);
  tastoImporta->setPixmap(QPixmap(r == kImporta ? QStringLiteral(":gui/res/tastoImportaPremuto.png")
                                                : QStringLiteral(":gui/res/tastoImporta.png")));
}

void SensorePage::evidenziaValore(int r, bool on) {
  if (r < kImporta) rows->setEditing(r, on);
}

// Runs after every changed character, so the curve follows the typing. A text that stringToFloat
// rejects with a runtime_error counts as 0.
void SensorePage::valoreDigitato() {
  try {
    punti[puntoSelezionato] = stringToFloat(valore->getText().toStdString());
  } catch (const std::runtime_error&) {
    punti[puntoSelezionato] = 0;
  }
}

void SensorePage::modifica(bool su) {
  switch (riga) {
    case kSensore:
      // The table being left is stored first.
      savePageData();
      sensore = su ? PagePattern::increased(sensore, 2) : PagePattern::decreased(sensore, 0);
      leggiTabella();
      break;
    case kNumeroPunti:
      numeroPunti = su ? PagePattern::increased(numeroPunti, SensorFile::kMaxPunti)
                       : PagePattern::decreased(numeroPunti, SensorFile::kMinPunti);
      // Any press on this row rewrites the points, even with the count already at its limit; the
      // long press that opens the edit warns of it.
      resetTabella();
      break;
    case kPunto:
      puntoSelezionato = su ? PagePattern::increased(puntoSelezionato, numeroPunti - 1)
                            : PagePattern::decreased(puntoSelezionato, 0);
      mostraValorePunto();
      break;
    case kValore:
      if (su)
        valore->nextChar();
      else
        valore->prevChar();
      valoreDigitato();
      break;
    default:
      break;
  }
  disegnaCurva();
}

void SensorePage::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  riga = PagePattern::rowAbove(riga, 0, kRighe - 1);
  setCursore(riga);
}

void SensorePage::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  riga = PagePattern::rowBelow(riga, 0, kRighe - 1);
  setCursore(riga);
}

// Opens an edit on the selected row, or moves to the next character when the value is already
// being edited.
void SensorePage::handleKeyDownLong() {
  if (inModifica) {
    if (riga == kValore) valore->nextPos();
    return;
  }
  inModifica = true;
  evidenziaValore(riga, true);
  if (riga == kNumeroPunti) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Modificando questo "
                            "valore il sensore verra resettato</P>"),
                         this, kAvvisoMs, false);
  } else if (riga == kValore) {
    valore->startEdit();
  } else if (riga == kImporta) {
    importaSensore();
    // The import is a single action and not an edit, so the flag drops at once and the next short
    // press moves the cursor again.
    inModifica = false;
  }
}

// Closes an open edit first; only with none open does it store the table and leave.
void SensorePage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    evidenziaValore(riga, false);
    if (riga == kValore) valore->endEdit();
    return;
  }
  riga = 0;
  setCursore(riga);
  savePageData();
  controller->back();
}

void SensorePage::importaSensore() {
  if (montaChiavettaConAvviso(this) != 0) return;
  try {
    // The stream lives inside the try block, so it is closed on every path before the key is
    // unmounted below.
    std::ifstream file(PATH_USB_SENSOR.str());
    if (!file.is_open()) {
      TimeoutMessageDialog(tr("<P ALIGN=CENTER>File non trovato.</P>"), this, kEsitoMs, false);
    } else {
      const auto valori = SensorFile::leggi(file);
      file.close();
      // An empty result means the file was read but its data were refused, and the table in use
      // stays as it is. An exception is reported separately as an invalid file.
      if (valori) {
        numeroPunti = int(valori->size());
        std::copy(valori->begin(), valori->end(), punti);
        // The imported table is stored at once, without waiting for the page to be left. If the
        // save fails, the new points still stay on the page.
        const bool salvato = salvaTabella();
        mostraValorePunto();
        if (salvato)
          TimeoutMessageDialog(tr("<P ALIGN=CENTER>Sensore importato correttamente.</P>"), this, kEsitoMs,
                               false);
        else
          SetupNotices::salvataggioFallito(this);
        disegnaCurva();
      } else {
        TimeoutMessageDialog(tr("<P ALIGN=CENTER>Dati da importare non corretti.</P>"), this, kEsitoMs,
                             false);
      }
    }
  } catch (const std::exception&) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>File non valido</P>"),
                         this, kEsitoMs, false);
  }
  // Placed after the catch so that a missing file, refused data and an exception all end by
  // unmounting the key.
  smontaChiavettaConLog();
}
