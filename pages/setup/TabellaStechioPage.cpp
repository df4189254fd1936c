/*
 * Draws the matrix held by AfrMatrix into a QTableWidget with one extra row and one extra column
 * for labels. The constructor sets sizes and look once, while loadPageData refills the cells, so
 * the figures change only when it runs. It goes over the matrix twice: the first pass finds the
 * range of the values, the second writes the texts and scales the colours to that range. Nothing
 * is written back to the matrix.
 */
#include "pages/setup/TabellaStechioPage.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Style.h"
#include "pages/setup/AfrMatrix.h"
#include "ui/GuiController.h"

namespace {

constexpr int kColonne = AfrMatrix::kColonne + 1;
constexpr int kRighe = AfrMatrix::kRighe + 1;
constexpr int kLarghezzaEtichette = 55;
constexpr int kLarghezzaCelle = 45;
constexpr int kLarghezzaMassima = 780;
constexpr int kAltezzaMassima = 335;
// Eleven rows of this height fill the table's height.
constexpr int kAltezzaRiga = 30;

QTableWidgetItem* etichetta(const QString& testo) {
  auto* cella = new QTableWidgetItem(testo);
  cella->setBackground(QColor(Qt::lightGray));
  return cella;
}

}  // namespace

TabellaStechioPage::TabellaStechioPage(QWidget* parent, GuiController* controller, CockpitAccess* /*cockpit*/,
                                       AfrMatrix* matrice)
    : Page(tr("Tabella rapporto stechiometrico  "), controller, parent),
      matrice(matrice),
      tabella(new QTableWidget(kRighe, kColonne, this)) {
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabella->setMaximumSize(kLarghezzaMassima, kAltezzaMassima);
  tabella->setMinimumHeight(kAltezzaMassima);
  tabella->verticalHeader()->setMinimumSectionSize(kAltezzaRiga);
  tabella->verticalHeader()->setDefaultSectionSize(kAltezzaRiga);
  tabella->setStyleSheet(QStringLiteral("background: rgb(255,255,255);color:rgb(0,0,0);"));
  tabella->setFont(font12);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  QPalette selezione = tabella->palette();
  selezione.setColor(QPalette::Highlight, Qt::yellow);
  selezione.setColor(QPalette::HighlightedText, Qt::black);
  tabella->setPalette(selezione);
  tabella->setColumnWidth(0, kLarghezzaEtichette);
  for (int c = 1; c < kColonne; ++c) tabella->setColumnWidth(c, kLarghezzaCelle);
  layout->addWidget(tabella);
  layout->addStretch();
  setAutoFillBackground(true);
}

void TabellaStechioPage::loadPageData() {
  float massimo = 0;
  float minimo = 0;
  for (int r = 0; r < AfrMatrix::kRighe; ++r) {
    for (int c = 0; c < AfrMatrix::kColonne; ++c) {
      const float v = matrice->value(r, c);
      massimo = std::max(massimo, v);
      // Zero counts as an empty cell, so it must not become the minimum; minimo == 0 in turn means
      // that no value has been found yet.
      if (v != 0 && (minimo == 0 || v < minimo)) minimo = v;
    }
  }
  float ampiezza = massimo - minimo;
  // An empty matrix or a single distinct value gives a range of 0; using 1 avoids a division by
  // zero, and the filled cells come out green.
  if (ampiezza == 0) ampiezza = 1.0f;
  tabella->clearContents();
  tabella->setItem(0, 0, etichetta(QStringLiteral("x1000")));
  for (int c = 1; c < kColonne; ++c) tabella->setItem(0, c, etichetta(QString::asprintf(" %d", c)));
  for (int k = 1; k < kRighe; ++k) {
    tabella->setItem(k, 0, etichetta(QString::asprintf("   %d%%", 110 - 10 * k)));
    for (int c = 1; c < kColonne; ++c) {
      // Table rows run opposite to matrix rows: k = 1, labelled 100%, reads the last matrix row
      // and k = 10, labelled 10%, reads row 0. Column 0 holds the labels, hence c - 1.
      const float v = matrice->value(AfrMatrix::kRighe - k, c - 1);
      auto* cella = new QTableWidgetItem(QString::asprintf(v < 10.0f ? "%1.2f" : "%2.1f", double(v)));
      cella->setTextAlignment(Qt::AlignCenter);
      if (v != 0) {
        // Green for the smallest mean, red for the largest.
        const float n = std::clamp((v - minimo) / ampiezza, 0.0f, 1.0f);
        cella->setBackground(QColor(int(255 * n), int(255 - 255 * n), 0));
      }
      tabella->setItem(k, c, cella);
    }
  }
}

void TabellaStechioPage::handleKeyUpLong() { controller->back(); }
