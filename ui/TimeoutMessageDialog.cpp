/*
 * The whole life of a notice runs inside the constructor, which builds the label, starts the timer
 * and blocks in exec until the dialog closes, with one time scale shared by all notices.
 */
#include "ui/TimeoutMessageDialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Style.h"

namespace {
double timeScale = 1.0;
}

TimeoutMessageDialog::TimeoutMessageDialog(const QString& text, QWidget* parent, int timeoutMs,
                                           bool fixedSize)
    : QDialog(parent, Qt::CustomizeWindowHint) {
  setFont(font26Bold);
  setPalette(paletteHighlightBlack);
  if (fixedSize) setFixedSize(500, 160);
  auto* layout = new QVBoxLayout;
  auto* label = new QLabel(text, this);
  layout->addWidget(label);
  setLayout(layout);
  // A negative time-out would never fire and leave the notice up for good.
  const int scaled = static_cast<int>(std::lround(std::max(0, timeoutMs) * timeScale));
  // This has to come before exec, which does not return until the dialog closes.
  QTimer::singleShot(scaled, this, &QDialog::accept);
  exec();
}

TimeoutMessageDialog::~TimeoutMessageDialog() = default;

// With a factor of 0.01 a 4000 ms time-out becomes 40 ms.
void TimeoutMessageDialog::setTimeScale(double factor) { timeScale = factor; }
