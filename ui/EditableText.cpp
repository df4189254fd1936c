#include "ui/EditableText.h"

#include <QLabel>

namespace EditableText {

namespace {

char stepUp(char c) { return static_cast<char>(static_cast<unsigned char>(c) + 1); }
char stepDown(char c) { return static_cast<char>(static_cast<unsigned char>(c) - 1); }

bool isFirstNumberPosition(const QString& text, int position) {
  return position == 0 || (position == 1 && charAt(text, 0) == ' ');
}

bool hasPoint(const QString& text) { return text.contains(QLatin1Char('.')); }

// Steps 3 and 4 of the number trimming, shared with the codes.
void trimPointTail(QString& text) {
  if (text.size() >= 2) {
    while (text.size() > 1 && hasPoint(text) && text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.size() >= 3 && text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  if (text == QLatin1String(".")) text = QStringLiteral("0");
}

void removeLeadingBlank(QString& text) {
  if (text.size() >= 2 && text.at(0) == QLatin1Char(' ')) text.remove(0, 1);
}

}  // namespace

// Blank, a..z, 0..9, A..Z, blank.
const CharacterSet kTextCycle{" az09AZ ", 0, 0};
const CharacterSet kVinCycle{"9AZ0", 0, 0};
const CharacterSet kIntegerCycle{"90", '1', '9'};
const CharacterSet kDecimalDigits{"90", 0, 0};
// 0..9, @, A..Z, _, -, ., a..z, 0.
const CharacterSet kMailCycle{"9@Z__--..az0", '0', 'z'};
const CharacterSet kBinaryDigits{"0110", 0, 0};

char CharacterSet::next(char c) const {
  if (c == ' ' && blankUp != 0) return blankUp;
  for (const char* j = jumps; j[0] != 0 && j[1] != 0; j += 2) {
    if (j[0] == c) return j[1];
  }
  return stepUp(c);
}

char CharacterSet::prev(char c) const {
  if (c == ' ' && blankDown != 0) return blankDown;
  for (const char* j = jumps; j[0] != 0 && j[1] != 0; j += 2) {
    if (j[1] == c) return j[0];
  }
  return stepDown(c);
}

QString markup(const QString& text, int position) {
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
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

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
  removeLeadingZeros(text);
  trimPointTail(text);
}

void trimPointAndZeros(QString& text) {
  removeLeadingBlank(text);
  trimPointTail(text);
}

}  // namespace EditableText
