/*
 * The text is joined in as it stands, so tags inside it keep their effect.
 */
#include "ui/WarningText.h"

QString warningText(const QString& text) {
  return QStringLiteral("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>") + text +
         QStringLiteral("</P>");
}
