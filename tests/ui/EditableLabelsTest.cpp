/*
 * Checks a family of edit-in-place labels by playing short key strings on them and comparing the
 * text shown afterwards. For each table row, run builds a fresh label, applies any mode setting,
 * lets drive play the keys, then compares. During editing the text carries the cursor as markup,
 * an underlined character or _ on a blank, so a row that stops before 'e' checks the cursor
 * position as well as the characters.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>

#include "ui/EditableAddress.h"
#include "ui/EditableLabel.h"
#include "ui/EditableMail.h"
#include "ui/EditableNumericLabel.h"
#include "ui/EditablePinLabel.h"

namespace {}  // namespace

// Readable texts in failures.
void PrintTo(const QString& text, std::ostream* out) { *out << '[' << text.toStdString() << ']'; }

namespace {

// One label of the family driven by a key string: 's' startEdit, 'e'
// endEdit, '+' nextChar, '-' prevChar, '>' nextPos. Digits before a key
// repeat it ("9+" is nine nextChar calls).
template <typename Label>
void drive(Label& label, const std::string& keys) {
  int repeat = 0;
  for (char key : keys) {
    // Digits build up a decimal count: in "s10>" the 1 and the 0 make 10, so nextPos runs ten
    // times. A digit can therefore never be a key itself.
    if (key >= '0' && key <= '9') {
      repeat = repeat * 10 + (key - '0');
      continue;
    }
    // No count, or a count of 0, means once. The count is then cleared so that it applies to one
    // key only.
    const int times = repeat == 0 ? 1 : repeat;
    repeat = 0;
    for (int i = 0; i < times; ++i) {
      switch (key) {
        case 's':
          label.startEdit();
          break;
        case 'e':
          label.endEdit();
          break;
        case '+':
          label.nextChar();
          break;
        case '-':
          label.prevChar();
          break;
        case '>':
          label.nextPos();
          break;
        default:
          break;
      }
    }
  }
}

// Blanks written as '.' would clash with the point: cases use '~' for a blank.
QString blanks(const char* text) { return QString::fromLatin1(text).replace('~', ' '); }

struct Case {
  const char* what;
  const char* initial;
  const char* keys;
  // What the label shows afterwards (markup while editing), '~' for a blank.
  const char* shown;
};

template <typename Label>
void run(const Case& c, const std::function<void(Label&)>& setUp = nullptr) {
  // All rows fail at the same EXPECT_EQ, so the trace is what tells which row it was.
  SCOPED_TRACE(c.what);
  Label label(blanks(c.initial), nullptr);
  // The mode is set after construction but before the first key, so startEdit already works under
  // it.
  if (setUp) setUp(label);
  drive(label, c.keys);
  EXPECT_EQ(label.text(), blanks(c.shown));
}

TEST(EditableLabel, TextCycleCursorAndBlankEnds) {
  // The cycle has 63 places: the blank, 26 small letters, 10 digits and 26 capitals, so "s63+"
  // ends where it began. The cursor starts at the left and nextPos moves it right: "s>>+++e" on
  // "AB" goes to the third place, steps blank, a, b, c, and gives "ABc".
  const Case cases[] = {
      {"start pads to ten and marks the first", "AB", "s", "<u>A</u>B~~~~~~~~"},
      {"end gives the text back", "AB", "se", "AB"},
      {"a blank under the cursor shows as _", "AB~C", "s>>", "AB_C~~~~~~"},
      {"blank, a..z, 0..9, A..Z, blank", "~", "s+", "<u>a</u>~~~~~~~~~"},
      {"z to 0", "z", "s+", "<u>0</u>~~~~~~~~~"},
      {"9 to A", "9", "s+", "<u>A</u>~~~~~~~~~"},
      {"Z to blank", "Z", "s+", "_~~~~~~~~~"},
      {"the whole cycle comes back", "~", "s63+", "_~~~~~~~~~"},
      {"back: blank to Z", "~", "s-", "<u>Z</u>~~~~~~~~~"},
      {"back: A to 9, 0 to z, a to blank", "A", "s-e", "9"},
      {"back: 0 to z", "0", "s-e", "z"},
      {"back: a to blank, a lone blank stays", "a", "s-e", "~"},
      {"outside the set it walks the codes", "!", "s+e", "\""},
      {"the cursor wraps after the last place", "AB", "s10>", "<u>A</u>B~~~~~~~~"},
      {"a longer text is kept and wraps at its end", "ABCDEFGHIJKL", "s11>+e", "ABCDEFGHIJKM"},
      {"typing after the text", "AB", "s>>+++e", "ABc"},
      {"blank ends go, inner blanks stay", "~A~B~", "se", "A~B"},
      {"keys before start change nothing", "AB", "+->", "AB"},
      {"keys after end change nothing", "AB", "se+->", "AB"},
  };
  for (const Case& c : cases) run<EditableLabel>(c);
}

TEST(EditableLabel, MaxLengthAndVinMode) {
  run<EditableLabel>({"max length 12", "A", "s", "<u>A</u>~~~~~~~~~~~"},
                     [](EditableLabel& l) { l.setMaxLength(12); });
  // VIN mode replaces the initial text with zeros and cycles through 36 places, 0 to 9 then A to
  // Z. In "s>26+e" the second place takes 10 steps to reach A and 16 more to reach Q.
  const Case vin[] = {
      {"VIN mode shows 17 zeros", "x", "", "00000000000000000"},
      {"9 to A", "x", "s9+", "<u>9</u>0000000000000000"},
      {"Z to 0, never a blank", "x", "s36+", "<u>0</u>0000000000000000"},
      {"0 back to Z", "x", "s-", "<u>Z</u>0000000000000000"},
      {"I, O and Q are offered", "x", "s>26+e", "0Q000000000000000"},
      {"the cursor wraps after 17", "x", "s17>+", "<u>1</u>0000000000000000"},
  };
  for (const Case& c : vin) run<EditableLabel>(c, [](EditableLabel& l) { l.setVinMode(); });
  EditableLabel label("AB", nullptr);
  EXPECT_EQ(label.getText(), "AB");
  label.setText("CD");
  // setText changes what is shown but not what getText returns. The edit then starts from the
  // shown "CD", steps C to D, and endEdit makes "DD" the value.
  EXPECT_EQ(label.getText(), "AB");
  drive(label, "s+e");
  EXPECT_EQ(label.getText(), "DD");
}

TEST(EditableMail, MailCycle) {
  // The 66 places are 10 digits, @, 26 capitals, the three signs _ - . and 26 small letters. A
  // padding blank is outside the cycle: it steps up to 0 or down to z, and no step leads back to
  // it here.
  const Case cases[] = {
      {"start pads to thirty", "a@b", "s",
       "<u>a</u>@b"
       "~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
      {"9 to @", "9", "s+e", "@"},
      {"@ to A", "@", "s+e", "A"},
      {"Z to _", "Z", "s+e", "_"},
      {"_ to -", "_", "s+e", "-"},
      {"- to .", "-", "s+e", "."},
      {". to a", ".", "s+e", "a"},
      {"z to 0", "z", "s+e", "0"},
      {"back: 0 to z, a to ., @ to 9, _ to Z", "0a@_", "s->->->-e", "z.9Z"},
      {"padding: up to 0, down to z", "a", "s>+>>-e", "a0~z"},
      {"the cycle has 66 places", "0", "s66+e", "0"},
      {"blank ends go", "~x~", "se", "x"},
  };
  for (const Case& c : cases) run<EditableMail>(c);
  // Nineteen moves reach the twentieth and last place, so the result keeps 18 blanks between the a
  // and the 0.
  run<EditableMail>({"max length 20", "a", "s19>+e", "a~~~~~~~~~~~~~~~~~~0"},
                    [](EditableMail& l) { l.setMaxLength(20); });
}

TEST(EditableNumericLabel, IntegerMode) {
  // Here nextPos moves left, from the last digit. "0120" is edited as two blanks and 120; three
  // moves reach the blank next to the 1, where one step up enters 1 and gives "1120". The blank
  // further left is not reached: a fourth move returns to the last digit.
  const Case cases[] = {
      {"start: zeros go, blanks in front to five, cursor last", "0120", "s", "~~12<u>0</u>"},
      {"three moves reach the blank before 1", "0120", "s>>>", "~_120"},
      {"a fourth returns to the last", "0120", "s>>>>", "~~12<u>0</u>"},
      {"a digit entered in front", "0120", "s>>>+e", "1120"},
      {"a blank goes up to 1", "7", "s>+e", "17"},
      {"a blank goes down to 9", "7", "s>-e", "97"},
      {"9 wraps to 0 and 0 to 9", "9", "s+e", "0"},
      {"0 down is 9", "10", "s-e", "19"},
      {"end drops every blank in front", "~~~7", "se", "7"},
      {"a lone zero stays", "0", "se", "0"},
      {"zeros before a point stay", "0.5", "s", "~~0.<u>5</u>"},
  };
  for (const Case& c : cases)
    run<EditableNumericLabel>(c, [](EditableNumericLabel& l) { l.setIntegerMode(true); });
}

TEST(EditableNumericLabel, NumberMode) {
  // No setup is passed to these rows, so they show the label's default mode. What a step gives
  // depends on the place and on whether the text already has a point: 9 goes to 0 in "3.5", to the
  // point in "19", and to - when it is the first character. In "s>+>" on "5" the blank in front
  // becomes a point, and the next move adds a new blank before it, giving "_.5".
  const Case cases[] = {
      {"start: one blank in front, cursor last", "3.5", "s", "~3.<u>5</u>"},
      {"with a point 9 goes to 0", "3.5", "s5+", "~3.<u>0</u>"},
      {"a blank becomes 0 with a point", "3.5", "s>>>+", "<u>0</u>3.5"},
      {"the first place: 9, then -, then blank", "9", "s>+", "<u>.</u>9"},
      {"9 at the first place is -", "9", "s+", "~<u>-</u>"},
      {"- at the first place is a blank", "9", "s++", "~_"},
      {"no point: 9 elsewhere is the point", "19", "s+", "~1<u>.</u>"},
      {"no point: - elsewhere is the point", "1-", "s+", "~1<u>.</u>"},
      {"the point gives 0", "1.", "s+", "~1<u>0</u>"},
      {"down: 0 first is -", "0", "s-", "~<u>-</u>"},
      {"down: 0 elsewhere, no point, is the point", "10", "s-", "~1<u>.</u>"},
      {"down: 0 elsewhere with a point is 9", "1.0", "s-", "~1.<u>9</u>"},
      {"down: - is the point without one", "-", "s-", "~<u>.</u>"},
      {"down: the point at the first place is a blank", ".5", "s>-", "~_5"},
      {"down: a blank is 9", "5", "s>-", "<u>9</u>5"},
      {"a sign or digit at 0 gets room in front, the cursor stays", "5", "s>+>", "_.5"},
      {"a second leading blank goes and the cursor wraps", "-5", "s>+>", "~<u>5</u>"},
      {"end: [~0012.50] gives 12.5", "0012.50", "se", "12.5"},
      {"end: [~10.0] gives 10", "10.0", "se", "10"},
      {"end: [~5.0] keeps its point", "5.0", "se", "5."},
      {"end: a lone point is 0", ".", "se", "0"},
      {"end: -1.50", "-1.50", "se", "-1.5"},
  };
  for (const Case& c : cases) run<EditableNumericLabel>(c);
}

TEST(EditableCodes, PinAndAddress) {
  // Zeros count as part of a PIN, so neither start nor end strips them. The cursor starts at the
  // last digit and moves left: "s+>-e" on "09" turns the 9 into 0, then the 0 into 9, giving "90".
  const Case pins[] = {
      {"start keeps the text, cursor last", "0042", "s", "004<u>2</u>"},
      {"end keeps the leading zeros", "0042", "se", "0042"},
      {"9 to 0, 0 back to 9", "09", "s+>-e", "90"},
      {"the cursor wraps from 0 to the last", "123", "s>>>", "12<u>3</u>"},
      {"a second leading blank goes", "~~7", "s>", "~<u>7</u>"},
      {"end drops one leading blank only", "~~7", "se", "~7"},
  };
  for (const Case& c : pins) run<EditablePinLabel>(c);
  // The cursor starts at the left and moves right, the opposite of the PIN label. Four steps flip
  // each place of "0101" in turn to give "1010", and up and down do the same. A character other
  // than 0 and 1 moves by its code, so 2 goes down to 1.
  const Case masks[] = {
      {"0 and 1 alternate", "0101", "s+>+>->-e", "1010"},
      {"end keeps the length", "0000", "se", "0000"},
      {"outside the set it walks the codes", "2", "s-e", "1"},
  };
  for (const Case& c : masks) run<EditableAddress>(c);
}

}  // namespace
