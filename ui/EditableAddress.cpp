/*
 * Edits binary digits inside a label. startEdit takes over the shown text with the cursor at its
 * last position, the other slots change the character or move the cursor, and endEdit returns to
 * plain display. The edit's state lives in text_, position_ and editing_, while EditableText does
 * the character work.
 */
#include "ui/EditableAddress.h"

#include "ui/EditableText.h"

EditableAddress::EditableAddress(const QString& text, QWidget* parent) : QLabel(text, parent), text_(text) {}

void EditableAddress::startEdit() {
  editing_ = 1;
  text_ = text();
  position_ = EditableText::lastPosition(text_);
  EditableText::showMarkup(this, text_, position_);
}

void EditableAddress::endEdit() {
  editing_ = 0;
  EditableText::trimPointAndZeros(text_);
  EditableText::showPlain(this, text_);
}

void EditableAddress::nextChar() {
  // Outside an edit the key is ignored, so the plain text stays as it is.
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kBinaryDigits.next(EditableText::charAt(text_, position_)));
}

void EditableAddress::prevChar() {
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kBinaryDigits.prev(EditableText::charAt(text_, position_)));
}

void EditableAddress::nextPos() {
  if (editing_ == 0) return;
  EditableText::codeNextPos(text_, position_);
  EditableText::showMarkup(this, text_, position_);
}
