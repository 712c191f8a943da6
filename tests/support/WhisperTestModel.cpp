/*
 * Builds whisper.cpp model files with made-up weights whose decoder still speaks a fixed script.
 * writeModel() puts out header, mel filters, vocabulary and tensors in one pass, to disk for
 * write() and to memory for bytes(). script() lists the token wanted at each decoder position, and
 * tokenRow() rebuilds that token's embedding for the positional table just as the token table
 * stores it. The randomness comes from the seed alone, so equal arguments give equal files.
 */
#include "WhisperTestModel.h"

#include <QBuffer>
#include <QFile>
#include <QFloat16>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <vector>

namespace WhisperTestModel {

namespace {

using WhisperModelFile::Dimensions;
using WhisperModelFile::Tensor;
using WhisperModelFile::Type;

const char *const kWords[] = { "the", "ocean", "tide", "moon", "water", "and", "why", "today", "we", "talk", "about",
    "changing", "of", "a", "river", "stone", "light", "morning", "city", "garden", "story", "music", "quiet", "road",
    "house", "bread", "window", "friend", "winter", "summer", "letter", "market", "train", "forest", "salt", "paper",
    "lamp", "table", "bridge", "harbor", "cloud", "field", "voice", "night", "coffee", "island", "mountain", "book",
    "sound", "color", "little", "old", "new", "long", "small", "green", "blue", "warm", "slow", "early", "pulls", "in",
    "tells", "us" };

// What the decoder says in every 30-second window: three lines, at 0-8 s, 8-16 s and 16-30 s, each
// word a token of the vocabulary (a word's token is its place in kWords).
const char *const kLines[] = { "today we talk about the changing tide of the ocean", "and why the moon pulls the water",
    "a story of the harbor in the early morning light" };
constexpr int kLineEnds[] = { 8, 16, 30 }; // seconds

// Xorshift over 64 bits, where a state of zero would stay zero. A 32-bit seed cannot clear the
// upper half of the constructor's constant, so the state starts nonzero.
class Random
{
public:
    explicit Random(quint32 seed) : m_state(0x9E3779B97F4A7C15ull ^ seed) { }
    quint64 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // Uniform in [-1, 1).
    float unit() { return float(double(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0); }

private:
    quint64 m_state;
};

// i32() and f32() write little-endian on any host. A failure sticks: after one short write, raw()
// writes nothing more.
class Writer
{
public:
    explicit Writer(QIODevice &out) : m_out(out) { }
    void i32(qint32 value)
    {
        const qint32 le = qToLittleEndian(value);
        raw(reinterpret_cast<const char *>(&le), 4);
    }
    void f32(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        i32(qint32(bits));
    }
    void raw(const char *data, qint64 size) { m_ok = m_ok && m_out.write(data, size) == size; }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_out;
    bool m_ok = true;
};

// The tokens whisper.cpp names itself, as it numbers them for a vocabulary of this size.
struct SpecialTokens
{
    qint32 endOfText, startOfText, english, firstTimestamp;
    explicit SpecialTokens(qint32 vocab)
    {
        endOfText = WhisperModelFile::kTextTokens; // 50257
        startOfText = endOfText + 1;
        english = startOfText + 1;
        // A vocabulary of 51865 gives 99 languages and a first timestamp of 50364; 51866 gives 100
        // and 50365.
        const qint32 languages = vocab - 51765 - 1;
        firstTimestamp = 50363 + (languages - 98); // whisper.cpp's token_beg
    }
    // Timestamps step by 20 ms, 50 to the second. With 51865 tokens, 8 s is 50364 + 400 = 50764
    // and 30 s is 51864, the last token, so seconds must stay within 0 to 30.
    qint32 timestamp(int seconds) const { return firstTimestamp + seconds * 50; }
};

// Each word of kLines has to be in kWords: a miss runs into Q_UNREACHABLE(), which is undefined
// behaviour in a release build.
qint32 wordToken(const QByteArray &word)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        if (word == kWords[i])
            return qint32(i);
    Q_UNREACHABLE();
    return 0;
}

// The token the decoder gives at each position: the prompt takes positions 0-2 (start of text, language,
// task), so the first token given comes from position 2. Position 0 answers the language question.
QList<qint32> script(qint32 vocab)
{
    const SpecialTokens special(vocab);
    // -1 marks a position whose output does not matter, since the prompt supplies the next token;
    // writeModel() gives it a zero positional embedding.
    QList<qint32> tokens { special.english, -1, special.timestamp(0) };
    for (size_t line = 0; line < std::size(kLines); ++line) {
        for (const QByteArray &word : QByteArray(kLines[line]).split(' '))
            tokens.append(wordToken(word));
        // A line closes with its end time and the next opens with the same one, so 8 s and 16 s
        // come twice and 30 s once. The script is 36 tokens long, which the text context has to
        // hold.
        tokens.append(special.timestamp(kLineEnds[line]));
        if (line + 1 < std::size(kLines))
            tokens.append(special.timestamp(kLineEnds[line])); // the next line's start
    }
    tokens.append(special.endOfText);
    return tokens;
}

// A row of weights stored in `type`: the bytes, and the values the engine reads back from them.
struct StoredRow
{
    QByteArray bytes;
    std::vector<float> values;
};

void appendHalf(QByteArray &bytes, float value)
{
    const qfloat16 half(value);
    bytes.append(reinterpret_cast<const char *>(&half), 2);
}

// ggml's reference quantisation of blocks of 32 values.
StoredRow store(const std::vector<float> &values, Type type)
{
    StoredRow row;
    row.values.resize(values.size());
    if (type == Type::F32 || type == Type::F16) {
        for (size_t i = 0; i < values.size(); ++i) {
            if (type == Type::F32) {
                row.values[i] = values[i];
                row.bytes.append(reinterpret_cast<const char *>(&values[i]), 4);
            } else {
                row.values[i] = float(qfloat16(values[i]));
                appendHalf(row.bytes, values[i]);
            }
        }
        return row;
    }
    // Blocks are read 32 values at a time with no check for a shorter last one, so the row's width
    // must be a multiple of 32, as 64, 768, 1024 and 1280 are.
    for (size_t at = 0; at < values.size(); at += 32) {
        const float *x = values.data() + at;
        float *out = row.values.data() + at;
        float low = x[0], high = x[0], extreme = 0;
        for (int i = 0; i < 32; ++i) {
            low = std::min(low, x[i]);
            high = std::max(high, x[i]);
            if (std::abs(x[i]) > std::abs(extreme))
                extreme = x[i];
        }
        if (type == Type::Q8_0) {
            const float d = std::max(std::abs(low), std::abs(high)) / 127.0f;
            // Levels come from the exact step, but values are read back with the half float kept
            // in the file, so both carry the same rounding. A largest magnitude of 1.27 gives a
            // step of 0.01, and -0.5 is stored as -50.
            const float stored = float(qfloat16(d));
            appendHalf(row.bytes, d);
            for (int i = 0; i < 32; ++i) {
                const qint8 q = qint8(std::lround(d == 0 ? 0 : x[i] / d));
                row.bytes.append(char(q));
                out[i] = float(q) * stored;
            }
            continue;
        }
        const bool withMinimum = type == Type::Q4_1 || type == Type::Q5_1;
        const bool fiveBits = type == Type::Q5_0 || type == Type::Q5_1;
        const int levels = fiveBits ? 32 : 16;
        // Without a minimum, the step takes the sign that puts the value of largest magnitude on
        // level 0. In Q4_0 an extreme of 1.6 gives -0.2: 1.6 becomes -8 + 8 = 0, and 0.8 becomes
        // 4, read back as (4 - 8) * -0.2 = 0.8.
        const float d = withMinimum ? (high - low) / float(levels - 1) : extreme / -float(levels / 2);
        const float stored = float(qfloat16(d)), minimum = float(qfloat16(low));
        int q[32];
        for (int i = 0; i < 32; ++i) {
            const float scaled = d == 0 ? 0 : (withMinimum ? (x[i] - low) / d : x[i] / d + float(levels / 2));
            // Adding 0.5 and truncating rounds to the nearest level. The clamp matters when both
            // signs reach the extreme: with a step of -0.2, -1.6 scales to 16, one past the top
            // level 15.
            q[i] = std::clamp(int(scaled + 0.5f), 0, levels - 1);
            out[i] = withMinimum ? float(q[i]) * stored + minimum : float(q[i] - levels / 2) * stored;
        }
        appendHalf(row.bytes, d);
        if (withMinimum)
            appendHalf(row.bytes, low);
        if (fiveBits) {
            // The fifth bits of the 32 levels go into one word ahead of the low four: level 19,
            // binary 10011, sets bit i here and leaves 3 for its nibble.
            quint32 high5 = 0;
            for (int i = 0; i < 32; ++i)
                high5 |= quint32((q[i] >> 4) & 1) << i;
            const quint32 le = qToLittleEndian(high5);
            row.bytes.append(reinterpret_cast<const char *>(&le), 4);
        }
        for (int i = 0; i < 16; ++i)
            row.bytes.append(char((q[i] & 0xF) | ((q[i + 16] & 0xF) << 4)));
    }
    return row;
}

// A token's embedding: its own random row, so that the positional embedding can point at it.
StoredRow tokenRow(qint32 token, qint32 width, Type type, quint32 seed)
{
    // The row depends only on its arguments, so it can be made once for the token table and again
    // for the positional one without keeping the table in memory.
    Random random(seed * 2654435761u + quint32(token));
    std::vector<float> values(static_cast<size_t>(width));
    for (float &value : values)
        value = 1.5f * random.unit();
    return store(values, type);
}

// The decoder's blocks add nothing to what flows through them (their outputs are zero), so that what it
// says rests on the embeddings alone: the token given at a position is the one whose embedding that
// position's embedding points at, whatever the audio.
bool isSilenced(const Tensor &tensor)
{
    // The ending "attn.out.weight" also matches "cross_attn.out.weight", the path by which the
    // audio would reach the text.
    return tensor.name.startsWith("decoder.blocks.")
        && (tensor.name.endsWith("attn.out.weight") || tensor.name.endsWith("mlp.2.weight"));
}

// Layer norms start as the identity, biases at zero, everything else at random with the variance that
// keeps each layer's output at the scale of its input.
float scaleOf(const Tensor &tensor)
{
    // 0 stands for a constant tensor. Silenced weights are tested first, as they would otherwise
    // get a random scale from their fan-in.
    if (isSilenced(tensor))
        return 0;
    if (tensor.name.endsWith("ln.weight") || tensor.name.endsWith("ln_post.weight"))
        return 0;
    if (tensor.name.endsWith(".bias"))
        return 0;
    if (tensor.name.contains("positional_embedding") || tensor.name.contains("token_embedding"))
        return 0.5f;
    // A convolution's fan-in is kernel width times input channels. Uniform values in [-a, a] have
    // variance a * a / 3, so this root makes it 1 / fanIn: 768 inputs give a scale of 0.0625.
    const qint32 fanIn = tensor.dims == 3 ? tensor.shape[0] * tensor.shape[1] : tensor.shape[0];
    return std::sqrt(3.0f / float(fanIn));
}

void writeData(Writer &out, const Tensor &tensor, Random &random)
{
    const qint64 elements = qint64(tensor.shape[0]) * tensor.shape[1] * tensor.shape[2];
    const float scale = scaleOf(tensor);
    const float constant = scale == 0 && tensor.name.endsWith(".weight") && !isSilenced(tensor) ? 1.0f : 0.0f;
    // A multiple of 32, so no quantised block is split between chunks, while a large tensor needs
    // only one chunk in memory.
    constexpr qint64 kChunk = 1 << 16;
    std::vector<char> buffer;
    for (qint64 at = 0; at < elements; at += kChunk) {
        const qint64 count = std::min(kChunk, elements - at);
        buffer.clear();
        switch (tensor.type) {
        case Type::F32:
            for (qint64 i = 0; i < count; ++i) {
                const float value = scale == 0 ? constant : scale * random.unit();
                const char *bytes = reinterpret_cast<const char *>(&value);
                buffer.insert(buffer.end(), bytes, bytes + 4);
            }
            break;
        case Type::F16:
            for (qint64 i = 0; i < count; ++i) {
                const qfloat16 value(scale == 0 ? constant : scale * random.unit());
                const char *bytes = reinterpret_cast<const char *>(&value);
                buffer.insert(buffer.end(), bytes, bytes + 2);
            }
            break;
        default: {
            // Blocks of 32 weights: their scale (and minimum) in 16-bit floats first, then random bits.
            const bool withMinimum = tensor.type == Type::Q4_1 || tensor.type == Type::Q5_1;
            const int blockBytes = int(WhisperModelFile::dataBytes({ {}, { 32, 1, 1 }, 1, tensor.type }));
            // With a scale of 0, step and minimum are zero, so a silenced tensor decodes to zeros
            // whatever bits follow. `constant` plays no part here: a tensor of ones has to be F32
            // or F16.
            const qfloat16 step(scale / (tensor.type == Type::Q8_0 ? 127.0f : 16.0f));
            for (qint64 block = 0; block < count / 32; ++block) {
                const char *bytes = reinterpret_cast<const char *>(&step);
                buffer.insert(buffer.end(), bytes, bytes + 2);
                int header = 2;
                if (withMinimum) {
                    const qfloat16 minimum(-scale);
                    bytes = reinterpret_cast<const char *>(&minimum);
                    buffer.insert(buffer.end(), bytes, bytes + 2);
                    header = 4;
                }
                for (int i = header; i < blockBytes; ++i)
                    buffer.push_back(char(random.next() >> 56));
            }
        }
        }
        out.raw(buffer.data(), qint64(buffer.size()));
    }
}

void writeModel(QIODevice &file, const Dimensions &d, quint32 seed)
{
    Writer out(file);
    Random random(seed);
    out.i32(qint32(WhisperModelFile::kMagic));
    for (qint32 field : { d.vocab, d.audioContext, d.audioState, d.audioHeads, d.audioLayers, d.textContext,
             d.textState, d.textHeads, d.textLayers, d.mels, d.fileType })
        out.i32(field);
    out.i32(d.mels);
    out.i32(WhisperModelFile::kFilterBins);
    // Triangular filters over the spectrum, as whisper's are in shape.
    for (qint32 m = 0; m < d.mels; ++m)
        for (qint32 bin = 0; bin < WhisperModelFile::kFilterBins; ++bin) {
            // A filter falls from 1 at its centre to 0 three bins away, so a bin 1.5 off gets 0.5.
            const float centre = float(m + 1) * WhisperModelFile::kFilterBins / float(d.mels + 1);
            out.f32(std::max(0.0f, 1.0f - std::abs(float(bin) - centre) / 3.0f));
        }
    out.i32(WhisperModelFile::kTextTokens);
    // The words, then the blank that whisper.cpp looks up by name, then the words again to the end.
    constexpr qint32 blank = qint32(std::size(kWords));
    for (qint32 i = 0; i < WhisperModelFile::kTextTokens; ++i) {
        // With 64 words, entries 0 to 63 are the words, 64 is the blank and 65 is " ocean". The
        // leading space keeps words apart when their tokens are joined.
        const QByteArray word = i == blank ? QByteArray(" ") : ' ' + QByteArray(kWords[size_t(i) % std::size(kWords)]);
        out.i32(qint32(word.size()));
        out.raw(word.constData(), word.size());
    }
    for (const Tensor &tensor : WhisperModelFile::layout(d)) {
        out.i32(tensor.dims);
        out.i32(qint32(tensor.name.size()));
        out.i32(qint32(tensor.type));
        for (int i = 0; i < tensor.dims; ++i)
            out.i32(tensor.shape[size_t(i)]);
        out.raw(tensor.name.constData(), tensor.name.size());
        if (tensor.name == "decoder.token_embedding.weight") {
            for (qint32 token = 0; token < d.vocab; ++token) {
                const QByteArray row = tokenRow(token, d.textState, tensor.type, seed).bytes;
                out.raw(row.constData(), row.size());
            }
        } else if (tensor.name == "decoder.positional_embedding") {
            // Four times the target token's embedding outweighs the previous token's.
            const QList<qint32> tokens = script(d.vocab);
            for (qint32 position = 0; position < d.textContext; ++position) {
                // Position 3 gets token 7, "today"; positions past the script get zeros, like -1.
                const qint32 token = position < tokens.size() ? tokens[position] : -1;
                // These floats must carry the rounding of the token table's type to match its
                // rows. fileType has to be one that weightType() knows, as the result is
                // dereferenced at once.
                const Type type = *WhisperModelFile::weightType(d.fileType);
                const std::vector<float> row = token < 0 ? std::vector<float>(size_t(d.textState))
                                                         : tokenRow(token, d.textState, type, seed).values;
                for (float value : row)
                    out.f32(4 * value);
            }
        } else {
            writeData(out, tensor, random);
        }
    }
}

Dimensions shaped(
    qint32 state, qint32 heads, qint32 audioLayers, qint32 textLayers, qint32 vocab, qint32 mels, qint32 fileType)
{
    // Fields not set here, such as the two context lengths, keep the defaults of Dimensions. A
    // quantised type needs `state` to be a multiple of 32.
    Dimensions d;
    d.vocab = vocab;
    d.audioState = d.textState = state;
    d.audioHeads = d.textHeads = heads;
    d.audioLayers = audioLayers;
    d.textLayers = textLayers;
    d.mels = mels;
    d.fileType = fileType;
    return d;
}

} // namespace

Dimensions tiny(qint32 fileType)
{
    return shaped(64, 2, 1, 1, 51865, 80, fileType);
}

Dimensions small(qint32 fileType)
{
    return shaped(768, 12, 12, 12, 51865, 80, fileType);
}

Dimensions medium(qint32 fileType)
{
    return shaped(1024, 16, 24, 24, 51865, 80, fileType);
}

Dimensions turbo(qint32 fileType)
{
    // One more token than the other shapes means one more language, so script() places the
    // timestamps one higher.
    return shaped(1280, 20, 32, 4, 51866, 128, fileType);
}

bool write(const QString &path, const Dimensions &dimensions, quint32 seed)
{
    // QSaveFile replaces `path` only in commit(), which fails if a write did, so no partial model
    // is left there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    writeModel(file, dimensions, seed);
    return file.commit();
}

QByteArray bytes(const Dimensions &dimensions, quint32 seed)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeModel(buffer, dimensions, seed);
    return buffer.data();
}

} // namespace WhisperTestModel
