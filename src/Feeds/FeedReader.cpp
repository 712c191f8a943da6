#include "Feeds/FeedReader.h"

#include "Feeds/FeedDates.h"
#include "Feeds/FeedText.h"
#include "Platform/Clock.h"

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

Element elementFor(const char *name)
{
    auto is = [&name](const char *known) { return std::strcmp(name, known) == 0; };
    switch (name[0]) {
    case 't':
        return is("title") ? Element::Title : Element::Other;
    case 'g':
        return is("guid") ? Element::Guid : Element::Other;
    case 'p':
        return is("pubDate") ? Element::PubDate : Element::Other;
    case 'e':
        return is("enclosure") ? Element::Enclosure : Element::Other;
    case 'd':
        return is("description") ? Element::Description : Element::Other;
    case 'c':
        return is("channel") ? Element::Channel : is("content:encoded") ? Element::ContentEncoded : Element::Other;
    case 'u':
        return is("url") ? Element::Url : Element::Other;
    case 'i':
        if (is("item"))
            return Element::Item;
        if (is("image"))
            return Element::Image;
        if (std::strncmp(name, "itunes:", 7) != 0)
            return Element::Other;
        name += 7;
        return is("duration") ? Element::ItunesDuration
            : is("summary")   ? Element::ItunesSummary
            : is("image")     ? Element::ItunesImage
            : is("author")    ? Element::ItunesAuthor
            : is("owner")     ? Element::ItunesOwner
            : is("name")      ? Element::ItunesName
            : is("category")  ? Element::ItunesCategory
                              : Element::Other;
    default:
        return Element::Other;
    }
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

const char *attribute(const char **attributes, const char *name)
{
    for (const char **a = attributes; *a; a += 2)
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    return nullptr;
}

// A length attribute as a whole decimal 64-bit number: optional sign, digits only, in range, not negative.
std::optional<qint64> readLength(const char *text)
{
    const char *begin = text;
    const char *end = text + std::strlen(text);
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || (begin != text && *begin == '-'))
        return std::nullopt;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // A negative size is no size at all.
    if (error != std::errc() || stop != end || value < 0)
        return std::nullopt;
    return value;
}

class Reader
{
public:
    explicit Reader(const Clock &clock) : m_clock(clock) { m_stack.reserve(16); }

    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<Reader *>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void *self, const XML_Char *) { static_cast<Reader *>(self)->end(); }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        auto *reader = static_cast<Reader *>(self);
        if (reader->m_collectFrom >= 0)
            reader->m_text.append(text, size_t(length));
    }

    std::optional<ParsedFeed> &result() { return m_channel; }

private:
    void start(const char *name, const char **attributes)
    {
        // Elements inside one whose text is used are markup written unescaped (<i>, <b>, <a>): their text
        // belongs to the outer element, in order, and they mean nothing of their own.
        if (m_collectFrom >= 0) {
            m_stack.push_back(Element::Other);
            return;
        }
        const Element element = elementFor(name);
        m_stack.push_back(element);
        if (hasUsedText(element)) {
            m_text.clear();
            m_collectFrom = qsizetype(m_stack.size()) - 1;
        }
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
            m_hasItemDescription = false;
            m_item.pubDate = m_clock.now();
            break;
        case Element::Enclosure:
            if (m_inItem) {
                if (const char *url = attribute(attributes, "url"))
                    m_item.audioUrl = QString::fromUtf8(url);
                if (const char *type = attribute(attributes, "type")) {
                    // Nearly every item names the same type; sharing one string saves a copy per item.
                    if (m_lastType != type) {
                        m_lastType = type;
                        m_lastTypeText = QString::fromUtf8(type);
                    }
                    m_item.audioType = m_lastTypeText;
                } else
                    m_item.audioType.reset();
                if (const char *length = attribute(attributes, "length"))
                    if (const auto size = readLength(length))
                        m_item.audioSize = size;
            }
            break;
        case Element::ItunesImage:
            if (m_inChannel && !m_inItem)
                if (const char *href = attribute(attributes, "href"); href && *href)
                    m_showImageHref = QString::fromUtf8(href);
            break;
        default:
            break;
        }
    }

    // The element's text trimmed of white space; ASCII blanks go before the conversion, which is the
    // common case, and the rare non-ASCII space at an end is left to QString.
    QString text() const
    {
        size_t from = 0;
        size_t to = m_text.size();
        auto asciiSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (from < to && asciiSpace(m_text[from]))
            ++from;
        while (to > from && asciiSpace(m_text[to - 1]))
            --to;
        QString text = QString::fromUtf8(m_text.data() + from, qsizetype(to - from));
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            return std::move(text).trimmed();
        return text;
    }

    void end()
    {
        const qsizetype depth = qsizetype(m_stack.size()) - 1;
        if (m_collectFrom >= 0 && depth > m_collectFrom) {
            m_stack.pop_back();
            return;
        }
        const Element element = m_stack.back();
        const Element parent = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : Element::Other;
        if (m_inItem)
            endInItem(element);
        else if (m_inChannel)
            endInChannel(element, parent);
        m_stack.pop_back();
        m_text.clear();
        m_collectFrom = -1;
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
            m_itemDescription.swap(m_text);
            m_hasItemDescription = true;
            break;
        case Element::Description:
        case Element::ItunesSummary:
            if (!m_hasItemDescription) {
                m_itemDescription.swap(m_text);
                m_hasItemDescription = true;
            }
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
            // Stripped once here, not for each description element: an item often carries two.
            if (m_hasItemDescription) {
                m_text.swap(m_itemDescription);
                m_item.description = FeedText::strip(text());
                m_hasItemDescription = false;
            }
            if (!m_item.audioUrl.isEmpty()) {
                if (m_item.guid.isEmpty())
                    m_item.guid = m_item.audioUrl;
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
            if (parent == Element::Channel)
                m_showTitle = text();
            break;
        case Element::ItunesAuthor:
            m_showAuthor = text();
            break;
        case Element::ItunesName:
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
            if (m_showDescription.isEmpty())
                m_showDescription = FeedText::strip(text());
            break;
        case Element::ItunesCategory:
            // The most recently started element's attribute: a nested subcategory closes first and wins.
            if (m_showCategory.isEmpty() && m_lastStartHasText)
                m_showCategory = QString::fromUtf8(m_lastStartText.data(), qsizetype(m_lastStartText.size()));
            break;
        case Element::Channel:
            m_channel = ParsedFeed { buildShow(), m_episodes };
            m_inChannel = false;
            break;
        default:
            break;
        }
    }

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
    std::string m_itemDescription; // the winning description as read, converted and stripped at the item's end
    bool m_hasItemDescription = false;
    QList<ParsedEpisode> m_episodes;
    std::vector<Element> m_stack;
    std::string m_text;
    qsizetype m_collectFrom = -1; // stack index of the element whose text is being collected, or -1
    std::string m_lastType;
    QString m_lastTypeText;
    std::string m_lastStartText;
    bool m_lastStartHasText = false;
};

// The encoding named by the XML declaration, or empty when there is none.
QByteArray declaredEncoding(QByteArrayView document)
{
    if (!document.startsWith("<?xml"))
        return {};
    const qsizetype end = document.indexOf("?>");
    const QByteArrayView declaration = document.first(end < 0 ? 0 : end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return {};
    qsizetype at = key + 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    return close < 0 ? QByteArray() : declaration.sliced(at + 1, close - at - 1).toByteArray().toLower();
}

// The document without the white space and UTF-8 byte-order marks before it, and the number of lines
// that went with them. expat refuses an XML declaration that is not the very first thing, and feeds made
// by templates often begin with a blank line.
std::pair<QByteArrayView, int> withoutLeadingBlanks(QByteArrayView document)
{
    int lines = 0;
    while (!document.isEmpty()) {
        if (document.startsWith("\xEF\xBB\xBF")) {
            document = document.sliced(3);
            continue;
        }
        const char c = document.front();
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
        lines += c == '\n';
        document = document.sliced(1);
    }
    return { document, lines };
}

// UTF-16 told by its byte-order mark or, without one, by the zero byte of its first character.
std::optional<QStringConverter::Encoding> utf16Order(QByteArrayView document)
{
    if (document.size() < 2)
        return std::nullopt;
    if (document.startsWith("\xFE\xFF") || document[0] == '\0')
        return QStringConverter::Utf16BE;
    if (document.startsWith("\xFF\xFE") || document[1] == '\0')
        return QStringConverter::Utf16LE;
    return std::nullopt;
}

// Whether the document begins as a web page does.
bool isWebPage(QByteArrayView document)
{
    auto startsWithNoCase = [&](QByteArrayView prefix) {
        return document.size() >= prefix.size() && qstrnicmp(document.data(), prefix.data(), prefix.size()) == 0;
    };
    return startsWithNoCase("<!doctype html") || startsWithNoCase("<html");
}

} // namespace

FeedResult FeedReader::read(const QByteArray &document, const Clock &clock)
{
    auto failure = [](RSSError error) { return FeedResult { std::nullopt, error }; };
    QByteArray converted;
    const char *forcedEncoding = nullptr;
    QByteArrayView bytes;
    int skippedLines = 0;
    if (const auto utf16 = utf16Order(document)) {
        // Read as UTF-8 from here on, which also lets the blanks before it be skipped.
        const QString text = QStringDecoder(*utf16).decode(document);
        qsizetype from = 0;
        while (from < text.size() && (text[from].isSpace() || text[from] == QChar::ByteOrderMark))
            skippedLines += text[from++] == u'\n';
        converted = QStringView(text).sliced(from).toUtf8();
        forcedEncoding = "UTF-8";
        bytes = converted;
    } else {
        std::tie(bytes, skippedLines) = withoutLeadingBlanks(document);
    }
    if (bytes.isEmpty())
        return failure(RSSError::empty());
    if (isWebPage(bytes))
        return failure(RSSError::webPage());

    // expat reads UTF-8, UTF-16, ISO-8859-1 and ASCII itself; a feed in another declared encoding (often
    // windows-1252, sometimes GBK) is converted to UTF-8 first and read as such. expat refuses a whole
    // document for one byte that is not UTF-8, so such a document is converted too: every bad byte
    // becomes a replacement character, as it does in the other encodings.
    const QByteArray encoding = forcedEncoding ? QByteArray() : declaredEncoding(bytes);
    const bool utf8 = encoding.isEmpty() || encoding == "utf-8";
    std::optional<QStringDecoder> decoder;
    if (!forcedEncoding && utf8 && !bytes.isValidUtf8())
        decoder.emplace(QStringDecoder::Utf8);
    else if (!forcedEncoding && !utf8 && encoding != "utf-16" && encoding != "iso-8859-1" && encoding != "us-ascii")
        decoder.emplace(encoding.constData());
    if (decoder && decoder->isValid()) {
        QString text = decoder->decode(bytes);
        // Not every converter marks a bad byte with U+FFFD: GBK turns the byte 0xFF (and nothing else)
        // into the private-use U+F8F5, and GB2312, Shift_JIS and EUC-KR write U+001A, which XML forbids,
        // so expat would refuse the whole feed for it.
        if (qstrcmp(decoder->name(), "GBK") == 0)
            text.replace(QChar(0xF8F5), QChar::ReplacementCharacter);
        if (!utf8)
            text.replace(QChar(0x1A), QChar::ReplacementCharacter);
        converted = text.toUtf8();
        forcedEncoding = "UTF-8";
        bytes = converted;
    }

    XML_Parser parser = XML_ParserCreate(forcedEncoding);
    if (!parser)
        return failure(RSSError::notXml(0));
    Reader reader(clock);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, &Reader::onStart, &Reader::onEnd);
    XML_SetCharacterDataHandler(parser, &Reader::onText);
    // Handed over in pieces: given the whole document at once, expat first copies all of it into a buffer
    // of its own, which doubles the memory a large feed needs.
    constexpr qsizetype kPiece = 256 * 1024;
    bool ok = true;
    for (qsizetype at = 0; ok;) {
        const qsizetype length = qMin(kPiece, bytes.size() - at);
        const bool last = at + length == bytes.size();
        ok = XML_Parse(parser, bytes.data() + at, int(length), last) == XML_STATUS_OK;
        at += length;
        if (last)
            break;
    }
    const XML_Error error = XML_GetErrorCode(parser);
    const int line = int(XML_GetCurrentLineNumber(parser)) + skippedLines;
    XML_ParserFree(parser);
    if (!ok)
        return failure(
            error == XML_ERROR_AMPLIFICATION_LIMIT_BREACH ? RSSError::entityExpansion() : RSSError::notXml(line));
    if (!reader.result())
        return failure(RSSError::noChannel());
    return FeedResult { std::move(reader.result()), std::nullopt };
}
