#pragma once

#include <QString>

class QLabel;

// What the five editable labels share: the cursor markup, the character
// sets, the one-character change and the trimming of the finished text.
// Characters are taken as 8-bit codes; a character a set does not name
// steps to the next or previous code, so it walks into the set.
namespace EditableText {

// The text with its character at position marked: a blank shows as "_",
// any other character underlined (the label then renders rich text).
QString markup(const QString& text, int position);
// Shows the markup on the label.
void showMarkup(QLabel* label, const QString& text, int position);
// Shows the finished text as it is.
void showPlain(QLabel* label, const QString& text);

// A character set: the successor and the predecessor of a character.
struct CharacterSet {
  char (*next)(char c);
  char (*prev)(char c);
};

// Blank, a-z, 0-9, A-Z, blank again.
extern const CharacterSet kTextCycle;
// 0-9, A-Z, 0 again: no blank, no lower case.
extern const CharacterSet kVinCycle;
// 0-9 and back; a blank becomes 1 going up, 9 going down.
extern const CharacterSet kIntegerCycle;
// 0-9 and back.
extern const CharacterSet kDecimalDigits;
// 0-9, @, A-Z, _, -, ., a-z, 0 again; a blank (padding) becomes 0 going up
// and z going down.
extern const CharacterSet kMailCycle;
// 0 and 1 alternate.
extern const CharacterSet kBinaryDigits;

// The number cycle's step for the character at position of text: digits,
// at most one point anywhere, a sign only at the first position (0, or 1
// after a leading blank).
char nextNumberChar(const QString& text, int position);
char prevNumberChar(const QString& text, int position);

// Stores c at position, first extending the text with blanks when the
// position lies beyond its end.
void replaceAt(QString& text, int position, char c);
// The character at position as an 8-bit code; a blank beyond the end.
char charAt(const QString& text, int position);

// Changes the character at position to c and shows the markup.
void changeChar(QLabel* label, QString& text, int position, char c);

// Cursor moves. The last character's index (0 for an empty text); one place
// right, from the last back to 0; one place left, from 0 to the last.
int lastPosition(const QString& text);
int forward(const QString& text, int position);
int backward(const QString& text, int position);
// Blanks appended until the text has length characters.
void padEnd(QString& text, int length);
// The codes' move: a second leading blank (left by a digit turned blank)
// goes and the cursor returns to the last character; otherwise one place left.
void codeNextPos(QString& text, int& position);

// Leading blanks, then leading zeros not before a point; at least one
// character stays.
void removeLeadingBlanks(QString& text);
void removeLeadingZeros(QString& text);

// Trailing blanks, then leading blanks; at least one character stays.
void trimBlankEnds(QString& text);
// The number trimming: a leading blank (all of them in integer mode),
// leading zeros not before a point, trailing zeros after a point and a
// point left last; a lone point reads 0. At least one character stays.
void trimNumber(QString& text, bool integerMode);
// The number trimming without the leading zeros: codes keep them.
void trimPointAndZeros(QString& text);

}  // namespace EditableText
