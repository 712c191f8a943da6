#pragma once

#include "Drawing/DrawnPicture.h"

#include <QColor>
#include <QFont>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QUrl>

// Cover art from an http(s) address, drawn cropped to fill the item, its corners rounded by `radius`. An image already
// in ImageMemoryCache shows in the first frame; otherwise, while the item is in a window, it is fetched (ArtworkFetch:
// one fetch per address for every item that shows it, under a cap), decoded off the main thread, cached and shown. QML
// draws its own placeholder under the item while hasImage is false, and may animate on `fetchedImageShown`, which fires
// only for an image that arrived by a load. A load whose address changed or whose item left the window is cancelled:
// its image is neither shown nor cached. Without an image, an item with `placeholder` set draws the placeholder
// gradient in the colours of `placeholderTitle` (Fmt.colorsFor) with the title's letter (`placeholderGlyph`, Fmt.glyph)
// on it in `placeholderFont` (none while the font has no pixel size). Only an http(s) address is fetched.
class CachedImage : public DrawnPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged FINAL)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY hasImageChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)
    Q_PROPERTY(bool placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged FINAL)
    Q_PROPERTY(QString placeholderTitle READ placeholderTitle WRITE setPlaceholderTitle NOTIFY placeholderChanged FINAL)
    Q_PROPERTY(QString placeholderGlyph READ placeholderGlyph NOTIFY placeholderChanged FINAL)
    Q_PROPERTY(QFont placeholderFont READ placeholderFont WRITE setPlaceholderFont NOTIFY placeholderChanged FINAL)

public:
    explicit CachedImage(QQuickItem *parent = nullptr);
    ~CachedImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool hasImage() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool placeholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder);
    QString placeholderTitle() const { return m_placeholderTitle; }
    void setPlaceholderTitle(const QString &title);
    QString placeholderGlyph() const { return m_placeholderGlyph; }
    QFont placeholderFont() const { return m_placeholderFont; }
    void setPlaceholderFont(const QFont &font);

signals:
    void sourceChanged();
    void hasImageChanged();
    void fetchedImageShown();
    void radiusChanged();
    void placeholderChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QString look() const override;
    QImage draw(QSize pixels) const override;

private:
    void show(const QImage &image);
    void startLoad();
    void cancelLoad();
    void updatePlaceholder();

    QUrl m_source;
    QImage m_image;
    qreal m_radius = 0;
    bool m_placeholder = false;
    QString m_placeholderTitle;
    QString m_placeholderGlyph;
    QFont m_placeholderFont;
    QList<QColor> m_placeholderColors; // two while `placeholder` is set
    quint64 m_loadId = 0; // odd while a load runs; a finished load only counts when it is still the current one
    QUrl m_loading; // the address of the running load
};
