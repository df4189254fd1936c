/*
 * Shows a menu over working copies of three video settings and writes them to the settings store
 * only when an edit is closed. loadPageData fills the copies, the short keys change them through
 * cambiaValore, and aggiornaValori then redraws the values from the copies and the video index.
 * inModifica decides what the keys do: while it is false they move the cursor or leave, while it
 * is true they act on the value under the cursor. The Riga numbers tie it together, since the
 * cursor, the row widths and the value updates use them as row indices.
 */
#include "pages/video/VideoMenuPage.h"

#include <QDebug>
#include <QLabel>
#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/VideoIndexAccess.h"

namespace {

enum Riga {
  kRigaRegistrazione = 0,
  kRigaMemoria = 1,
  kRigaMinuti = 2,
  kRigaQualita = 3,
  kRigaSpecchio = 4,
  kRigaMostra = 5,
  kRigaDownload = 6,
};

// Caption and value widths add up to 745 in both kinds of value row (500 + 245 and 400 + 345), so
// widening one column means narrowing the other to keep the rows equally wide.
constexpr int kCornice = 80;
constexpr int kDidascalia = 500;
constexpr int kValore = 245;
constexpr int kDidascaliaInfo = 400;
constexpr int kValoreInfo = 345;
constexpr int kDidascaliaLink = 545;
constexpr int kQualitaMinima = 1;
constexpr int kQualitaMassima = 3;
constexpr float kMegabyteConDecimale = 100.0f;

// Must agree with the cases of cambiaValore: a row accepted here without a case there would enter
// editing and ignore the keys.
bool modificabile(int riga) {
  return riga == kRigaRegistrazione || riga == kRigaQualita || riga == kRigaSpecchio;
}

}  // namespace

VideoMenuPage::VideoMenuPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                             VideoIndexAccess* video)
    : Page(tr("Acquisizione Video  "), controller, parent),
      cockpit(cockpit),
      video(video),
      rows(new PageRows(this, layout, font36Bold, 0, kCornice)) {
  // The rows are added in the order of Riga, because its values address them from here on.
  rows->addValueRow(tr("Registrazione video:"));
  rows->addValueRow(tr("Memoria utilizzata"), QStringLiteral(" "));
  rows->addValueRow(tr("Minuti residui:"), QStringLiteral(" "));
  rows->addValueRow(tr("Qualita video"), QStringLiteral(" "));
  rows->addValueRow(tr("Vista specchiata:"), QStringLiteral(" "));
  rows->addLinkRow(tr("Mostra video"));
  rows->addLinkRow(tr("Download"));
  for (int riga : {kRigaRegistrazione, kRigaQualita, kRigaSpecchio})
    PagePattern::setRowWidths(*rows, riga, kDidascalia, kValore);
  for (int riga : {kRigaMemoria, kRigaMinuti})
    PagePattern::setRowWidths(*rows, riga, kDidascaliaInfo, kValoreInfo);
  for (int riga : {kRigaMostra, kRigaDownload}) PagePattern::setRowWidths(*rows, riga, kDidascaliaLink);
  setCursor(rigaCorrente);
}

void VideoMenuPage::setCursor(int riga) { rows->setRowCursor(riga); }

void VideoMenuPage::evidenziaValore(int riga, bool acceso) { rows->setEditing(riga, acceso); }

void VideoMenuPage::loadPageData() {
  registrazione = acquisitionSettings.getRecordingVideoActive();
  qualita = acquisitionSettings.getQualitaVideo();
  specchio = acquisitionSettings.getFlipVideoActive();
  aggiornaValori();
  cockpit->chiudiProcessoVideo();
  update();
}

void VideoMenuPage::savePageData() {
  acquisitionSettings.setRecordingVideoActive(registrazione);
  acquisitionSettings.setQualitaVideo(qualita);
  acquisitionSettings.setFlipVideoActive(specchio);
  acquisitionSettings.save();
}

// Reloads the video index at each call, so the usage figures are read afresh. The minutes left are
// worked out for the working copy of the quality, so they follow a change before it is saved.
void VideoMenuPage::aggiornaValori() {
  rows->setValue(kRigaRegistrazione, registrazione ? tr("ATTIVA") : tr("NON ATTIVA"));
  video->load();
  QLabel* memoria = rows->valueLabel(kRigaMemoria);
  const float percentuale = video->frazioneUsata() * 100.0f;
  if (percentuale >= 100.0f) {
    PagePattern::setTextColour(memoria, Qt::red);
    memoria->setText(tr("FULL"));
  } else {
    // White is set again here because the label may still be red from an earlier "FULL".
    PagePattern::setTextColour(memoria, Qt::white);
    memoria->setFont(font36Bold);
    const float megabyte = video->megabyteUsati();
    // Small totals get more decimals: 12.5% with 64.5 MB reads "12.50%(64.5Mb)", while 48.5% with
    // 250 MB reads "48.5%(250Mb)".
    memoria->setText(megabyte <= kMegabyteConDecimale
                         ? QString::asprintf("%2.2f%%(%3.1fMb)", double(percentuale), double(megabyte))
                         : QString::asprintf("%2.1f%%(%3.0fMb)", double(percentuale), double(megabyte)));
  }
  rows->setValue(kRigaMinuti, QString::asprintf("%d", video->minutiResidui(qualita)));
  switch (qualita) {
    case 1:
      rows->setValue(kRigaQualita, tr(" 320x176"));
      break;
    case 2:
      rows->setValue(kRigaQualita, tr(" 800x448"));
      break;
    case 3:
      rows->setValue(kRigaQualita, tr("1280x720"));
      break;
    // A stored quality outside 1 to 3 leaves the row's text as it was.
    default:
      break;
  }
  rows->setValue(kRigaSpecchio, specchio ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// The two switches flip whichever key is pressed. The quality follows the direction and stops at
// its ends: up from 3 stays 3, down from 1 stays 1.
void VideoMenuPage::cambiaValore(bool su) {
  switch (rigaCorrente) {
    case kRigaRegistrazione:
      registrazione = !registrazione;
      break;
    case kRigaQualita:
      if (su && qualita < kQualitaMassima) ++qualita;
      if (!su && qualita > kQualitaMinima) --qualita;
      break;
    case kRigaSpecchio:
      specchio = !specchio;
      break;
    default:
      break;
  }
  aggiornaValori();
}

// Jumps over the two information rows, which cannot be selected: 0 goes to 6, 3 goes to 0, and 6,
// 5 and 4 step down by one.
void VideoMenuPage::handleKeyUpShort() {
  if (inModifica) {
    cambiaValore(true);
    return;
  }
  if (rigaCorrente == kRigaRegistrazione)
    rigaCorrente = kRigaDownload;
  else if (rigaCorrente == kRigaQualita)
    rigaCorrente = kRigaRegistrazione;
  else
    --rigaCorrente;
  setCursor(rigaCorrente);
}

void VideoMenuPage::handleKeyDownShort() {
  if (inModifica) {
    cambiaValore(false);
    return;
  }
  if (rigaCorrente == kRigaDownload)
    rigaCorrente = kRigaRegistrazione;
  else if (rigaCorrente == kRigaRegistrazione)
    rigaCorrente = kRigaQualita;
  else
    ++rigaCorrente;
  setCursor(rigaCorrente);
}

void VideoMenuPage::handleKeyDownLong() {
  if (inModifica) return;
  if (modificabile(rigaCorrente)) {
    inModifica = true;
    aggiornaValori();
    evidenziaValore(rigaCorrente, true);
  } else if (rigaCorrente == kRigaMostra) {
    controller->goToPage(PageId::kVideoViewPage);
  } else if (rigaCorrente == kRigaDownload) {
    controller->goToPage(PageId::kDownloadVideoPage);
  }
}

// Outside an edit, the free space is computed and the video process started before the page is
// left. Inside an edit, the key closes the edit and stays on the page.
void VideoMenuPage::handleKeyUpLong() {
  if (!inModifica) {
    cockpit->calcolaSpazioLibero();
    cockpit->avviaProcessoVideo();
    controller->back();
    return;
  }
  // Editing ends before the save is tried, so a save that fails still gives the cursor keys back.
  // Other exception types than runtime_error are not caught here.
  inModifica = false;
  evidenziaValore(rigaCorrente, false);
  try {
    savePageData();
  } catch (const std::runtime_error&) {
    qDebug("errore salvataggio");
  }
}
