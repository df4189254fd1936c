#pragma once

#include <string>
#include <vector>

#include <QLabel>

#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"

// A vehicle page for a model code, reached from the inputs menu as the
// rider reaches it; every other page a stand-in.
class VehiclePageTest : public BoardPageFixture {
 protected:
  // The page opened from the inputs menu. The model code is set before,
  // as a settings import stores it (impostaTipoMotoSenzaSeguito), which
  // starts the vehicle settings afresh.
  void apri(int pagina) {
    controller->showPage(PageId::kMenuIngressi2Page);
    controller->goToPage(pagina);
    ASSERT_EQ(current(), pagina);
  }
  // The board commands of one kind sent since the last call, their first
  // three bytes each.
  std::vector<std::vector<int>> comandi(int comando) {
    std::vector<std::vector<int>> trovati;
    for (const SimulatedBoard::Scrittura& s : pushes())
      if (s.comando == comando) trovati.push_back({s.dati[0], s.dati[1], s.dati[2]});
    return trovati;
  }
  // The page's title: its one italic label.
  QString titolo() const {
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->font().italic() && l->font().pixelSize() == 40) return l->text();
    return QString();
  }
  // The cursor moved to a row by one key (DN short by default), as often as
  // there are rows at most.
  void vaiA(int riga, char tasto = 'd') {
    for (int i = 0; i < 30 && cursor() != riga; ++i) press(std::string(1, tasto));
    ASSERT_EQ(cursor(), riga);
  }
  // The rows' cursor after each key of a string, one row number a key.
  std::vector<int> cursori(const std::string& tasti) {
    std::vector<int> visti;
    for (char t : tasti) {
      press(std::string(1, t));
      visti.push_back(cursor());
    }
    return visti;
  }
};
