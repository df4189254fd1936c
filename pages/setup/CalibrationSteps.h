#pragma once

#include <QString>

class PageRows;
class QVBoxLayout;
class QWidget;

// The rows of a calibration page: each step a title line in yellow above its
// row, the first two rows holding a value, the last one starting the
// calibration; the rest of the page left empty on the options background.
namespace CalibrationSteps {

struct Step {
  QString titolo;
  QString didascalia;
};
constexpr int kSteps = 3;

void add(PageRows& rows, QWidget* page, QVBoxLayout* layout, const Step (&steps)[kSteps], int titleWidth,
         int captionWidth, int valueWidth);

}  // namespace CalibrationSteps
