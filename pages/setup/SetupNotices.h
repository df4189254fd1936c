#pragma once

class QWidget;

// The notices the setup pages share when what they were told to do did not
// happen in full: the settings file could not be written, or the
// acquisition board did not take a push (the board link sends every
// setting again with a later packet). Each shows for 2 s over the page.
namespace SetupNotices {

void salvataggioFallito(QWidget* pagina);
void schedaNonRaggiungibile(QWidget* pagina);

}  // namespace SetupNotices
