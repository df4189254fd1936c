#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

#include "ui/Page.h"

class ExternalProgram;
class QTableWidget;
class QTimer;

// Page 46, the networks in range: connman scans ("connmanctl scan wifi"),
// then lists its services ("connmanctl services"), each program waited for
// at most 30 s off the GUI thread, and the page shows one row per network,
// its whole name. DN long stores the chosen one as the client's network
// and goes back to page 45; UP long goes back storing nothing.
class RetiDisponibiliPage : public Page {
  Q_OBJECT
 public:
  static constexpr int kAttesaMassimaMs = 30000;
  static constexpr int kAvvisoMs = 2000;
  static constexpr const char* kConnmanctl = "/usr/bin/connmanctl";

  RetiDisponibiliPage(QWidget* parent, GuiController* controller);

  // A line of the services listing (three flag characters, a blank, the
  // name, blanks, the service's identifier): the name. A line of 25
  // characters or fewer is kept whole. Line ends and trailing blanks go.
  static std::string pulisciStringa(const std::string& s);
  // The names of a whole listing, in its order: each line up to a NUL,
  // cleaned; empty lines and names left out.
  static QStringList nomiReti(const QByteArray& elenco);
  // Whether a listing runs now.
  bool isRicercaInCorso() const;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // Starts a listing (none while one runs); the rows follow when it ends.
  void loadPageData() override;
  void savePageData() override {}

 private:
  enum class Fase { Ferma, Scansione, Servizi };
  void fineProgramma();
  void mostraReti(const QByteArray& elenco);

  QTableWidget* tabella;
  ExternalProgram* processo;
  QTimer* limite;
  Fase fase = Fase::Ferma;
};
