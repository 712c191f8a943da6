/*
 * Checks a model file from its first byte to its last without loading the weights. The header's
 * dimensions are held to fixed bounds, then layout derives from them the exact list of tensors the
 * file must contain. Each tensor found is matched to that list by name, shape and type before its
 * data is skipped. Reader remembers a failed read, so several fields can be read in a row and
 * tested once. Problems come back as translated text, and a null string means the file passed.
 */
#include "Transcription/WhisperModelFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

namespace WhisperModelFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WhisperModelFile", text);
}

// ggml stores weights in blocks of fixed size. In Q4_0, for example, 32 values take 18 bytes: 16
// for the 4-bit values and 2 for their scale.
struct TypeSize
{
    Type type;
    int blockElements;
    int blockBytes;
};

constexpr TypeSize kTypeSizes[] = {
    { Type::F32, 1, 4 },
    { Type::F16, 1, 2 },
    { Type::Q4_0, 32, 18 },
    { Type::Q4_1, 32, 20 },
    { Type::Q5_0, 32, 22 },
    { Type::Q5_1, 32, 24 },
    { Type::Q8_0, 32, 34 },
};

// Null for a type that is not in the table; every type weightType returns is there.
const TypeSize *sizeOf(qint32 type)
{
    for (const TypeSize &size : kTypeSizes)
        if (qint32(size.type) == type)
            return &size;
    return nullptr;
}

// Little-endian fields read one after another; a short read makes every later one fail too.
class Reader
{
public:
    explicit Reader(QIODevice &file) : m_file(file) { }

    bool read(qint32 &value)
    {
        char bytes[4];
        // After a failure the value is left as it was, so callers test the result or ok() before
        // they rely on it.
        if (!m_ok || m_file.read(bytes, 4) != 4)
            return m_ok = false;
        value = qFromLittleEndian<qint32>(bytes);
        return true;
    }
    bool skip(qint64 bytes)
    {
        // Compared with what remains before seeking, because a file can be positioned past its end
        // without an error. Subtracting also avoids an overflow in pos + bytes.
        if (!m_ok || bytes < 0 || m_file.size() - m_file.pos() < bytes || !m_file.seek(m_file.pos() + bytes))
            return m_ok = false;
        return true;
    }
    QByteArray take(qint32 bytes)
    {
        // The length is held against the rest of the file first, so a false one cannot cause a
        // large allocation.
        if (!m_ok || bytes < 0 || m_file.size() - m_file.pos() < bytes)
            return m_ok = false, QByteArray();
        QByteArray data = m_file.read(bytes);
        if (data.size() != bytes)
            m_ok = false;
        return data;
    }
    bool atEnd() const { return m_file.pos() >= m_file.size(); }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_file;
    bool m_ok = true;
};

bool inRange(qint32 value, qint32 low, qint32 high)
{
    return value >= low && value <= high;
}

QString checkDimensions(const Dimensions &d)
{
    // Generous bounds around every Whisper model there is (tiny to large-v3), so that nothing in the file
    // can make the engine allocate without end.
    if (!inRange(d.vocab, 51864, 51866))
        return tr("its vocabulary is not Whisper's");
    if (!inRange(d.audioContext, 1, 1500) || !inRange(d.textContext, 1, 1024))
        return tr("its context length cannot be Whisper's");
    // The two widths must be equal because layout uses one width for encoder and decoder alike.
    if (d.audioState != d.textState || !inRange(d.audioState, 1, 4096))
        return tr("its width cannot be Whisper's");
    // The ranges come first, so a head count of zero is refused before it could divide. A width of
    // 384 with 6 heads passes, at 64 each.
    if (!inRange(d.audioHeads, 1, 64) || !inRange(d.textHeads, 1, 64) || d.audioState % d.audioHeads != 0
        || d.textState % d.textHeads != 0)
        return tr("its attention heads do not divide its width");
    if (!inRange(d.audioLayers, 1, 64) || !inRange(d.textLayers, 1, 64))
        return tr("its number of layers cannot be Whisper's");
    if (d.mels != 80 && d.mels != 128)
        return tr("its number of mel bands is not Whisper's");
    if (!weightType(d.fileType))
        return tr("its weights are of a kind this engine does not read");
    return {};
}

} // namespace

std::optional<Type> weightType(qint32 fileType)
{
    if (fileType < 0)
        return std::nullopt;
    // The remainder drops the quantisation version: 2007 gives 7, which is Q8_0. These are file
    // type numbers and differ from Type's own, where 7 is Q5_1.
    switch (fileType % 1000) {
    case 0:
        return Type::F32;
    case 1:
        return Type::F16;
    case 2:
        return Type::Q4_0;
    case 3:
        return Type::Q4_1;
    case 7:
        return Type::Q8_0;
    case 8:
        return Type::Q5_0;
    case 9:
        return Type::Q5_1;
    }
    return std::nullopt;
}

// An encoder block has 15 tensors and a decoder block 24, with 11 outside the blocks. Four layers
// on each side thus make 60 + 96 + 11 = 167.
QList<Tensor> layout(const Dimensions &d)
{
    const std::optional<Type> weights = weightType(d.fileType);
    if (!weights)
        return {};
    const Type matrix = *weights;
    // Convolutions are never quantised: they stay in 32-bit floats in an F32 file and take 16-bit
    // floats in all others.
    const Type convolution = matrix == Type::F32 ? Type::F32 : Type::F16;
    const qint32 s = d.audioState;
    QList<Tensor> tensors;
    auto add = [&](const QByteArray &name, std::array<qint32, 3> shape, int dims, Type type) {
        tensors.append({ name, shape, dims, type });
    };
    auto vector = [&](const QByteArray &name, qint32 n) { add(name, { n, 1, 1 }, 1, Type::F32); };
    // The input width comes first, as ggml puts the fastest-varying dimension first.
    auto weight = [&](const QByteArray &name, qint32 in, qint32 out) { add(name, { in, out, 1 }, 2, matrix); };
    // The attention and feed-forward parts of a block.
    auto block = [&](const QByteArray &prefix, const QByteArray &attention) {
        vector(prefix + attention + "_ln.weight", s);
        vector(prefix + attention + "_ln.bias", s);
        weight(prefix + attention + ".query.weight", s, s);
        vector(prefix + attention + ".query.bias", s);
        // Whisper's key projection has no bias, so none is listed; one in the file would be
        // refused as unknown.
        weight(prefix + attention + ".key.weight", s, s);
        weight(prefix + attention + ".value.weight", s, s);
        vector(prefix + attention + ".value.bias", s);
        weight(prefix + attention + ".out.weight", s, s);
        vector(prefix + attention + ".out.bias", s);
    };
    auto feedForward = [&](const QByteArray &prefix) {
        vector(prefix + "mlp_ln.weight", s);
        vector(prefix + "mlp_ln.bias", s);
        // The feed-forward part widens four times and narrows again, for example 384 to 1536 and
        // back.
        weight(prefix + "mlp.0.weight", s, 4 * s);
        vector(prefix + "mlp.0.bias", 4 * s);
        weight(prefix + "mlp.2.weight", 4 * s, s);
        vector(prefix + "mlp.2.bias", s);
    };

    add("encoder.positional_embedding", { s, d.audioContext, 1 }, 2, Type::F32);
    add("encoder.conv1.weight", { 3, d.mels, s }, 3, convolution);
    // Stored with two dimensions, unlike the other biases, so the width is in the second place;
    // check compares the shapes exactly.
    add("encoder.conv1.bias", { 1, s, 1 }, 2, Type::F32);
    add("encoder.conv2.weight", { 3, s, s }, 3, convolution);
    add("encoder.conv2.bias", { 1, s, 1 }, 2, Type::F32);
    for (int i = 0; i < d.audioLayers; ++i) {
        const QByteArray prefix = "encoder.blocks." + QByteArray::number(i) + '.';
        block(prefix, "attn");
        feedForward(prefix);
    }
    vector("encoder.ln_post.weight", s);
    vector("encoder.ln_post.bias", s);

    add("decoder.positional_embedding", { s, d.textContext, 1 }, 2, Type::F32);
    weight("decoder.token_embedding.weight", s, d.vocab);
    for (int i = 0; i < d.textLayers; ++i) {
        const QByteArray prefix = "decoder.blocks." + QByteArray::number(i) + '.';
        block(prefix, "attn");
        // Decoder blocks have a second attention part, which looks at the encoder's output.
        block(prefix, "cross_attn");
        feedForward(prefix);
    }
    vector("decoder.ln.weight", s);
    vector("decoder.ln.bias", s);
    return tensors;
}

// The type must be in the size table, which holds for whatever layout returns. A 384 × 384 matrix
// in Q5_0 has 147456 elements, so 4608 blocks of 22 bytes, 101376 in all.
qint64 dataBytes(const Tensor &tensor)
{
    const TypeSize *size = sizeOf(qint32(tensor.type));
    // Widened before multiplying, so the product is computed in 64 bits.
    const qint64 elements = qint64(tensor.shape[0]) * tensor.shape[1] * tensor.shape[2];
    return elements / size->blockElements * size->blockBytes;
}

// Reads from the device's current position, which must be the start of the model. The dimensions
// are handed over only when the whole file has passed.
QString check(QIODevice &file, Dimensions *dimensions)
{
    Reader in(file);
    auto broken = [](const QString &why) { return tr("The model file is damaged: %1.").arg(why); };
    qint32 magic = 0;
    if (!in.read(magic) || quint32(magic) != kMagic)
        return tr("This is not a Whisper model file in whisper.cpp's format.");

    Dimensions d;
    // The order of this list is the order of the fields in the file.
    for (qint32 *field : { &d.vocab, &d.audioContext, &d.audioState, &d.audioHeads, &d.audioLayers, &d.textContext,
             &d.textState, &d.textHeads, &d.textLayers, &d.mels, &d.fileType })
        in.read(*field);
    if (!in.ok())
        return broken(tr("it ends inside its header"));
    // Must come before anything is computed from the dimensions, since the layer counts set the
    // length of layout's list.
    if (const QString wrong = checkDimensions(d); !wrong.isNull())
        return broken(wrong);

    qint32 filterMels = 0, filterBins = 0;
    in.read(filterMels);
    in.read(filterBins);
    if (!in.ok() || filterMels != d.mels || filterBins != kFilterBins)
        return broken(tr("its mel filters do not fit the model"));
    // For 80 mel bands this is 80 × 201 × 4 = 64320 bytes. A failed skip shows up at the next
    // read.
    in.skip(qint64(filterMels) * filterBins * 4);

    qint32 tokens = 0;
    // The file may list fewer tokens than the model's vocabulary has, but not more.
    if (!in.read(tokens) || !inRange(tokens, 1, d.vocab))
        return broken(tr("its vocabulary is not Whisper's"));
    for (qint32 i = 0; i < tokens && in.ok(); ++i) {
        qint32 length = 0;
        // The limit is tested only on a length that was really read; a short file gets its own
        // message after the loop.
        if (in.read(length) && !inRange(length, 0, 256))
            return broken(tr("a token of its vocabulary is too long"));
        in.skip(length);
    }
    if (!in.ok())
        return broken(tr("it ends inside its vocabulary"));

    // Looked up by name, so the tensors may come in any order.
    QHash<QByteArray, Tensor> expected;
    for (const Tensor &tensor : layout(d))
        expected.insert(tensor.name, tensor);
    QSet<QByteArray> seen;
    while (!in.atEnd()) {
        qint32 dims = 0, nameLength = 0, type = 0;
        in.read(dims);
        in.read(nameLength);
        in.read(type);
        // dims is bounded before it indexes the three-element shape below.
        if (!in.ok() || !inRange(dims, 1, 3) || !inRange(nameLength, 1, 256))
            return broken(tr("a tensor's header is cut short or unreadable"));
        // Dimensions the file does not give stay 1, as in layout, so the shapes can be compared
        // whole.
        std::array<qint32, 3> shape { 1, 1, 1 };
        for (int i = 0; i < dims; ++i)
            in.read(shape[size_t(i)]);
        const QByteArray name = in.take(nameLength);
        if (!in.ok())
            return broken(tr("a tensor's header is cut short or unreadable"));
        const auto found = expected.constFind(name);
        // Refusing repeats keeps seen a set of expected names, which lets the final comparison of
        // sizes prove that none is missing.
        if (found == expected.constEnd() || seen.contains(name))
            return broken(tr("it holds a tensor Whisper has no use for, or one twice"));
        if (found->shape != shape || qint32(found->type) != type)
            return broken(tr("the tensor %1 has the wrong shape or type").arg(QString::fromLatin1(name)));
        seen.insert(name);
        // The size comes from the expected tensor, which the test above has shown to equal the
        // file's own shape and type.
        if (!in.skip(dataBytes(*found)))
            return broken(tr("it ends inside the tensor %1").arg(QString::fromLatin1(name)));
    }
    if (seen.size() != expected.size())
        return broken(tr("it lacks %1 of the model's tensors").arg(expected.size() - seen.size()));
    if (dimensions)
        *dimensions = d;
    return {};
}

QString checkFile(const QString &path, Dimensions *dimensions)
{
    // An unreadable file gets a message with the system's reason, apart from the ones for damage.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("The model file %1 cannot be read: %2").arg(path, file.errorString());
    return check(file, dimensions);
}

} // namespace WhisperModelFile
