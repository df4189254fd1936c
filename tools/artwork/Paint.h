#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// Drawing helpers shared by the area files of the artwork generator.

// "Bitstream Vera Sans" at a pixel size, bold unless told otherwise.
QFont vera(int pixels, bool bold = true);

// Text centred in a rectangle.
void centredText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixels,
                 bool bold = true);

// A rounded panel with a border; a transparent border draws none.
void panel(QPainter& p, const QRectF& box, const QColor& fill, const QColor& border, double radius = 8.0,
           double borderWidth = 2.0);

// A lamp of the warning-lamp row: a rounded square in the lamp colour with
// a dark rim, on which the caller draws its symbol.
void lampBase(QPainter& p, const QRectF& box, const QColor& colour);

// A heart filling the rectangle.
QPainterPath heartPath(const QRectF& box);

// A regular hexagon with flat top and bottom.
QPolygonF hexagon(const QPointF& centre, double radius);

// A checked weave of two greys over the whole picture: the carbon look.
void carbonWeave(QPainter& p, const QRectF& area, const QColor& dark, const QColor& light, int cell = 8);

// The two-triangle shape of a push arrow (up or down) in a box.
QPolygonF arrow(const QRectF& box, bool up);
