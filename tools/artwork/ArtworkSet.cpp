/*
 * Collects named drawings and renders them to image files, together with the Qt resource list that
 * names them. The add calls only queue a picture; write then draws them in the order added,
 * stopping at the first failure with a message and false.
 */
#include "ArtworkSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

void ArtworkSet::add(const QString& name, int width, int height, Drawing draw) {
  for (const Picture& p : pictures_) {
    // The name is also the file name, so a second picture would overwrite the first.
    if (p.name == name) {
      std::fprintf(stderr, "artwork: %s is drawn twice\n", qPrintable(name));
      std::exit(2);
    }
  }
  pictures_.push_back({name, QSize(width, height), std::move(draw)});
}

bool ArtworkSet::write(const QString& folder) const {
  const QString res = folder + "/gui/res";
  if (!QDir().mkpath(res)) {
    std::fprintf(stderr, "artwork: cannot create %s\n", qPrintable(res));
    return false;
  }
  QString qrc;
  QTextStream list(&qrc);
  list << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (const Picture& p : pictures_) {
    QImage image(p.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      p.draw(painter, p.size);
    }
    const QString file = res + "/" + p.name;
    // JPEG has no transparency: such pictures are drawn opaque.
    if (!image.save(file)) {
      std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(file));
      return false;
    }
    list << "  <file>gui/res/" << p.name << "</file>\n";
  }
  list << "</qresource>\n</RCC>\n";
  // Written last, once every picture it lists has been saved.
  QFile out(folder + "/gui_res.qrc");
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(qrc.toUtf8()) != qrc.toUtf8().size()) {
    std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(out.fileName()));
    return false;
  }
  return true;
}
