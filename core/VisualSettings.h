#pragma once

#include <atomic>
#include <string>

#include "core/AtomicPointer.h"
#include "core/SettingsFile.h"

// What the race screen shows and how: the large field, the units, the
// rev-counter scale, the four display areas, the background style, the
// automatic page change, the box page and its grid, the predictive lap.
// One object for the track and one for the road.
//
// Threads: the GUI thread writes; getUnitaVel may be called from any thread
// (the data logger and the value conversions read the units), every other
// getter belongs to the GUI thread.
class VisualSettings : public SettingsFile {
 public:
  static constexpr int kBoxPages = 4;
  static constexpr int kBoxCells = 12;
  // The display styles the edition offers, 0 to kStiliSfondo - 1 (the
  // Bluetooth-only edition has no "Tech" and "Tech2").
  static const unsigned kStiliSfondo;

  explicit VisualSettings(const std::string& path);
  VisualSettings(const VisualSettings& other);
  VisualSettings& operator=(const VisualSettings& other);

  // The file read again; the cache follows (as after restoreDefaults).
  void reload() { load(); }

  unsigned getTipoVel() const { return tipoVel_; }
  unsigned getTipoVel2() const { return tipoVel_; }
  unsigned getUnitaVel() const { return unitaVel_.load(std::memory_order_relaxed); }
  unsigned getRpmMin() const { return rpmMin_; }
  unsigned getRpmMax() const { return rpmMax_; }
  unsigned getCambio() const { return cambio_; }
  unsigned getPaginabox() const { return paginabox_; }
  bool isPaginabox() const { return paginabox_ != 0; }
  // Two models have a background style of their own.
  unsigned getColoreSfondo() const;
  // Areas 2, 3 and 4; any other number is area 1.
  unsigned getVisualItemArea(int area) const;
  // Page 0..3, cell 0..11; any other cell reads as the empty item.
  unsigned getSceltaPagina(int page, int cell) const;
  int getPredictiveMode() const;
  int getPredictiveReference() const;

  void setTipoVel(unsigned value);
  void setColoreSfondo(unsigned value);
  void setCambio(unsigned value);
  void setUnitaVel(unsigned value);
  void setRpmMin(unsigned value);
  void setRpmMax(unsigned value);
  void setPredictiveMode(int value);
  void setPredictiveReference(int value);
  // Areas 1..4 and cells of pages 0..3 exist; others are not written.
  void setVisualItemArea(unsigned item, int area);
  void setSceltaPagina(int page, int cell, unsigned item);
  // The cached box page follows at once, without a refresh.
  void setPaginabox(unsigned value);
  void setPaginaboxFlag(unsigned value);

 private:
  void onStoreReplaced() override { refresh(); }
  void refresh();
  void setAndRefresh(const std::string& key, unsigned value);

  unsigned tipoVel_ = 0;
  std::atomic<unsigned> unitaVel_{0};
  unsigned rpmMin_ = 0;
  unsigned rpmMax_ = 0;
  unsigned visualItemArea_[4] = {};
  unsigned coloreSfondo_ = 0;
  unsigned paginabox_ = 0;
  unsigned cambio_ = 0;
  unsigned sceltaPagina_[kBoxPages][kBoxCells] = {};
  unsigned predictiveMode_ = 0;
  unsigned predictiveReference_ = 0;
};

// The process's visual settings of track and road (defined in app/ with the
// other global objects).
extern VisualSettings visualSettingsPista;
extern VisualSettings visualSettingsStrada;
// The visual settings in use: the track object until the track/road mode is
// read. The data logger reads it from its own thread.
extern AtomicPointer<VisualSettings> currentVisualSettings;
