#pragma once

#include <QString>

// The warning form of a notice: a red "ATTENZIONE:" line above the text,
// centred, as pages and the controller show it in a message dialog.
QString warningText(const QString& text);
