#pragma once

#include "Drawing/DrawnPicture.h"

#include <QColor>

// A soft rectangular glow that fills the item: its alpha rises over `ramp` from each edge inwards (a
// smooth step) and is squared, which reads as a blurred rounded rectangle without drawing one. The
// picture under SoftShadow.
class Glow : public DrawnPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(qreal ramp READ ramp WRITE setRamp NOTIFY lookChanged FINAL)

public:
    explicit Glow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { change(m_color, color); }
    qreal ramp() const { return m_ramp; }
    void setRamp(qreal ramp);

protected:
    QString look() const override;
    QImage draw(QSize pixels) const override;

private:
    QColor m_color = Qt::black;
    qreal m_ramp = 1;
};
