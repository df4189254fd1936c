/*
 * Edits a digit code inside its own label: text_ holds the raw code and position_ the cursor, and
 * the slots change both through EditableText, which redraws the label from them. The character and
 * cursor slots do nothing until startEdit sets editing_.
 */
#include "ui/EditablePinLabel.h"

#include "ui/EditableText.h"

EditablePinLabel::EditablePinLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), text_(text) {}

void EditablePinLabel::startEdit() {
  editing_ = 1;
  text_ = text();
  // For 0070 the cursor starts at index 3, the last digit.
  position_ = EditableText::lastPosition(text_);
  EditableText::showMarkup(this, text_, position_);
}

void EditablePinLabel::endEdit() {
  editing_ = 0;
  // Zeros are cut only behind a point, so 0070 stays 0070.
  EditableText::trimPointAndZeros(text_);
  EditableText::showPlain(this, text_);
}

void EditablePinLabel::nextChar() {
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kDecimalDigits.next(EditableText::charAt(text_, position_)));
}

void EditablePinLabel::prevChar() {
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kDecimalDigits.prev(EditableText::charAt(text_, position_)));
}

void EditablePinLabel::nextPos() {
  if (editing_ == 0) return;
  EditableText::codeNextPos(text_, position_);
  EditableText::showMarkup(this, text_, position_);
}
