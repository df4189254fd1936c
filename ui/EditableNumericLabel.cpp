/*
 * Edits a number in a label from its last character leftwards, as a plain integer or as a number
 * with sign and point. startEdit prepares blanks in front for further digits, nextPos keeps such
 * room while the cursor walks, and endEdit strips what is not needed. integerMode_ selects the
 * padding, the character cycle and the trimming, so it should not change during an edit.
 */
#include "ui/EditableNumericLabel.h"

#include "ui/EditableText.h"

EditableNumericLabel::EditableNumericLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), text_(text) {}

void EditableNumericLabel::setIntegerMode(bool on) { integerMode_ = on; }

void EditableNumericLabel::startEdit() {
  editing_ = 1;
  text_ = text();
  if (integerMode_) {
    EditableText::removeLeadingBlanks(text_);
    // Zeros go before the padding, so that they do not use up the five places: "0042" becomes "42"
    // and then three blanks and "42".
    EditableText::removeLeadingZeros(text_);
    while (text_.size() < maxLength_) text_.prepend(QLatin1Char(' '));
  } else {
    text_.prepend(QLatin1Char(' '));
  }
  position_ = EditableText::lastPosition(text_);
  EditableText::showMarkup(this, text_, position_);
}

void EditableNumericLabel::endEdit() {
  editing_ = 0;
  EditableText::trimNumber(text_, integerMode_);
  EditableText::showPlain(this, text_);
}

void EditableNumericLabel::nextChar() {
  if (editing_ == 0) return;
  // An integer's next character depends on the present one alone; the other mode passes the whole
  // text and the position.
  const char c = integerMode_ ? EditableText::kIntegerCycle.next(EditableText::charAt(text_, position_))
                              : EditableText::nextNumberChar(text_, position_);
  EditableText::changeChar(this, text_, position_, c);
}

void EditableNumericLabel::prevChar() {
  if (editing_ == 0) return;
  const char c = integerMode_ ? EditableText::kIntegerCycle.prev(EditableText::charAt(text_, position_))
                              : EditableText::prevNumberChar(text_, position_);
  EditableText::changeChar(this, text_, position_, c);
}

void EditableNumericLabel::nextPos() {
  if (editing_ == 0) return;
  if (integerMode_) {
    // On the blank in front of the digits the walk starts again from the right.
    position_ = EditableText::charAt(text_, position_) == ' ' ? EditableText::lastPosition(text_)
                                                              : EditableText::backward(text_, position_);
  } else {
    if (text_.startsWith(QLatin1String("  "))) {
      text_.remove(0, 1);
      position_ = 0;
    }
    const QChar first = text_.isEmpty() ? QLatin1Char(' ') : text_.at(0);
    // Nothing may stand before a minus sign, so it gets no blank in front.
    if (first != QLatin1Char(' ') && first != QLatin1Char('-')) {
      // Room in front for a further digit or the sign.
      text_.prepend(QLatin1Char(' '));
      // The new blank has taken index 0, so the cursor is already one place further left: with
      // "312" and the cursor on the 3, it now stands on the blank of " 312".
      if (position_ == 0) {
        EditableText::showMarkup(this, text_, position_);
        return;
      }
    }
    position_ = EditableText::backward(text_, position_);
  }
  EditableText::showMarkup(this, text_, position_);
}
