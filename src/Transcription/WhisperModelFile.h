#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class QIODevice;

// whisper.cpp's model file (its ggml format): the model's dimensions, the mel filters, the vocabulary,
// then every tensor with its name, shape and type. whisper.cpp reads what the file says of itself
// without bounds (a length or count from the file sizes its allocations, and a file cut short loads as an
// empty model), so a file is checked here, whole, before the engine is given it.
namespace WhisperModelFile {

constexpr quint32 kMagic = 0x67676d6c; // "ggml"

// The weight types whisper's model files come in, by ggml's numbers.
enum class Type : qint32 { F32 = 0, F16 = 1, Q4_0 = 2, Q4_1 = 3, Q5_0 = 6, Q5_1 = 7, Q8_0 = 8 };

struct Dimensions
{
    qint32 vocab = 51865;
    qint32 audioContext = 1500;
    qint32 audioState = 0;
    qint32 audioHeads = 0;
    qint32 audioLayers = 0;
    qint32 textContext = 448;
    qint32 textState = 0;
    qint32 textHeads = 0;
    qint32 textLayers = 0;
    qint32 mels = 80;
    qint32 fileType = 1; // ggml's file type (1: 16-bit floats), with 1000 × the quantisation version
};

struct Tensor
{
    QByteArray name;
    std::array<qint32, 3> shape; // ggml's order: the fastest-varying first
    int dims = 1;
    Type type = Type::F32;
};

// Every tensor whisper.cpp loads for these dimensions, in the order the converter writes them, with the
// type each is stored in (the weight matrices in the file's type, the convolutions in 16-bit floats, the
// rest in 32-bit floats). Empty when the file type is not one of Type's.
QList<Tensor> layout(const Dimensions &dimensions);
// The bytes of a tensor's data.
qint64 dataBytes(const Tensor &tensor);
// The weight type of a file type; none for one this engine does not read.
std::optional<Type> weightType(qint32 fileType);

// The number of text tokens the files' vocabulary lists; whisper.cpp names the special ones itself.
constexpr qint32 kTextTokens = 50257;
// Mel filter bins of whisper's 400-point transform.
constexpr qint32 kFilterBins = 201;

// Null when the file is a whole, well-formed model that whisper.cpp can load, else what is wrong with it.
// Reads the headers and seeks over the tensors' data. `dimensions`, when given, receives the header's.
QString check(QIODevice &file, Dimensions *dimensions = nullptr);
QString checkFile(const QString &path, Dimensions *dimensions = nullptr);

} // namespace WhisperModelFile
