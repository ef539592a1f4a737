#include "MovieDecoder.h"

#include "HostLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <deque>
#include <utility>

namespace host {

struct MovieDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    /// The scaler's destination: RGBA rows padded to whole blocks of pixels.
    AVFrame* scaled = nullptr;
    SwrContext* resampler = nullptr;
    /// The sound the resampler was made for: sample format, rate and channels.
    int soundFormat = AV_SAMPLE_FMT_NONE;
    int soundRate = 0;
    AVChannelLayout soundLayout = {};
    /// The file, for log lines.
    std::string path;
    /// Decoded pictures not yet current: time and RGBA.
    std::deque<std::pair<int64_t, std::vector<uint8_t>>> pending;
    int64_t lastPictureTime = -1;

    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&scaled);
        swr_free(&resampler);
        av_channel_layout_uninit(&soundLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    /// Makes the resampler for sound of this sample format, rate and
    /// channels; false (and no resampler) when it cannot convert it.
    bool makeResampler(AVChannelLayout& layout, int sampleFormat, int rate)
    {
        swr_free(&resampler);
        av_channel_layout_uninit(&soundLayout);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kSampleRate, &layout,
                                static_cast<AVSampleFormat>(sampleFormat), rate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0 || av_channel_layout_copy(&soundLayout, &layout) < 0) {
            swr_free(&resampler);
            return false;
        }
        soundFormat = sampleFormat;
        soundRate = rate;
        return true;
    }
};

namespace {

AVCodecContext* openDecoder(AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->pkt_timebase = stream->time_base;
    return context;
}

} // namespace

MovieDecoder::MovieDecoder() : m_impl(new Impl) {}

MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::open(const std::string& path)
{
    Impl& d = *m_impl;
    d.path = path;
    // The libraries' own messages stay quiet: a movie that fails says why in ours.
    av_log_set_level(AV_LOG_QUIET);
    // Movies are MPEG-4 files read from disk: no other container, no other protocol.
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avformat_open_input(&d.format, path.c_str(), mp4, &options);
    av_dict_free(&options);
    if (opened < 0) {
        m_error = "cannot open " + path;
        return false;
    }
    if (avformat_find_stream_info(d.format, nullptr) < 0) {
        m_error = "no streams in " + path;
        return false;
    }
    d.videoIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.videoIndex < 0 || !(d.video = openDecoder(d.format->streams[d.videoIndex]))) {
        m_error = "no picture stream that can be decoded in " + path;
        return false;
    }
    m_width = d.video->width;
    m_height = d.video->height;
    // Pictures are shown in a GL texture: keep sizes sane.
    if (m_width <= 0 || m_height <= 0 || m_width > 2048 || m_height > 2048) {
        m_error = "bad picture size in " + path;
        return false;
    }
    d.audioIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoIndex, nullptr, 0);
    if (d.audioIndex >= 0) {
        d.audio = openDecoder(d.format->streams[d.audioIndex]);
        if (d.audio && !d.makeResampler(d.audio->ch_layout, d.audio->sample_fmt, d.audio->sample_rate))
            avcodec_free_context(&d.audio);
        if (!d.audio)
            d.audioIndex = -1;
    }
    if (d.format->duration > 0)
        m_duration = av_rescale_q(d.format->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, 1000000});
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    // The scaler converts whole blocks of 16 pixels. Into rows of the
    // picture's own width it writes a row's last block whole, past the end of
    // the last row, or, where it finds a row too short for that block, leaves
    // the right edge unconverted. It writes into rows padded to a multiple of
    // 64 bytes instead, and each picture is copied out of them row by row.
    d.scaled = av_frame_alloc();
    if (!d.packet || !d.frame || !d.scaled) {
        m_error = "out of memory opening " + path;
        return false;
    }
    d.scaled->format = AV_PIX_FMT_RGBA;
    d.scaled->width = m_width;
    d.scaled->height = m_height;
    if (av_frame_get_buffer(d.scaled, 64) < 0) {
        m_error = "out of memory opening " + path;
        return false;
    }
    return true;
}

bool MovieDecoder::readPacket()
{
    Impl& d = *m_impl;
    if (m_endOfFile)
        return false;
    int r = av_read_frame(d.format, d.packet);
    if (r < 0) {
        // The end (or a damaged rest of the file): drain the decoders.
        m_endOfFile = true;
        avcodec_send_packet(d.video, nullptr);
        receivePictures();
        if (d.audio) {
            avcodec_send_packet(d.audio, nullptr);
            receiveSound();
        }
        return false;
    }
    if (d.packet->stream_index == d.videoIndex) {
        if (avcodec_send_packet(d.video, d.packet) >= 0)
            receivePictures();
    } else if (d.packet->stream_index == d.audioIndex) {
        if (avcodec_send_packet(d.audio, d.packet) >= 0)
            receiveSound();
    }
    av_packet_unref(d.packet);
    return true;
}

void MovieDecoder::receivePictures()
{
    Impl& d = *m_impl;
    while (avcodec_receive_frame(d.video, d.frame) >= 0) {
        if (d.frame->width != m_width || d.frame->height != m_height) {
            av_frame_unref(d.frame);
            continue;
        }
        int64_t ts = d.frame->best_effort_timestamp;
        AVRational base = d.format->streams[d.videoIndex]->time_base;
        int64_t micros = ts == AV_NOPTS_VALUE ? d.lastPictureTime + 1 : av_rescale_q(ts, base, AVRational{1, 1000000});
        if (micros <= d.lastPictureTime)
            micros = d.lastPictureTime + 1;
        d.lastPictureTime = micros;
        d.scaler = sws_getCachedContext(d.scaler, m_width, m_height, static_cast<AVPixelFormat>(d.frame->format),
                                        m_width, m_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        const size_t row = static_cast<size_t>(m_width) * 4;
        std::vector<uint8_t> rgba(row * m_height);
        if (d.scaler && sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, m_height, d.scaled->data,
                                  d.scaled->linesize) == m_height) {
            for (int y = 0; y < m_height; ++y)
                std::memcpy(rgba.data() + row * y, d.scaled->data[0] + static_cast<ptrdiff_t>(d.scaled->linesize[0]) * y,
                            row);
        }
        d.pending.emplace_back(micros, std::move(rgba));
        av_frame_unref(d.frame);
    }
}

void MovieDecoder::receiveSound()
{
    Impl& d = *m_impl;
    while (avcodec_receive_frame(d.audio, d.frame) >= 0) {
        // The sound may change its channels, sample format or rate part way
        // (each frame of MPEG audio states its own), and the resampler reads
        // a frame as the sound it was made for: a mono frame given to a
        // stereo resampler has it read a second channel that is not there.
        if (d.frame->format != d.soundFormat || d.frame->sample_rate != d.soundRate ||
            av_channel_layout_compare(&d.frame->ch_layout, &d.soundLayout) != 0) {
            if (!d.makeResampler(d.frame->ch_layout, d.frame->format, d.frame->sample_rate)) {
                logf(LOG_WARNING, "movie %s: its sound changes to a form that cannot be played; the rest is silent",
                     d.path.c_str());
                av_frame_unref(d.frame);
                avcodec_free_context(&d.audio);
                d.audioIndex = -1;
                return;
            }
        }
        int room = swr_get_out_samples(d.resampler, d.frame->nb_samples);
        if (room > 0) {
            size_t at = m_sound.size();
            m_sound.resize(at + static_cast<size_t>(room) * 2);
            uint8_t* out = reinterpret_cast<uint8_t*>(m_sound.data() + at);
            int made = swr_convert(d.resampler, &out, room, const_cast<const uint8_t**>(d.frame->extended_data),
                                   d.frame->nb_samples);
            m_sound.resize(at + static_cast<size_t>(made > 0 ? made : 0) * 2);
            if (made > 0)
                m_soundFrames += made;
        }
        av_frame_unref(d.frame);
    }
}

bool MovieDecoder::advanceTo(int64_t micros)
{
    Impl& d = *m_impl;
    if (!d.video)
        return false;
    // Read until a picture later than the time is known, or the file ends.
    while ((d.pending.empty() || d.pending.back().first <= micros) && readPacket()) {
    }
    bool changed = false;
    while (!d.pending.empty() && d.pending.front().first <= micros) {
        m_pictureTime = d.pending.front().first;
        m_picture = std::move(d.pending.front().second);
        d.pending.pop_front();
        ++m_shown;
        changed = true;
    }
    return changed;
}

bool MovieDecoder::finished() const
{
    return m_endOfFile && m_impl->pending.empty();
}

std::vector<int16_t> MovieDecoder::takeSound()
{
    std::vector<int16_t> out;
    out.swap(m_sound);
    return out;
}

} // namespace host
