/*
 * Decodes the best audio stream of a file into one vector of samples. Packets read from the file
 * go to the decoder, each frame it yields goes through the resampler, and the result is appended
 * to `pcm`. At the end of the file both the decoder and the resampler are flushed, in that order.
 * The FFmpeg objects sit in unique_ptrs, so each early return releases them.
 */
#include "Transcription/AudioDecoder.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

namespace {

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg's release functions take the address of a pointer and set it to null. Here that pointer
// is the closer's own parameter, which is why its address can be passed.
struct FormatCloser
{
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecCloser
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct SwrCloser
{
    void operator()(SwrContext *c) const { swr_free(&c); }
};
struct PacketCloser
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameCloser
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

} // namespace

std::optional<std::vector<int16_t>> AudioDecoder::decodeSpeechPcm(
    const QString &path, const CancelToken &cancel, QString *error, qint64 maxSeconds)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    AVFormatContext *rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, path.toUtf8().constData(), nullptr, nullptr);
    if (rc < 0)
        return fail(QCoreApplication::translate("AudioDecoder", "Couldn't open the audio: %1").arg(avError(rc)));
    // Wrapped only after success, since avformat_open_input frees the context itself when it
    // fails.
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0)
        return fail(QCoreApplication::translate("AudioDecoder", "Couldn't read the audio: %1").arg(avError(rc)));
    const AVCodec *codec = nullptr;
    // The two -1 arguments ask for no particular stream and no related one. The call also fills in
    // `codec` with a decoder for the stream it picks.
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return fail(QCoreApplication::translate("AudioDecoder", "The file holds no audio."));

    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar);
    if ((rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0)
        return fail(QCoreApplication::translate("AudioDecoder", "Couldn't decode the audio: %1").arg(avError(rc)));
    // An unspecified layout has a channel count but no positions. The default for that count,
    // stereo for two, tells the resampler how to mix down to mono.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *rawSwr = nullptr;
    if ((rc = swr_alloc_set_opts2(&rawSwr, &mono, AV_SAMPLE_FMT_S16, kSampleRate, &decoder->ch_layout,
             decoder->sample_fmt, decoder->sample_rate, 0, nullptr))
            < 0
        || (rc = swr_init(rawSwr)) < 0) {
        // No unique_ptr owns the resampler until swr_init has passed, so it is freed by hand here.
        // swr_free accepts a null context.
        swr_free(&rawSwr);
        return fail(QCoreApplication::translate("AudioDecoder", "Couldn't convert the audio: %1").arg(avError(rc)));
    }
    std::unique_ptr<SwrContext, SwrCloser> resampler(rawSwr);

    std::vector<int16_t> pcm;
    // A negative limit counts as 0. The default of 8 hours gives 28,800 × 16,000 = 460,800,000
    // samples of two bytes each.
    const size_t maxSamples = size_t(std::max<qint64>(maxSeconds, 0)) * kSampleRate;
    bool tooLong = false;
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());

    auto convert = [&](const AVFrame *input) {
        // An upper bound that includes samples the resampler still holds. A frame of 1152 samples
        // at 44.1 kHz becomes about 418 at 16 kHz; the vector first grows by `room` and is then
        // cut back to what was made. A null `input` flushes the resampler.
        const int room = swr_get_out_samples(resampler.get(), input ? input->nb_samples : 0);
        if (room <= 0 || tooLong)
            return;
        const size_t at = pcm.size();
        if (at + size_t(room) > maxSamples) {
            tooLong = true;
            return;
        }
        // Grows with what has been decoded (the vector's own doubling), never by what the header claims.
        pcm.resize(at + size_t(room));
        // Taken after the resize, which may move the samples elsewhere in memory.
        uint8_t *out = reinterpret_cast<uint8_t *>(pcm.data() + at);
        const int made = swr_convert(resampler.get(), &out, room,
            input ? const_cast<const uint8_t **>(input->extended_data) : nullptr, input ? input->nb_samples : 0);
        // A negative `made` is an error code; the added room is then removed again and `pcm` is as
        // before.
        pcm.resize(at + size_t(std::max(made, 0)));
    };
    auto drain = [&]() {
        // One packet may yield several frames or none. The loop stops when the decoder wants more
        // input or has ended.
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            convert(frame.get());
            av_frame_unref(frame.get());
        }
    };
    auto longer = [&] {
        return QCoreApplication::translate(
            "AudioDecoder", "The audio is longer than %1 hours, more than the on-device engine takes.")
            .arg(double(maxSeconds) / 3600.0);
    };
    int packets = 0;
    while (!tooLong && av_read_frame(format.get(), packet.get()) >= 0) {
        // A packet the decoder rejects is skipped and reading goes on. Packets of other streams,
        // such as cover art, are passed over but still have to be released below.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) == 0)
            drain();
        av_packet_unref(packet.get());
        // Counts packets of every stream and looks at the token once per 256 of them.
        if (++packets % 256 == 0 && cancel.isCancelled())
            return fail(QStringLiteral("Cancelled"));
    }
    if (tooLong)
        return fail(longer());
    // A null packet makes the decoder hand out the frames it still holds. They must pass through
    // the resampler before convert(nullptr) empties it, or the end of the audio would be lost.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    convert(nullptr);
    // Tested again because the flushed samples can cross the limit as well.
    if (tooLong)
        return fail(longer());
    return pcm;
}
