#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// The pictures of the program's resources, each a name under gui/res/, a
// size and the drawing that makes it. Each area of the program adds its
// own pictures (one source file per area, see Areas.h); the generator
// renders them all and writes the resource list.
class ArtworkSet {
 public:
  // The painter is on a transparent image of the given size, antialiased.
  using Drawing = std::function<void(QPainter&, const QSize&)>;

  struct Picture {
    QString name;
    QSize size;
    Drawing draw;
  };

  // A name given twice is a mistake of the area files: the generator stops.
  void add(const QString& name, int width, int height, Drawing draw);
  const std::vector<Picture>& pictures() const { return pictures_; }

  // Renders every picture into folder/gui/res/ and writes folder/gui_res.qrc;
  // false, with a message on standard error, when a file cannot be written.
  bool write(const QString& folder) const;

 private:
  std::vector<Picture> pictures_;
};
