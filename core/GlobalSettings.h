#pragma once

#include <QFont>
#include <QPalette>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/AtomicPointer.h"
#include "core/ContatoriSettings.h"
#include "core/MyDebug.h"
#include "core/OpzioniSettings.h"
#include "core/SbkSettings.h"
#include "core/StyleObject.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"

// The process-wide objects built before main, in this order, each settings
// object loading its file from the settings folder.
extern MyDebug myDebug;
extern AcquisitionSettings acquisitionSettings;
extern AlarmSettings alarmSettings;
extern ConversionSettings conversionSettings;
extern VisualSettings visualSettingsPista;
extern VisualSettings visualSettingsStrada;
extern ContatoriSettings contatoriSettings;
extern OpzioniSettings opzioniSettings;
extern CanSettings canSettings;
extern SbkSettings sbkSettings;

// The visual settings in use: the track object until the track/road mode is
// read. The data logger reads it from its own thread.
extern AtomicPointer<VisualSettings> currentVisualSettings;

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
