#pragma once

#include <QFont>
#include <QPalette>

#include "core/StyleObject.h"

// The shared palettes and fonts, built on first use (after the application
// object exists) and never changed; widgets take copies.
extern const StyleObject<QPalette> paletteHighlightTransparent;
extern const StyleObject<QPalette> paletteHighlightBlack;
extern const StyleObject<QFont> font60BoldItalic;
extern const StyleObject<QFont> font40BoldItalic;
extern const StyleObject<QFont> font26Bold;
extern const StyleObject<QFont> font28Bold;
extern const StyleObject<QFont> font12;
extern const StyleObject<QFont> font36Bold;
extern const StyleObject<QFont> font20BoldItalic;
extern const StyleObject<QFont> font22Bold;
extern const StyleObject<QFont> font20Bold;
