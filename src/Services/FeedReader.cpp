/*
 * Parses a podcast feed with expat into one show and its episodes. read() settles the encoding and
 * feeds the whole document to the parser, whose callbacks drive a Reader. The Reader keeps a stack
 * of open elements and one text buffer, and files each value when its element ends, under the item
 * if one is open and otherwise under the channel. The result comes into being when the channel
 * closes; a document that fails to parse gives none.
 */
#include "Services/FeedReader.h"

#include "Platform/Clock.h"
#include "Services/FeedDates.h"
#include "Services/FeedText.h"

#include <QStringDecoder>
#include <charconv>
#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

namespace {

enum class Element : quint8 {
    Other,
    Channel,
    Item,
    Title,
    Guid,
    ContentEncoded,
    Description,
    ItunesSummary,
    PubDate,
    ItunesDuration,
    Enclosure,
    ItunesImage,
    ItunesAuthor,
    ItunesOwner,
    ItunesName,
    ItunesCategory,
    Image,
    Url,
};

// Names are compared as written in the feed, prefix included, because the parser is created
// without namespace handling. A feed that binds another prefix to the same namespace is not
// recognised.
Element elementFor(const char *name)
{
    struct Known
    {
        const char *name;
        Element element;
    };
    static const Known known[] = {
        { "title", Element::Title },
        { "guid", Element::Guid },
        { "pubDate", Element::PubDate },
        { "enclosure", Element::Enclosure },
        { "description", Element::Description },
        { "item", Element::Item },
        { "itunes:duration", Element::ItunesDuration },
        { "itunes:summary", Element::ItunesSummary },
        { "content:encoded", Element::ContentEncoded },
        { "itunes:image", Element::ItunesImage },
        { "itunes:author", Element::ItunesAuthor },
        { "itunes:owner", Element::ItunesOwner },
        { "itunes:name", Element::ItunesName },
        { "itunes:category", Element::ItunesCategory },
        { "channel", Element::Channel },
        { "image", Element::Image },
        { "url", Element::Url },
    };
    // Only names starting with one of these letters can be known; most others are rejected at once.
    switch (name[0]) {
    case 't':
    case 'g':
    case 'p':
    case 'e':
    case 'd':
    case 'i':
    case 'c':
    case 'u':
        for (const Known &k : known)
            if (std::strcmp(name, k.name) == 0)
                return k.element;
        break;
    default:
        break;
    }
    return Element::Other;
}

// Elements whose text the reader uses; the text of any other element is not even collected.
bool hasUsedText(Element e)
{
    switch (e) {
    case Element::Title:
    case Element::Guid:
    case Element::ContentEncoded:
    case Element::Description:
    case Element::ItunesSummary:
    case Element::PubDate:
    case Element::ItunesDuration:
    case Element::ItunesAuthor:
    case Element::ItunesName:
    case Element::Url:
        return true;
    default:
        return false;
    }
}

// expat passes attributes as alternating names and values ended by a null pointer, hence the step
// of two.
const char *attribute(const char **attributes, const char *name)
{
    for (const char **a = attributes; *a; a += 2)
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    return nullptr;
}

// A length attribute as a whole signed decimal 64-bit number: optional sign, digits only, in range.
std::optional<qint64> readLength(const char *text)
{
    const char *begin = text;
    const char *end = text + std::strlen(text);
    // std::from_chars accepts a minus sign but no plus, so a plus is skipped by hand.
    if (begin != end && *begin == '+')
        ++begin;
    // Refuses an empty text, a lone plus and a minus after a plus: "+-5" fails here, while "-5"
    // goes on and reads as -5.
    if (begin == end || (begin != text && *begin == '-'))
        return std::nullopt;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Stopping early means trailing characters, so "12 MB" is refused rather than read as 12. A
    // number out of range sets the error.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Collects one document's values during parsing. It keeps a reference to the clock, which must
// outlive it.
class Reader
{
public:
    explicit Reader(const Clock &clock) : m_clock(clock) { m_stack.reserve(16); }

    // expat takes plain function pointers, so these static functions turn the user data back into
    // the Reader.
    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<Reader *>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void *self, const XML_Char *) { static_cast<Reader *>(self)->end(); }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        auto *reader = static_cast<Reader *>(self);
        // expat may deliver one element's text in several calls, so the pieces are appended and
        // decoded only when the element ends. A character split between two calls would otherwise
        // be damaged.
        if (reader->m_collect)
            reader->m_text.append(text, size_t(length));
    }

    // Empty until a channel has closed.
    std::optional<ParsedFeed> &result() { return m_channel; }

private:
    void start(const char *name, const char **attributes)
    {
        const Element element = elementFor(name);
        m_stack.push_back(element);
        // The buffer is shared by all levels, so a child element discards what its parent had
        // gathered: a title of "A", a child element and then "B" ends up as "B".
        m_text.clear();
        m_collect = hasUsedText(element);
        // Copied for every element, whatever its name, because the category case in endInChannel()
        // reads the attribute after the start callback has returned and expat's pointers are no
        // longer valid.
        const char *categoryText = attribute(attributes, "text");
        m_lastStartHasText = categoryText != nullptr;
        if (categoryText)
            m_lastStartText = categoryText;

        switch (element) {
        case Element::Channel:
            m_inChannel = true;
            break;
        case Element::Item:
            m_inItem = true;
            m_item = ParsedEpisode();
            // An item without a readable date counts as published now; hasPubDate is set only when
            // a date was really parsed.
            m_item.pubDate = m_clock.now();
            break;
        case Element::Enclosure:
            if (m_inItem) {
                if (const char *url = attribute(attributes, "url"))
                    m_item.audioUrl = QString::fromUtf8(url);
                // With several enclosures in an item, a later one without a type clears the
                // earlier type, whereas a missing or unreadable length keeps the earlier size.
                if (const char *type = attribute(attributes, "type"))
                    m_item.audioType = QString::fromUtf8(type);
                else
                    m_item.audioType.reset();
                if (const char *length = attribute(attributes, "length"))
                    if (const auto size = readLength(length))
                        m_item.audioSize = size;
            }
            break;
        case Element::ItunesImage:
            // Images of single episodes are passed over. Among the show's own, the last one with
            // an address wins.
            if (m_inChannel && !m_inItem)
                if (const char *href = attribute(attributes, "href"); href && *href)
                    m_showImageHref = QString::fromUtf8(href);
            break;
        default:
            break;
        }
    }

    QString text() const { return QString::fromUtf8(m_text.data(), qsizetype(m_text.size())).trimmed(); }

    void end()
    {
        // expat reports an end only for an element it has started, so the stack is never empty
        // here.
        const Element element = m_stack.back();
        const Element parent = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : Element::Other;
        // An item lies inside the channel, so both flags are set within it and the item must be
        // asked first; otherwise episode titles would be taken for the show's.
        if (m_inItem)
            endInItem(element);
        else if (m_inChannel)
            endInChannel(element, parent);
        m_stack.pop_back();
        m_text.clear();
        // Back in the parent, whose text is collected again from this point if it is one that is
        // used.
        m_collect = !m_stack.empty() && hasUsedText(m_stack.back());
    }

    void endInItem(Element element)
    {
        switch (element) {
        case Element::Title:
            m_item.title = text();
            break;
        case Element::Guid:
            m_item.guid = text();
            break;
        case Element::ContentEncoded:
            // Full content replaces whatever is there, while a description or summary only fills a
            // gap. The content therefore wins wherever it stands in the item; between the other
            // two the first wins.
            m_item.description = FeedText::strip(text());
            break;
        case Element::Description:
        case Element::ItunesSummary:
            if (!m_item.description)
                m_item.description = FeedText::strip(text());
            break;
        case Element::PubDate:
            if (const auto date = FeedDates::parseDate(text())) {
                m_item.pubDate = *date;
                m_item.hasPubDate = true;
            }
            break;
        case Element::ItunesDuration:
            m_item.duration = FeedDates::parseDuration(text());
            break;
        case Element::Item:
            // An item without an audio address is no episode and is dropped. The address also
            // stands in for a missing guid, so each episode kept has one.
            if (!m_item.audioUrl.isEmpty()) {
                if (m_item.guid.isEmpty())
                    m_item.guid = m_item.audioUrl;
                // The item is moved from here, which is fine because the next item's start assigns
                // a fresh one.
                m_episodes.append(std::move(m_item));
            }
            m_inItem = false;
            break;
        default:
            break;
        }
    }

    void endInChannel(Element element, Element parent)
    {
        switch (element) {
        case Element::Title:
            // The channel's image usually has a title of its own, which must not replace the
            // show's.
            if (parent == Element::Channel)
                m_showTitle = text();
            break;
        case Element::ItunesAuthor:
            m_showAuthor = text();
            break;
        case Element::ItunesName:
            // The name counts only directly inside the owner element.
            if (parent == Element::ItunesOwner)
                m_showOwnerName = text();
            break;
        case Element::Url:
            if (parent == Element::Image && m_showImageUrl.isEmpty())
                m_showImageUrl = text();
            break;
        case Element::Description:
            if (parent == Element::Channel && m_showDescription.isEmpty())
                m_showDescription = FeedText::strip(text());
            break;
        case Element::ItunesSummary:
            // Shares its field with the description above: the first of the two with any text is
            // kept.
            if (m_showDescription.isEmpty())
                m_showDescription = FeedText::strip(text());
            break;
        case Element::ItunesCategory:
            // The most recently started element's attribute: a nested subcategory closes first and wins.
            if (m_showCategory.isEmpty() && m_lastStartHasText)
                m_showCategory = QString::fromUtf8(m_lastStartText.data(), qsizetype(m_lastStartText.size()));
            break;
        case Element::Channel:
            // Everything gathered so far becomes the result, so channel elements count only if
            // they end before this.
            m_channel = ParsedFeed { buildShow(), m_episodes };
            m_inChannel = false;
            break;
        default:
            break;
        }
    }

    // Fills the gaps: a show without a title is called "Untitled", the image's href goes before
    // the url of the image element, and empty optional fields become absent.
    ParsedShow buildShow() const
    {
        auto present = [](const QString &s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
        return ParsedShow {
            m_showTitle.isEmpty() ? QStringLiteral("Untitled") : m_showTitle,
            m_showAuthor,
            present(m_showOwnerName),
            m_showImageHref.isEmpty() ? m_showImageUrl : m_showImageHref,
            present(m_showDescription),
            present(m_showCategory),
        };
    }

    const Clock &m_clock;
    std::optional<ParsedFeed> m_channel;
    bool m_inChannel = false;
    bool m_inItem = false;
    QString m_showTitle, m_showAuthor, m_showOwnerName, m_showImageHref, m_showImageUrl, m_showDescription,
        m_showCategory;
    ParsedEpisode m_item;
    QList<ParsedEpisode> m_episodes;
    std::vector<Element> m_stack;
    std::string m_text;
    bool m_collect = false;
    // Text attribute of the last started element that had one; m_lastStartHasText tells whether
    // that was the very last element.
    std::string m_lastStartText;
    bool m_lastStartHasText = false;
};

// The encoding named by the XML declaration, or empty when there is none.
QByteArray declaredEncoding(const QByteArray &document)
{
    // Compares raw bytes, so a UTF-16 document does not match and yields an empty name, which
    // leaves its detection to expat.
    if (!document.startsWith("<?xml"))
        return {};
    const qsizetype end = document.indexOf("?>");
    // A declaration that is never closed counts as empty, so no encoding is found in it.
    const QByteArray declaration = document.left(end < 0 ? 0 : end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return {};
    qsizetype at = key + 8;
    // Allows spaces around the equals sign: encoding = 'GBK' gives "gbk".
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The value ends at the same kind of quote that opened it. Lower case lets read() compare the
    // names directly.
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    return close < 0 ? QByteArray() : declaration.mid(at + 1, close - at - 1).toLower();
}

} // namespace

std::optional<ParsedFeed> FeedReader::read(const QByteArray &document, const Clock &clock)
{
    // expat reads UTF-8, UTF-16, ISO-8859-1 and ASCII itself; a feed in another declared encoding (often
    // windows-1252, sometimes GBK) is converted to UTF-8 first and read as such.
    QByteArray converted;
    const char *forcedEncoding = nullptr;
    const QByteArray encoding = declaredEncoding(document);
    if (!encoding.isEmpty() && encoding != "utf-8" && encoding != "utf-16" && encoding != "iso-8859-1"
        && encoding != "us-ascii") {
        QStringDecoder decoder(encoding.constData());
        // A name that Qt does not know leaves the bytes unconverted, and expat then decides
        // whether it can read them.
        if (decoder.isValid()) {
            const QString text = decoder.decode(document);
            // A feed whose bytes do not fit its declared encoding is refused whole rather than
            // read with damaged characters.
            if (decoder.hasError())
                return std::nullopt;
            converted = text.toUtf8();
            // The converted text still carries its old declaration. Naming the encoding to the
            // parser overrides it; without this, expat would go by the declaration and misread or
            // refuse the UTF-8.
            forcedEncoding = "UTF-8";
        }
    }
    const QByteArray &bytes = forcedEncoding ? converted : document;

    XML_Parser parser = XML_ParserCreate(forcedEncoding);
    if (!parser)
        return std::nullopt;
    Reader reader(clock);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, &Reader::onStart, &Reader::onEnd);
    XML_SetCharacterDataHandler(parser, &Reader::onText);
    // The final 1 marks this as the last piece of input, so a document cut short is an error and
    // not a wait for more.
    const bool ok = XML_Parse(parser, bytes.constData(), int(bytes.size()), 1) == XML_STATUS_OK;
    // Freed before the outcome is looked at, so both ways out release it. The Reader holds copies
    // of all it needs.
    XML_ParserFree(parser);
    if (!ok)
        return std::nullopt;
    // Still empty for well-formed XML that has no channel, such as a web page.
    return std::move(reader.result());
}
