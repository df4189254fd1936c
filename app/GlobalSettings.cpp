#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/CurrentModel.h"
#include "core/LapServiceSettings.h"
#include "core/MailProviderSettings.h"
#include "core/MyDebug.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

// One module defines them all so that they are built in this order:
// the debug log, then the settings objects (acquisition, alarm, conversion,
// visual track, visual road, counters, options, CAN, shift lights). Each is
// declared in its own class's header.
MyDebug myDebug(PATH_DEBUG_LOG);
AcquisitionSettings acquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
AlarmSettings alarmSettings(PATH_SETTINGS_DIR + "alarmSettings.cfg");
ConversionSettings conversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
// The layers below the vehicle settings read the model code through this
// source, installed as soon as the vehicle settings exist.
[[maybe_unused]] static const bool kModelSourceInstalled = [] {
  CurrentModel::install([] { return conversionSettings.getTipoMoto(); });
  return true;
}();
VisualSettings visualSettingsPista(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
VisualSettings visualSettingsStrada(PATH_SETTINGS_DIR + "visualSettingsStrada.cfg");
ContatoriSettings contatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
OpzioniSettings opzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
CanSettings canSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
SbkSettings sbkSettings(PATH_SETTINGS_DIR + "sbkSettings.cfg");
// The mail provider's servers, after the nine of the system.
MailProviderSettings mailProviderSettings(PATH_SETTINGS_DIR + "mailProvider.cfg");
// The online lap service's address.
LapServiceSettings lapServiceSettings(PATH_SETTINGS_DIR + "lapService.cfg");

// Constant-initialised: it exists before any of the objects above.
AtomicPointer<VisualSettings> currentVisualSettings(&visualSettingsPista);
