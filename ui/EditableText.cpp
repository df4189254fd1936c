/*
 * Supplies the steps from which an editable label is built: find a character's neighbour, store
 * it, move the cursor, redraw, and trim the finished text. The functions keep no state; the caller
 * owns the text and the cursor and passes them by reference where a call changes them. A key press
 * typically reads the character with charAt, asks a CharacterSet or a number function for its
 * neighbour and hands that to changeChar. Nothing here reads the label back, so the markup stays
 * out of the edited text.
 */
#include "ui/EditableText.h"

#include <QLabel>

namespace EditableText {

namespace {

char stepUp(char c) { return static_cast<char>(static_cast<unsigned char>(c) + 1); }
char stepDown(char c) { return static_cast<char>(static_cast<unsigned char>(c) - 1); }

// Only the joints of the cycle need a case; inside a run of letters or digits the next code is the
// next character. The joints must mirror those in textPrev, or a step up and a step down would not
// cancel.
char textNext(char c) {
  switch (c) {
    case ' ':
      return 'a';
    case 'z':
      return '0';
    case '9':
      return 'A';
    case 'Z':
      return ' ';
    default:
      return stepUp(c);
  }
}

char textPrev(char c) {
  switch (c) {
    case ' ':
      return 'Z';
    case 'A':
      return '9';
    case '0':
      return 'z';
    case 'a':
      return ' ';
    default:
      return stepDown(c);
  }
}

// A blank is outside this set: from code 32 it takes 16 steps up to reach 0 at code 48.
char vinNext(char c) {
  switch (c) {
    case '9':
      return 'A';
    case 'Z':
      return '0';
    default:
      return stepUp(c);
  }
}

char vinPrev(char c) {
  switch (c) {
    case 'A':
      return '9';
    case '0':
      return 'Z';
    default:
      return stepDown(c);
  }
}

// A blank goes up to 1 rather than 0, and no digit steps back to a blank in either direction.
char integerNext(char c) {
  switch (c) {
    case '9':
      return '0';
    case ' ':
      return '1';
    default:
      return stepUp(c);
  }
}

char integerPrev(char c) {
  switch (c) {
    case '0':
      return '9';
    case ' ':
      return '9';
    default:
      return stepDown(c);
  }
}

char digitNext(char c) { return c == '9' ? '0' : stepUp(c); }
char digitPrev(char c) { return c == '0' ? '9' : stepDown(c); }

// @ needs no case because A follows it in ASCII; mailPrev gets from A to @ by its default for the
// same reason.
char mailNext(char c) {
  switch (c) {
    case '9':
      return '@';
    case 'Z':
      return '_';
    case '_':
      return '-';
    case '-':
      return '.';
    case '.':
      return 'a';
    case 'z':
      return '0';
    case ' ':
      return '0';
    default:
      return stepUp(c);
  }
}

char mailPrev(char c) {
  switch (c) {
    case '@':
      return '9';
    case '_':
      return 'Z';
    case '-':
      return '_';
    case '.':
      return '-';
    case 'a':
      return '.';
    case '0':
      return 'z';
    case ' ':
      return 'z';
    default:
      return stepDown(c);
  }
}

char binaryNext(char c) {
  switch (c) {
    case '0':
      return '1';
    case '1':
      return '0';
    default:
      return stepUp(c);
  }
}

char binaryPrev(char c) {
  switch (c) {
    case '0':
      return '1';
    case '1':
      return '0';
    default:
      return stepDown(c);
  }
}

// In " 5" both index 0 and index 1 count as first, so either can take the sign.
bool isFirstNumberPosition(const QString& text, int position) {
  return position == 0 || (position == 1 && charAt(text, 0) == ' ');
}

bool hasPoint(const QString& text) { return text.contains(QLatin1Char('.')); }

// Steps 3 and 4 of the number trimming, shared with the codes.
void trimPointTail(QString& text) {
  // 12.50 becomes 12.5, and 12.00 shrinks to "12." and then to 12. Without a point nothing is cut,
  // so 100 keeps its zeros.
  if (text.size() >= 2) {
    while (text.size() > 1 && hasPoint(text) && text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.size() >= 3 && text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  // Reached for example by ".0", which the loop cuts down to the point.
  if (text == QLatin1String(".")) text = QStringLiteral("0");
}

void removeLeadingBlank(QString& text) {
  if (text.size() >= 2 && text.at(0) == QLatin1Char(' ')) text.remove(0, 1);
}

}  // namespace

// A const at namespace scope has internal linkage by default; the extern declarations in the
// included header make these visible to other files.
const CharacterSet kTextCycle{textNext, textPrev};
const CharacterSet kVinCycle{vinNext, vinPrev};
const CharacterSet kIntegerCycle{integerNext, integerPrev};
const CharacterSet kDecimalDigits{digitNext, digitPrev};
const CharacterSet kMailCycle{mailNext, mailPrev};
const CharacterSet kBinaryDigits{binaryNext, binaryPrev};

QString markup(const QString& text, int position) {
  // This also covers the empty text, where position 0 has no character to mark.
  if (position < 0 || position >= text.size()) return text;
  const QChar c = text.at(position);
  const QString marked = c == QLatin1Char(' ') ? QStringLiteral("_") : QStringLiteral("<u>") + c + "</u>";
  return text.left(position) + marked + text.mid(position + 1);
}

void showMarkup(QLabel* label, const QString& text, int position) {
  label->setTextFormat(Qt::AutoText);
  label->setText(markup(text, position));
}

void showPlain(QLabel* label, const QString& text) {
  // Replaces the AutoText set by showMarkup, so that a finished text with tag-like characters is
  // shown literally.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

// With no point elsewhere, the first position runs 9, -, blank, point, 0 and a later one 9, point,
// 0. A point elsewhere drops that step: 9, -, blank, 0 at the first position and 9, 0 at a later
// one.
char nextNumberChar(const QString& text, int position) {
  const char c = charAt(text, position);
  const bool first = isFirstNumberPosition(text, position);
  const bool point = hasPoint(text);
  if (c >= '0' && c <= '8') return stepUp(c);
  switch (c) {
    case '9':
      return first ? '-' : (point ? '0' : '.');
    case '-':
      return first ? ' ' : (point ? '0' : '.');
    case '.':
      return '0';
    case ' ':
      return point ? '0' : '.';
    default:
      return stepUp(c);
  }
}

// Going down with no point elsewhere, the first position runs 0, -, point, blank, 9 and a later
// one 0, point, 9. With a point elsewhere they run 0, -, blank, 9 and 0, 9.
char prevNumberChar(const QString& text, int position) {
  const char c = charAt(text, position);
  const bool first = isFirstNumberPosition(text, position);
  const bool point = hasPoint(text);
  if (c >= '1' && c <= '9') return stepDown(c);
  switch (c) {
    case '0':
      return first ? '-' : (point ? '9' : '.');
    case '-':
      return !point ? '.' : (first ? ' ' : '9');
    case '.':
      return first ? ' ' : '9';
    case ' ':
      return '9';
    default:
      return stepDown(c);
  }
}

// A negative position is ignored. For "12" and position 4 the loop appends three blanks, and the
// last of them is then overwritten.
void replaceAt(QString& text, int position, char c) {
  if (position < 0) return;
  while (text.size() <= position) text.append(QLatin1Char(' '));
  text[position] = QChar::fromLatin1(c);
}

char charAt(const QString& text, int position) {
  if (position < 0 || position >= text.size()) return ' ';
  return text.at(position).toLatin1();
}

void changeChar(QLabel* label, QString& text, int position, char c) {
  replaceAt(text, position, c);
  showMarkup(label, text, position);
}

int lastPosition(const QString& text) { return text.isEmpty() ? 0 : text.size() - 1; }

int forward(const QString& text, int position) { return position >= lastPosition(text) ? 0 : position + 1; }

int backward(const QString& text, int position) { return position <= 0 ? lastPosition(text) : position - 1; }

void padEnd(QString& text, int length) {
  while (text.size() < length) text.append(QLatin1Char(' '));
}

// Only a double blank shortens the text: "  12" becomes " 12" with the cursor at 2, while 123 with
// the cursor at 0 just wraps to 2.
void codeNextPos(QString& text, int& position) {
  if (text.startsWith(QLatin1String("  "))) {
    text.remove(0, 1);
    position = lastPosition(text);
  } else {
    position = backward(text, position);
  }
}

void trimBlankEnds(QString& text) {
  while (text.size() > 1 && text.endsWith(QLatin1Char(' '))) text.chop(1);
  while (text.size() > 1 && text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
}

void removeLeadingBlanks(QString& text) {
  while (text.size() >= 2 && text.at(0) == QLatin1Char(' ')) text.remove(0, 1);
}

// 007 becomes 7 and 000 becomes 0, while 00.5 stops at 0.5 to keep a digit before the point.
void removeLeadingZeros(QString& text) {
  while (text.size() >= 2 && text.at(0) == QLatin1Char('0') && text.at(1) != QLatin1Char('.'))
    text.remove(0, 1);
}

void trimNumber(QString& text, bool integerMode) {
  if (integerMode) {
    removeLeadingBlanks(text);
  } else {
    removeLeadingBlank(text);
  }
  // Must follow the blank removal, because it looks for zeros from index 0: " 007.50" becomes
  // 007.50, then 7.50 here, then 7.5.
  removeLeadingZeros(text);
  trimPointTail(text);
}

void trimPointAndZeros(QString& text) {
  removeLeadingBlank(text);
  trimPointTail(text);
}

}  // namespace EditableText
