/*
 * Opens the sources and sums their sizes before the destination is touched, so an unreadable
 * source ends the call with no writer created. The bytes then pass through one shared block into
 * the writer, source after source. The first failure clears a single flag that stops both loops
 * and turns the final commit into a discard. The result keeps source failures apart from
 * destination errors.
 */
#include "acquisition/CopyWithProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/AtomicFile.h"

namespace {

constexpr std::size_t kBloccoCopia = 16384;

// Dialog values are ints, so the quotient is rounded down and capped: 3000000000 bytes give
// 2147483647 with unit 1 and 2929687 with unit 1024. A unit of zero or less counts as 1.
int inUnita(qint64 byte, int unita) {
  return static_cast<int>(std::min<qint64>(byte / std::max(unita, 1), INT32_MAX));
}

}  // namespace

EsitoCopia copiaConProgresso(const std::vector<std::string>& sorgenti, const std::string& destinazione,
                             QProgressDialog* progresso, const QString& etichetta, int unita,
                             const std::function<void()>& dopoBlocco) {
  EsitoCopia esito;
  std::vector<std::unique_ptr<QFile>> file;
  qint64 totale = 0;
  for (const std::string& sorgente : sorgenti) {
    auto f = std::make_unique<QFile>(QFile::decodeName(sorgente.c_str()));
    if (!f->open(QIODevice::ReadOnly)) {
      esito.sorgenteIlleggibile = true;
      return esito;
    }
    totale += f->size();
    file.push_back(std::move(f));
  }
  AtomicFileWriter scrittore(destinazione);
  if (!scrittore.open()) {
    esito.errore = scrittore.error();
    return esito;
  }
  if (progresso != nullptr) {
    progresso->setRange(0, inUnita(totale, unita));
    progresso->setValue(0);
    progresso->setCancelButton(nullptr);
    progresso->setLabelText(QStringLiteral("Download: ") + etichetta);
    progresso->setWindowTitle(QStringLiteral("Download"));
    progresso->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint |
                              Qt::CustomizeWindowHint);
    progresso->show();
  }
  std::vector<char> blocco(kBloccoCopia);
  qint64 copiati = 0;
  bool riuscita = true;
  for (const auto& sorgente : file) {
    const qint64 attesi = sorgente->size();
    qint64 letti = 0;
    while (riuscita) {
      const qint64 n = sorgente->read(blocco.data(), static_cast<qint64>(blocco.size()));
      if (n < 0) {
        esito.sorgenteIlleggibile = true;
        riuscita = false;
        break;
      }
      // Zero ends this source only; the size check after the loop decides whether the next one is
      // read.
      if (n == 0) break;
      if (!scrittore.write(blocco.data(), static_cast<std::size_t>(n))) {
        esito.errore = scrittore.error();
        riuscita = false;
        break;
      }
      letti += n;
      copiati += n;
      // The count runs on across sources, so the bar does not restart with each file.
      if (progresso != nullptr) progresso->setValue(inUnita(copiati, unita));
      if (dopoBlocco) dopoBlocco();
      QCoreApplication::processEvents();
    }
    // A source that ends early (cut while it was read) would make a copy
    // that looks whole and is not.
    if (riuscita && letti != attesi) {
      esito.sorgenteIlleggibile = true;
      riuscita = false;
    }
    if (!riuscita) break;
  }
  // A failed commit also clears the flag, so it reaches the discard below.
  if (riuscita && !scrittore.commit()) {
    esito.errore = scrittore.error();
    riuscita = false;
  }
  if (!riuscita) scrittore.discard();
  if (progresso != nullptr) progresso->hide();
  esito.riuscita = riuscita;
  return esito;
}
