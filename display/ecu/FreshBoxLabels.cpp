#include "display/ecu/FreshBoxLabels.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

FreshBoxLabels::FreshBoxLabels(const std::vector<QLabel*>& etichette) {
  if (etichette.empty()) return;
  const auto diBox = [&etichette](QObject* o) {
    return std::find(etichette.begin(), etichette.end(), o) != etichette.end();
  };
  // A parent's children are listed bottom to top.
  const QObjectList fratelli = etichette.front()->parentWidget()->children();
  for (int i = 0; i < fratelli.size(); ++i) {
    if (!diBox(fratelli[i])) continue;
    QWidget* sopra = nullptr;
    for (int j = i + 1; j < fratelli.size() && sopra == nullptr; ++j) {
      if (fratelli[j]->isWidgetType() && !diBox(fratelli[j])) sopra = static_cast<QWidget*>(fratelli[j]);
    }
    auto* l = static_cast<QLabel*>(fratelli[i]);
    // A font or palette the label only inherits stays inherited: the style
    // gives it its colour through the screen's palette.
    const QFont font = l->testAttribute(Qt::WA_SetFont) ? l->font() : QFont();
    const QPalette paletta = l->testAttribute(Qt::WA_SetPalette) ? l->palette() : QPalette();
    stati_.push_back({l, l->pixmap(Qt::ReturnByValue), l->text(), font, paletta, l->geometry(),
                      l->alignment(), !l->isHidden(), sopra});
  }
}

void FreshBoxLabels::ripristina() const {
  for (const Stato& s : stati_) {
    QLabel* l = s.etichetta;
    // A label shows a picture or a text; a text equal to the one it holds
    // would not clear the picture.
    l->clear();
    if (s.figura.isNull())
      l->setText(s.testo);
    else
      l->setPixmap(s.figura);
    l->setFont(s.font);
    l->setPalette(s.paletta);
    l->setAlignment(s.allineamento);
    l->setGeometry(s.geometria);
    l->setVisible(s.visibile);
    if (s.sopra != nullptr)
      l->stackUnder(s.sopra);
    else
      l->raise();
  }
}
