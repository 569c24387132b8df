#include "engine/image/ImageCodecs.h"

#include <atomic>

namespace kvn
{
    namespace
    {
        std::atomic<ImageCodecs::Encoder> codecEncoders[ImageCodecs::NUM_KINDS];
        std::atomic<ImageCodecs::Decoder> codecDecoders[ImageCodecs::NUM_KINDS];
        std::atomic<ImageCodecs::SliceEncoder> codecPvrtcEncoder { nullptr };
        std::atomic<ImageCodecs::SliceDecoder> codecPvrtcDecoder { nullptr };

        bool validKind (ImageCodecs::Kind kind) noexcept
        {
            return kind >= 0 && kind < ImageCodecs::NUM_KINDS;
        }
    }

    void ImageCodecs::setEncoder (Kind kind, Encoder encoder) noexcept
    {
        if (validKind (kind))
            codecEncoders[kind] = encoder;
    }

    void ImageCodecs::setDecoder (Kind kind, Decoder decoder) noexcept
    {
        if (validKind (kind))
            codecDecoders[kind] = decoder;
    }

    void ImageCodecs::setPvrtc (SliceEncoder encoder, SliceDecoder decoder) noexcept
    {
        codecPvrtcEncoder = encoder;
        codecPvrtcDecoder = decoder;
    }

    ImageCodecs::Encoder ImageCodecs::getEncoder (Kind kind) noexcept
    {
        return validKind (kind) ? codecEncoders[kind].load() : nullptr;
    }

    ImageCodecs::Decoder ImageCodecs::getDecoder (Kind kind) noexcept
    {
        return validKind (kind) ? codecDecoders[kind].load() : nullptr;
    }

    ImageCodecs::SliceEncoder ImageCodecs::getPvrtcEncoder() noexcept   { return codecPvrtcEncoder; }
    ImageCodecs::SliceDecoder ImageCodecs::getPvrtcDecoder() noexcept   { return codecPvrtcDecoder; }
}
