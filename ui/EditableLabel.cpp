/*
 * Edits a free text in a label, one character at a time, optionally hiding it between edits.
 * startEdit pads the text and shows the cursor, nextChar, prevChar and nextPos work on text_, and
 * endEdit trims it and shows it through setValue, which also applies the mask.
 */
#include "ui/EditableLabel.h"

#include "ui/EditableText.h"

namespace {
constexpr int kVinLength = 17;
}

EditableLabel::EditableLabel(const QString& text, QWidget* parent) : QLabel(text, parent), text_(text) {}

void EditableLabel::setMaxLength(int length) { maxLength_ = length; }

void EditableLabel::setVinMode() {
  maxLength_ = kVinLength;
  vinMode_ = true;
  setText(QString(kVinLength, QLatin1Char('0')));
}

void EditableLabel::setMasked(bool masked) {
  masked_ = masked;
  // Shows the held value again, so the change of mask is visible at once.
  setValue(text_);
}

void EditableLabel::setValue(const QString& text) {
  text_ = text;
  if (masked_) {
    EditableText::showPlain(this, QString(text_.size(), QLatin1Char('*')));
  } else {
    EditableText::showPlain(this, text_);
  }
}

void EditableLabel::startEdit() {
  editing_ = 1;
  // A masked label shows only asterisks; reading them back would replace the secret with them.
  if (!masked_) text_ = text();
  // The padding gives the cursor places to add characters after the present text.
  EditableText::padEnd(text_, maxLength_);
  position_ = 0;
  EditableText::showMarkup(this, text_, position_);
}

void EditableLabel::endEdit() {
  editing_ = 0;
  EditableText::trimBlankEnds(text_);
  setValue(text_);
}

void EditableLabel::nextChar() {
  if (editing_ == 0) return;
  const EditableText::CharacterSet& set = vinMode_ ? EditableText::kVinCycle : EditableText::kTextCycle;
  EditableText::changeChar(this, text_, position_, set.next(EditableText::charAt(text_, position_)));
}

void EditableLabel::prevChar() {
  if (editing_ == 0) return;
  const EditableText::CharacterSet& set = vinMode_ ? EditableText::kVinCycle : EditableText::kTextCycle;
  EditableText::changeChar(this, text_, position_, set.prev(EditableText::charAt(text_, position_)));
}

void EditableLabel::nextPos() {
  if (editing_ == 0) return;
  position_ = EditableText::forward(text_, position_);
  EditableText::showMarkup(this, text_, position_);
}
