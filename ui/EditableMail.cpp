/*
 * Edits a mail address in a label. startEdit copies the shown text into text_, pads it and puts
 * the cursor at the front; nextChar and prevChar step the character there through the mail cycle,
 * nextPos moves on, and endEdit trims the blanks and shows the result.
 */
#include "ui/EditableMail.h"

#include "ui/EditableText.h"

EditableMail::EditableMail(const QString& text, QWidget* parent) : QLabel(text, parent), text_(text) {}

void EditableMail::setMaxLength(int length) { maxLength_ = length; }

void EditableMail::startEdit() {
  editing_ = 1;
  text_ = text();
  EditableText::padEnd(text_, maxLength_);
  position_ = 0;
  EditableText::showMarkup(this, text_, position_);
}

void EditableMail::endEdit() {
  editing_ = 0;
  // The padding from startEdit must go before the text is shown, since getText hands out text_ as
  // it stands.
  EditableText::trimBlankEnds(text_);
  EditableText::showPlain(this, text_);
}

void EditableMail::nextChar() {
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kMailCycle.next(EditableText::charAt(text_, position_)));
}

void EditableMail::prevChar() {
  if (editing_ == 0) return;
  EditableText::changeChar(this, text_, position_,
                           EditableText::kMailCycle.prev(EditableText::charAt(text_, position_)));
}

void EditableMail::nextPos() {
  if (editing_ == 0) return;
  position_ = EditableText::forward(text_, position_);
  EditableText::showMarkup(this, text_, position_);
}
