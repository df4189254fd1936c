#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/I2C.h"
#include "sim/SimulatedBoard.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/PageFixture.h"

// A page fixture whose pages talk to the acquisition board: the board is
// played in-process on the test's root folder and the pages get a real
// board link to it. Keys go in as a string (press), rows and saved settings
// are read back, and pages can be rendered to PNG.
class BoardPageFixture : public PageFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a page class built as Class(stack, controller, cockpit, i2c).
  template <typename Class>
  void registerBoardPage(int id) {
    registerPage<Class>(id, static_cast<CockpitAccess*>(cockpit.get()), i2c.get());
  }
  // ... and as Class(stack, controller, cockpit).
  template <typename Class>
  void registerCockpitPage(int id) {
    registerPage<Class>(id, static_cast<CockpitAccess*>(cockpit.get()));
  }

  // Key events in order: 'u' UP short, 'U' UP long, 'd' DN short, 'D' DN
  // long; anything else is ignored (blanks for reading).
  void press(const std::string& keys);

  // The selected row (the row showing the cursor, -1 for none) and the value
  // and caption texts of a row of the page on top.
  int cursor() const;
  QString value(int row) const;
  QString caption(int row) const;
  bool isEditing(int row) const;

  // A key of a settings file in the settings folder as saved ("" when the
  // file or the key is missing).
  std::string saved(const std::string& file, const std::string& key) const;

  // The write commands the board received since the last call, oldest first.
  std::vector<SimulatedBoard::Scrittura> pushes();
  std::vector<int> pushedCommands();

  // The acquisition thread's packet read of a board buffer that carries
  // these firmware version bytes (offsets 265 and 266): the link keeps the
  // version the pages show.
  void readBoardVersion(std::uint8_t versione1, std::uint8_t versione2);

  // The page on top as an 800 x 480 PNG in KELVRA_SCREENSHOTS, when set.
  void screenshot(const QString& name);

  std::unique_ptr<SimulatedBoard> board;
  std::unique_ptr<I2C> i2c;
  std::unique_ptr<NoticeRecorder> notices;

 private:
  std::size_t pushesSeen_ = 0;
};
