#pragma once

#include <QString>

class CockpitAccess;
class PageRows;
class QWidget;

// What the Aprilia settings pages share: the four value rows of the riding
// aids (mode or ABS, pit limiter, its speed, the shifter) at their widths
// and the calibration row below them, and the calibration itself.
namespace ApriliaRows {

constexpr int kAiuti = 4;

// The rows' indices are 0..3 and 4 for the calibration.
void add(PageRows& rows, const QString (&aiuti)[kAiuti]);

// Asks the ECU for its calibration and tells the rider, 4 s over the page.
void avviaCalibrazione(QWidget* pagina, CockpitAccess* cockpit);

}  // namespace ApriliaRows
