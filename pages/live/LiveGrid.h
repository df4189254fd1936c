#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

class LCDNumber;
class QWidget;

// What the live pages of the acquisition inputs and of the ECU share: twelve
// digit cells on a grid of three columns and four rows, filled column by
// column; captions painted on the grey background 15 px left of and above
// their cells; the cells a layout leaves out parked off the screen.
namespace LiveGrid {

constexpr int kCelle = 12;
// Where an unused cell waits: outside the 800 x 480 screen.
constexpr QPoint kFuoriSchermo{600, 600};

// Cell k: column k / 4 (x = 40, 310, 580), row k mod 4 (y = 50, 170, 290, 410).
QPoint posizioneCella(int k);
// A caption's base point: 15 px left of and above its cell's corner.
QPoint puntoDidascalia(int k);

struct Didascalia {
  QPoint punto;
  QString testo;
};

// The grey background (or another picture) with the captions painted on
// it, yellow, font26Bold.
QPixmap sfondoConDidascalie(const std::vector<Didascalia>& didascalie);
QPixmap sfondoConDidascalie(const std::vector<Didascalia>& didascalie, const QString& immagine);

// The twelve cells, children of the page, each showing the integer 0.
std::array<LCDNumber*, kCelle> creaCelle(QWidget* page);

// A speed in knots as the live pages show it: in km/h or mph by the unit of
// the visual settings in use, truncated to an integer.
int velocitaMostrata(float nodi);

}  // namespace LiveGrid
