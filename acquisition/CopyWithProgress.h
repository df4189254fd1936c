#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QProgressDialog;

// What a copy to the USB key came to.
struct EsitoCopia {
  bool riuscita = false;
  // A source could not be opened, or not read whole.
  bool sorgenteIlleggibile = false;
  // The destination's error number (0 when the destination did not fail).
  int errore = 0;
};

// The copy every transfer to the USB key makes: the sources joined in order
// into one destination through AtomicFileWriter, so that the key never shows
// a partial copy (an older file of that name stays until the new one is
// whole), in 16384-byte blocks, each source read to the size it had when
// opened. A progress window, when given, gets the label "Download: " and
// the label text, the title "Download", no cancel button, its range and
// value in units of `unita` bytes; it is shown during the copy and hidden
// after. `dopoBlocco`, when given, runs after each block written. The GUI
// thread handles its pending events once a block: callers keep their own
// actions from nesting meanwhile.
EsitoCopia copiaConProgresso(const std::vector<std::string>& sorgenti, const std::string& destinazione,
                             QProgressDialog* progresso, const QString& etichetta, int unita = 1,
                             const std::function<void()>& dopoBlocco = {});
