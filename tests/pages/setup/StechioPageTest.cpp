/*
 * Drives the page of the stoichiometric analysis and the table it opens, by key presses on a
 * simulated board, and checks rows, saved files, notices and the exported CSV. Both pages get a
 * pointer to one matrix that belongs to the fixture, so a test fills or clears it directly and
 * sees the effect on the next show of the table. Lower-case keys are short presses and upper-case
 * ones long: D opens an edit or runs a row, U ends the edit, and a further U leaves the page and
 * saves. The export tests add a simulated USB key, whose mounting is judged by a marker file in
 * the bare mount folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <string>
#include <vector>

#include "acquisition/UsbKeyMount.h"
#include "can/CanSettings.h"
#include "core/Date.h"
#include "pages/setup/AfrMatrix.h"
#include "pages/setup/StechioPage.h"
#include "pages/setup/TabellaStechioPage.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// In the order shown on the page, since the values are compared with cursor(). kZr5 is displayed
// but the cursor never stops on it.
enum Row { kAnalysis, kThrottle, kMixture, kTable, kClear, kExport, kInput5, kZr5 };

const QString kExported = "<P ALIGN=CENTER>Tabella AFR esportata correttamente.</P>";
const QString kNoKey =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Chiavetta non accessibile.<br>Collegare la "
    "chiavetta e attendere <br>qualche secondo prima di riprovare</P>";
// The full notice with its reason filled in, so a test names only the part that differs between
// failures.
QString notExported(const char* why) {
  return QString(
             "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Tabella AFR non esportata<br>%1</P>")
      .arg(why);
}

// Pages 22 and 23 over the inputs menu, on a matrix of the test's own.
class StechioPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // Every CAN record from 8 up starts switched off, so a test sees only the channels it turns on
    // itself.
    for (int c = 8; c < CanSettings::kNumeroCanali; ++c) canSettings.setTipoCanale(c, 0);
    // The marker lies in the mount folder itself, so a mounted key hides it. Finding it again
    // after an export shows that the key was unmounted.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    registerPage<StechioPage>(PageId::kStechioPage, static_cast<CockpitAccess*>(cockpit.get()), &matrix);
    registerPage<TabellaStechioPage>(PageId::kTabellaStechioPage, static_cast<CockpitAccess*>(cockpit.get()),
                                     &matrix);
    standIns();
  }
  void TearDown() override {
    // A test may end with the key still mounted. The mount is undone before the base fixture takes
    // its own set-up down.
    Mount::unmountAllSimulated();
    BoardPageFixture::TearDown();
  }
  void page() {
    // The inputs menu goes first because it is the page a long UP must return to.
    open(PageId::kMenuIngressi2Page);
    controller->goToPage(PageId::kStechioPage);
    ASSERT_EQ(current(), PageId::kStechioPage);
  }
  void toRow(int row) {
    // Seven rows take the cursor and DN wraps, so eight presses pass every one of them. A row that
    // cannot be selected ends in the assertion instead of an endless loop.
    for (int i = 0; i < 8 && cursor() != row; ++i) press("d");
    ASSERT_EQ(cursor(), row);
  }
  // Worked out at each call from the current date, as the exported file is named by day.
  std::string csvName() const { return "Tabella_AFR_" + Date().toString(1) + ".csv"; }
  QStringList onKey() const {
    // Looks straight into the key's storage, mounted or not, and lists hidden files too, so a
    // leftover under a dotted name would also be noticed.
    return QDir(QString::fromStdString(key.contenuto())).entryList(QDir::Files | QDir::Hidden);
  }
  QTableWidget* table() const { return top()->findChild<QTableWidget*>(); }
  // Row 3 of page 22 opens the table; it loads on every show.
  QTableWidget* openTable() {
    toRow(kTable);
    press("D");
    // Null when the page did not change. Callers assert on it before they touch any cell.
    return current() == PageId::kTabellaStechioPage ? table() : nullptr;
  }

  // Given to both pages by address in SetUp, so what a test writes here is what the pages show and
  // export.
  AfrMatrix matrix;
  SimulatedUsbKey key{root()};
};

TEST_F(StechioPageTest, TheSettingsOfTheAnalysis) {
  // The two channel rows show the names given to the inputs, padded with ten blanks, so the names
  // are set before the page is shown.
  conversionSettings.setCanaleAnalogico(2, {"Tps", 0, 100});
  conversionSettings.setCanaleAnalogico(3, {"Lambda", 8, 22});
  page();
  EXPECT_EQ(value(kAnalysis), "ATTIVA");
  EXPECT_EQ(value(kThrottle), "          Tps");
  EXPECT_EQ(value(kMixture), "          Lambda");
  EXPECT_EQ(value(kZr5), "NON ATTIVA");
  screenshot("page22_StechioPage");
  // The cursor wraps over rows 0..6: the Zr5 row is shown only.
  press("u");
  EXPECT_EQ(cursor(), kInput5);
  press("d");
  EXPECT_EQ(cursor(), kAnalysis);
  // Editing ends without a save; leaving saves.
  press("DuU");
  EXPECT_EQ(value(kAnalysis), "NON ATTIVA");
  // saved() gives an empty text for a key that was not written, which tells "not saved yet" from a
  // saved 0.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,STECHIO_ATTIVA"), "");
  press("dDdU");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,STECHIO_ATTIVA"), "0");
  // The edit of the throttle row went one step down. Leaving the page writes the settings of both
  // files at once, the Zr5 state included.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,CANALE_TPS"), "0");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "attivaZr5"), "0");
  // The next show starts on row 0.
  controller->goToPage(PageId::kStechioPage);
  EXPECT_EQ(cursor(), kAnalysis);
}

// A channel index is its CAN record plus 4: record 20 is channel 24, record 9 is 13 and record 135
// is 139. Stepping passes over channels whose record is off, with one exception on the way down:
// from 13 it stops on 12 although record 8 is off. On the way up from 11, that same 12 is skipped.
TEST_F(StechioPageTest, SteppingTheChannelsSkipsTheCanChannelsThatAreOff) {
  const struct {
    const char* what;
    unsigned from;
    std::vector<int> on;  // CAN settings records switched on
    const char* key;
    const char* to;
  } cases[] = {
      {"139 UP wraps to 0", 139, {}, "u", "0"},
      {"0 DN: 139 when on", 0, {135}, "d", "139"},
      {"0 DN: the next lower one on", 0, {20}, "d", "24"},
      {"0 DN: 11 when all are off", 0, {}, "d", "11"},
      {"11 UP with all off: through 140 to 0", 11, {}, "u", "0"},
      {"11 UP: the first one on", 11, {9}, "u", "13"},
      {"13 DN: 12 even when off", 13, {}, "d", "12"},
      {"a stored index beyond 140 reads 0", 141, {}, "u", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Records switched on by the previous case would change where this step lands, so all are
    // turned off again.
    for (int r = 8; r < CanSettings::kNumeroCanali; ++r) canSettings.setTipoCanale(r, 0);
    for (int r : c.on) canSettings.setTipoCanale(r, 1);
    // Set before the page is shown, because the step must start from this stored channel.
    conversionSettings.setCanaleLambda(c.from);
    page();
    toRow(kMixture);
    press("D");
    press(c.key);
    // The first long UP ends the edit, the second leaves the page, and only then is the channel in
    // the file.
    press("UU");
    EXPECT_EQ(saved("conversionSettings.cfg", "I,CANALE_LAMBDA"), c.to);
  }
}

// Changing the source of input 5 rewrites its name and range: the internal lambda gives 8 to 22,
// the external one a plain 0 to 1023. Without a change the rider's own name and range must
// survive.
TEST_F(StechioPageTest, AnalogInputFiveFollowsItsLambdaSource) {
  conversionSettings.setCanaleAnalogico(5, {"Probe", 1, 5});
  conversionSettings.setLambdaInterna(false);
  page();
  EXPECT_EQ(value(kInput5), "ESTERNO");
  press("U");
  EXPECT_EQ(conversionSettings.canaleAnalogico(5).nome, "Probe") << "no change, input 5 untouched";
  const struct {
    const char* shown;
    const char* name;
    float minimum;
    // The order matters: the second case toggles back from the source that the first one saved.
    float maximum;
  } cases[] = {{"LAMBDA INT.", "Lambda int.", 8, 22}, {"ESTERNO", "Analog5", 0, 1023}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    controller->goToPage(PageId::kStechioPage);
    toRow(kInput5);
    press("DuU");
    EXPECT_EQ(value(kInput5), c.shown);
    press("U");
    EXPECT_EQ(conversionSettings.canaleAnalogico(5).nome, c.name);
    EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(5).minimo, c.minimum);
    EXPECT_FLOAT_EQ(conversionSettings.canaleAnalogico(5).massimo, c.maximum);
  }
}

// Row r and column c of the matrix appear at table row 10 - r and column c + 1, as the highest
// throttle band is on top and the first row and column hold headings. So cell (9, 0) is shown at
// (1, 1), and (2, 2) at (8, 3).
TEST_F(StechioPageTest, TheTableColoursItsMeansFromGreenToRed) {
  // One sample in each cell, so its mean is the sample itself. The empty cells take no part in the
  // colour range, whose ends are 0.85 and 14.
  matrix.updateCell(9, 0, 12.0f);
  matrix.updateCell(0, 15, 14.0f);
  matrix.updateCell(4, 7, 13.0f);
  matrix.updateCell(2, 2, 0.85f);
  page();
  QTableWidget* t = openTable();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(saved("conversionSettings.cfg", "I,STECHIO_ATTIVA"), "") << "saved before the table opens";
  EXPECT_EQ(t->rowCount(), 11);
  EXPECT_EQ(t->columnCount(), 17);
  EXPECT_EQ(t->item(0, 0)->text(), "x1000");
  EXPECT_EQ(t->item(0, 16)->text(), " 16");
  EXPECT_EQ(t->item(1, 0)->text(), "   100%");
  EXPECT_EQ(t->item(10, 0)->text(), "   10%");
  const struct {
    const char* what;
    int row;
    int column;
    const char* text;
    // A default QColor is invalid and marks a cell that must have no background of its own.
    QColor background;
  } cells[] = {
      {"the smallest mean: green", 8, 3, "0.85", QColor(0, 255, 0)},
      {"the largest: red", 10, 16, "14.0", QColor(255, 0, 0)},
      {"between", 1, 1, "12.0",
       QColor(int(255 * (12 - 0.85) / 13.15), int(255 - 255 * (12 - 0.85) / 13.15), 0)},
      {"an empty cell: 0.00 on white", 5, 5, "0.00", QColor()},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(t->item(c.row, c.column)->text(), c.text);
    const QBrush brush = t->item(c.row, c.column)->background();
    // For 12.0 the share of the range is 11.15 / 13.15, about 0.848. That gives red 216 and green
    // 38, both cut to whole numbers.
    if (c.background.isValid()) {
      EXPECT_EQ(brush.color(), c.background);
    } else {
      EXPECT_EQ(brush.style(), Qt::NoBrush) << "the table's white shows";
    }
  }
  screenshot("page23_TabellaStechioPage");
  press("U");
  EXPECT_EQ(current(), PageId::kStechioPage);
  // One mean alone is green; cleared, the table holds only zeros.
  matrix.clear();
  // With a single mean the smallest and the largest are equal and the range is 0 wide. The cell
  // must still get a colour, that of the smallest.
  matrix.updateCell(3, 3, 13.0f);
  t = openTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->item(7, 4)->background().color(), QColor(0, 255, 0));
  press("U");
  toRow(kClear);
  press("D");
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER> Dati cancellati </P>");
  // The matrix is emptied as well as the view, so the table opened next has nothing left to show.
  EXPECT_FLOAT_EQ(matrix.value(3, 3), 0.0f);
  t = openTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->item(7, 4)->text(), "0.00");
}

// The file has 13 lines: a title, a warning, the rev headings and ten throttle bands from 100%
// down to 10%. Matrix row 9 is therefore lines[3] and row 0 is lines[12].
TEST_F(StechioPageTest, TheExportWritesTheTableToTheKey) {
  key.inserisci();
  // Rounded for the file: 13.47 becomes 13.5, while 0.9 keeps two decimals as 0.90. Column 5 is
  // the sixth value, under 6000.
  matrix.updateCell(9, 5, 13.47f);
  matrix.updateCell(9, 6, 0.9f);
  matrix.updateCell(0, 0, 14.7f);
  page();
  toRow(kExport);
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0], kExported);
  EXPECT_EQ(caption(kExport), "Esporta dati");
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted after";
  ASSERT_EQ(onKey(), QStringList{QString::fromStdString(csvName())});
  // contenuto() starts with the test's root folder and readFile() wants a board path, so the root
  // is cut off first.
  const std::string csv = readFile(key.contenuto().substr(root().size()) + "/" + csvName());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < csv.size();) {
    const std::size_t end = csv.find('\n', start);
    lines.push_back(csv.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Tabella rapporti stechiometrici ");
  EXPECT_EQ(lines[1], "ATTENZIONE: usare il '.' come separatore decimale ");
  EXPECT_EQ(lines[2],
            ";1000;2000;3000;4000;5000;6000;7000;8000;9000;10000;11000;12000;13000;14000;15000;16000;");
  EXPECT_EQ(lines[3],
            "100%;0.00;0.00;0.00;0.00;0.00;13.5;0.90;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;");
  EXPECT_EQ(lines[4].substr(0, 9), "90%;0.00;");
  EXPECT_EQ(lines[12],
            "10%;14.7;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;");
  EXPECT_EQ(csv.back(), '\n');
}

// Each failure has its own notice, and none may leave a file behind. The page stays open
// throughout, with the cursor on the export row.
TEST_F(StechioPageTest, AnExportThatCannotBeWrittenIsToldAndLeavesNothing) {
  const struct {
    const char* what;
    bool plugged;
    // 200 is too little for the table: its ten bands alone need at least 800 characters, as each
    // of the 16 cells takes five or more.
    long long capacity;
    bool pulled;
    QString notice;
  } cases[] = {
      {"no key", false, -1, false, kNoKey},
      {"a full key", true, 200, false, notExported("chiavetta piena")},
      {"the key pulled once mounted", true, -1, true, notExported("chiavetta scollegata")},
  };
  page();
  toRow(kExport);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notices->texts.clear();
    key.setCapacita(c.capacity);
    if (c.plugged) key.inserisci();
    // The key is mounted first and pulled afterwards, so the export meets a mount whose device is
    // gone, which is told differently from having no key at all.
    if (c.pulled) {
      ASSERT_EQ(UsbKeyMount::montaConChiamata(), 0);
      key.estrai();
    }
    press("D");
    ASSERT_EQ(notices->texts.size(), 1u);
    EXPECT_EQ(notices->texts[0], c.notice);
    EXPECT_EQ(caption(kExport), "Esporta dati");
    // Unplugged, unlimited and unmounted again, so that the next case starts from the same state
    // whatever this one did.
    key.estrai();
    key.setCapacita(-1);
    Mount::unmountAllSimulated();
    EXPECT_TRUE(onKey().isEmpty()) << "no table, whole or partial";
  }
}

}  // namespace
