/*
 * Builds its dialog and label on the first mostra() and afterwards swaps the text, refits the size
 * and shows that same window. Hiding or querying before then finds null pointers: nascondi() does
 * nothing, isVisibile() answers false and testo() gives a null string.
 */
#include "display/NoticeWindow.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Style.h"

NoticeWindow::NoticeWindow(QWidget* parent, const char* objectName) : parent_(parent), nome_(objectName) {}

void NoticeWindow::mostra(const QString& testo) {
  if (finestra_ == nullptr) {
    finestra_ = new QDialog(parent_, Qt::CustomizeWindowHint);
    finestra_->setObjectName(nome_);
    finestra_->setFont(font26Bold);
    finestra_->setPalette(paletteHighlightBlack);
    auto* layout = new QVBoxLayout(finestra_);
    etichetta_ = new QLabel(finestra_);
    layout->addWidget(etichetta_);
  }
  etichetta_->setText(testo);
  finestra_->adjustSize();
  finestra_->show();
}

void NoticeWindow::nascondi() {
  if (finestra_ != nullptr) finestra_->hide();
}

bool NoticeWindow::isVisibile() const { return finestra_ != nullptr && finestra_->isVisible(); }

QString NoticeWindow::testo() const { return etichetta_ != nullptr ? etichetta_->text() : QString(); }
