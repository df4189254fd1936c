/*
 * Restores the settings objects in memory, saves them and gathers the results in one flag, so that
 * a failed write does not stop the steps after it. Order matters in places: the shutdown count is
 * read before the alarms are reset, the mode is changed before it is saved, and the library is
 * replaced before it is written out. A sync to disk closes the sequence.
 */
#include "controller/FactoryReset.h"

#include <unistd.h>
#include <QDebug>
#include <QFile>
#include <stdexcept>

#include "acquisition/DataFileManager.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/Contatori.h"
#include "core/ContatoriSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "gps/TrackManager.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/ShellCommand.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace FactoryReset {

bool ripristina(Contatori& contatori, DataFileManager& dati, FileVideoManager& video,
                TrackManager& libreria) {
  // Combined with &=, which unlike && still runs the save on its right after an earlier one has
  // failed.
  bool scritto = true;
  acquisitionSettings.restoreDefaults();
  scritto &= acquisitionSettings.save();
  // The count of unclean shutdowns is the device's history, not a setting.
  const unsigned spegnimenti = alarmSettings.getSpegnimenti();
  alarmSettings.restoreDefaults();
  // Put back before the save, so that the file, and the object read from it again below, carry the
  // kept count.
  alarmSettings.setSpegnimenti(spegnimenti);
  scritto &= alarmSettings.save();
  // Their restore leaves the cached values as they were: read back from the
  // file, so that pages and board pushes see the defaults at once.
  alarmSettings = AlarmSettings(alarmSettings.path());
  conversionSettings.setLambdaInternaCanale5();
  scritto &= conversionSettings.salva();
  opzioniSettings.restoreDefaults();
  scritto &= opzioniSettings.save();
  opzioniSettings = OpzioniSettings(opzioniSettings.path());
  contatoriSettings.restoreDefaults();
  scritto &= contatoriSettings.save();
  qDebug("DEBUG: factory reset");
  canSettings.scriviDefault();
  scritto &= canSettings.salva();
  visualSettingsStrada.restoreDefaults();
  scritto &= visualSettingsStrada.save();
  visualSettingsPista.restoreDefaults();
  scritto &= visualSettingsPista.save();
  sbkSettings.restoreDefaults();
  scritto &= sbkSettings.save();
  sbkSettings = SbkSettings(sbkSettings.path());
  modalitaGlobale = 0;
  // The screens follow the mode now, not at the next start.
  currentVisualSettings = &visualSettingsPista;
  scritto &= salvaModalitaGlobale();
  contatori.azzeraTutti();
  scritto &= contatori.salva();
  // Removed before the new library is written, so that a failed write further down does not leave
  // the previous circuits on disk.
  QFile::remove(PATH_CIRCUITI.qstr());
  try {
    dati.cancellaTutto();
    if (!video.cancellaTutti()) qDebug("Factory reset: video non cancellati tutti");
    ShellCommand::run("rm -f /home/root/bluetoothPaired.tar");
  } catch (const std::runtime_error&) {
  }
  try {
    libreria = TrackManager(PATH_CIRCUITI_ORIGINALI.str());
    qDebug("Circuiti resettati correttamente");
  } catch (const std::runtime_error&) {
    qDebug("Impossibile leggere file originale dei circuiti");
    // The empty library is saved below like a full one, and reading the factory file in vain does
    // not by itself make the result false.
    libreria = TrackManager();
  }
  try {
    libreria.saveToFile(PATH_CIRCUITI.str());
  } catch (const std::runtime_error&) {
    scritto = false;
  }
  ::sync();
  return scritto;
}

}  // namespace FactoryReset
