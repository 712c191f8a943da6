#pragma once

#include "Drawing/DrawnPicture.h"

#include <QColor>
#include <QFont>

// A rectangle with rounded corners and an optional border inside its edge, as a Rectangle draws it, and
// an optional glyph centred on it, as a centred Text draws it, but drawn once into a picture: the round
// buttons and badges repeat in every row of a list.
class RoundedBox : public DrawnPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged FINAL)
    // Past half the shorter side, the shorter side's ends are half circles.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY lookChanged FINAL)
    // Its pixel size in the item's pixels.
    Q_PROPERTY(QFont glyphFont READ glyphFont WRITE setGlyphFont NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor glyphColor READ glyphColor WRITE setGlyphColor NOTIFY lookChanged FINAL)

public:
    explicit RoundedBox(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { change(m_color, color); }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius) { change(m_radius, radius); }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width) { change(m_borderWidth, width); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color) { change(m_borderColor, color); }
    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph) { change(m_glyph, glyph); }
    QFont glyphFont() const { return m_glyphFont; }
    void setGlyphFont(const QFont &font) { change(m_glyphFont, font); }
    QColor glyphColor() const { return m_glyphColor; }
    void setGlyphColor(const QColor &color) { change(m_glyphColor, color); }

protected:
    QString look() const override;
    QImage draw(QSize pixels) const override;

private:
    QColor m_color = Qt::white;
    qreal m_radius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    QString m_glyph;
    QFont m_glyphFont;
    QColor m_glyphColor = Qt::black;
};
