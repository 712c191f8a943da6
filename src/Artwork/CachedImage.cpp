/*
 * Shows cover art from the memory cache or from a fetch, and draws a lettered placeholder while
 * there is none. setSource, componentComplete and a new window lead to startLoad, which does
 * nothing until source, component and window are ready, so these may come in any order. The parity
 * of m_loadId tells whether a load runs, and cancelLoad moves it on so that a late answer is
 * dropped. look names the current picture and draw paints it.
 */
#include "Artwork/CachedImage.h"

#include "Artwork/ArtworkFetch.h"
#include "Artwork/ImageMemoryCache.h"
#include "Drawing/CoverPainter.h"
#include "Platform/WebAddress.h"
#include "Text/Format.h"

CachedImage::CachedImage(QQuickItem *parent) : DrawnPicture(parent)
{
}

CachedImage::~CachedImage()
{
    cancelLoad();
}

void CachedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    cancelLoad();
    m_source = source;
    emit sourceChanged();
    const auto cached = source.isEmpty() ? std::nullopt : ImageMemoryCache::shared().image(source);
    // A miss shows the null image, which clears the old cover and lets startLoad get past its
    // hasImage test.
    show(cached.value_or(QImage()));
    startLoad();
}

void CachedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    redraw();
}

void CachedImage::setPlaceholder(bool placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    updatePlaceholder();
}

void CachedImage::setPlaceholderTitle(const QString &title)
{
    if (title == m_placeholderTitle)
        return;
    m_placeholderTitle = title;
    updatePlaceholder();
}

void CachedImage::setPlaceholderFont(const QFont &font)
{
    if (font == m_placeholderFont)
        return;
    m_placeholderFont = font;
    updatePlaceholder();
}

void CachedImage::updatePlaceholder()
{
    m_placeholderGlyph = Fmt::glyph(m_placeholderTitle);
    m_placeholderColors = m_placeholder ? Fmt::colorsFor(m_placeholderTitle) : QList<QColor>();
    emit placeholderChanged();
    if (m_image.isNull())
        redraw();
}

void CachedImage::componentComplete()
{
    QQuickItem::componentComplete();
    startLoad();
}

void CachedImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        if (value.window)
            startLoad();
        else
            cancelLoad();
    }
    QQuickItem::itemChange(change, value);
}

void CachedImage::show(const QImage &image)
{
    const bool had = hasImage();
    m_image = image;
    redraw();
    // Also sent when one image replaces another, because imageSize is announced by the same
    // signal.
    if (had || hasImage())
        emit hasImageChanged();
}

void CachedImage::startLoad()
{
    if (m_loadId % 2 == 1 || hasImage() || !isComponentComplete() || !window() || !WebAddress::isWeb(m_source))
        return;
    if (const auto cached = ImageMemoryCache::shared().image(m_source)) {
        show(*cached);
        return;
    }
    // The first load raises the id from 0 to 1; its end or cancellation makes it 2 and the next
    // load takes 3, so an answer holding 1 no longer matches and is ignored.
    const quint64 id = ++m_loadId;
    m_loading = m_source;
    ArtworkFetch::request(m_loading, this, [this, id](const std::optional<ImageMemoryCache::Decoded> &decoded) {
        if (id != m_loadId)
            return;
        ++m_loadId;
        if (!decoded)
            return;
        show(decoded->image);
        emit fetchedImageShown();
    });
}

void CachedImage::cancelLoad()
{
    if (m_loadId % 2 == 0)
        return;
    ++m_loadId;
    ArtworkFetch::cancel(m_loading, this);
}

QString CachedImage::look() const
{
    const QString shape = QStringLiteral("cover r%1/").arg(m_radius);
    if (!m_image.isNull())
        return shape + QString::number(m_image.cacheKey());
    // draw reads two colours without checking; the empty look makes updatePaintNode return before
    // it gets there.
    if (m_placeholderColors.size() < 2)
        return {};
    return shape + m_placeholderColors[0].name(QColor::HexArgb) + u'-' + m_placeholderColors[1].name(QColor::HexArgb)
        + u'/' + m_placeholderGlyph + u'/' + m_placeholderFont.key();
}

QImage CachedImage::draw(QSize pixels) const
{
    // Converts item units to pixels: an item 50 wide painted into 100 pixels gives 2, so a radius
    // of 8 becomes 16.
    const qreal ratio = pixels.width() / width();
    if (!m_image.isNull())
        return CoverPainter::rounded(m_image, pixels, m_radius * ratio);
    QImage picture
        = CoverPainter::placeholder(m_placeholderColors[0], m_placeholderColors[1], pixels, m_radius * ratio);
    CoverPainter::letter(picture, m_placeholderGlyph, m_placeholderFont, ratio);
    return picture;
}
