/*
 * Gives page tests a simulated board, an I2C reader and a recorder of notices, and shows the page
 * stack. A test presses keys, reads the rows of the page on top, and checks what was saved in the
 * settings files or written to the board. Writes to the board are handed out once, so each check
 * sees those made since the one before.
 */
#include "tests/support/BoardPageFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <fstream>

#include "sim/BufferScheda.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

void BoardPageFixture::SetUp() {
  PageFixture::SetUp();
  board = std::make_unique<SimulatedBoard>(root(), "");
  ASSERT_TRUE(board->avvia());
  i2c = std::make_unique<I2C>();
  notices = std::make_unique<NoticeRecorder>();
  stack->show();
}

// Undoes SetUp so that the pages go while the I2C reader and the board still exist, and the board
// goes last.
void BoardPageFixture::TearDown() {
  notices.reset();
  PageFixture::TearDown();
  i2c.reset();
  board.reset();
}

// A small letter is a short press and a capital a long one; other characters are skipped.
void BoardPageFixture::press(const std::string& keys) {
  for (char key : keys) {
    switch (key) {
      case 'u':
        upShort();
        break;
      case 'U':
        upLong();
        break;
      case 'd':
        downShort();
        break;
      case 'D':
        downLong();
        break;
      default:
        break;
    }
  }
}

// With no rows on show this gives -1, and the readers below give an empty text or false.
int BoardPageFixture::cursor() const { return rows() != nullptr ? rows()->cursorRow() : -1; }

QString BoardPageFixture::value(int row) const { return rows() != nullptr ? rows()->value(row) : QString(); }

QString BoardPageFixture::caption(int row) const {
  return rows() != nullptr ? rows()->caption(row) : QString();
}

bool BoardPageFixture::isEditing(int row) const { return rows() != nullptr && rows()->isEditing(row); }

std::string BoardPageFixture::saved(const std::string& file, const std::string& key) const {
  std::ifstream in(root() + "/home/root/settings/" + file);
  std::string line;
  while (std::getline(in, line)) {
    // The comparison includes the equals sign, so the key "vol" does not match "volume=3".
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  // A missing file, a missing key and an empty value all look the same to the caller.
  return "";
}

std::vector<SimulatedBoard::Scrittura> BoardPageFixture::pushes() {
  const std::vector<SimulatedBoard::Scrittura> all = board->scritture();
  std::vector<SimulatedBoard::Scrittura> fresh(
      all.begin() + static_cast<long>(std::min(pushesSeen_, all.size())), all.end());
  pushesSeen_ = all.size();
  return fresh;
}

// Goes through pushes(), so it uses up the writes it reports.
std::vector<int> BoardPageFixture::pushedCommands() {
  std::vector<int> commands;
  for (const SimulatedBoard::Scrittura& s : pushes()) commands.push_back(s.comando);
  return commands;
}

// Publishes a buffer with the two versions and all fields zero, then reads it over I2C as a real
// one would be.
void BoardPageFixture::readBoardVersion(std::uint8_t versione1, std::uint8_t versione2) {
  BufferScheda::Stato stato;
  stato.versione1 = versione1;
  stato.versione2 = versione2;
  const std::uint16_t campi[10][BufferScheda::CAMPI] = {};
  std::uint8_t buffer[BufferScheda::DIMENSIONE];
  BufferScheda::codifica(campi, stato, buffer);
  board->pubblica(buffer);
  i2c->leggiDati(0, true, true);
}

void BoardPageFixture::screenshot(const QString& name) {
  // Pictures are taken only when this variable names a folder.
  const QString folder = qEnvironmentVariable("KELVRA_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QApplication::processEvents();
  // The whole stack, with the confirmation box of the page when one is up.
  QPixmap shot = stack->grab();
  if (QWidget* page = top()) {
    // A dialog is a window of its own and is missing from the stack's picture, so each visible one
    // is painted over its centre.
    for (QDialog* box : page->findChildren<QDialog*>()) {
      if (!box->isVisible()) continue;
      QPainter painter(&shot);
      const QPixmap boxShot = box->grab();
      painter.drawPixmap((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height()) / 2,
                         boxShot);
    }
  }
  shot.save(folder + "/" + name + ".png");
}
