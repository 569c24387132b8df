#include "score/model/AudioTrackData.h"

namespace pvl
{
    AudioTrackData::~AudioTrackData() = default;

    void AudioTrackData::updateChannelGains() noexcept
    {
        const auto b = balance.load();
        const auto mute = muted.load() ? 0.0f : 1.0f;
        const auto g = gain.load();

        leftGain = g * std::max (0.0f, b > 0.0f ? 1.0f - b : 1.0f) * mute;
        rightGain = g * std::max (0.0f, b < 0.0f ? 1.0f - std::abs (b) : 1.0f) * mute;
    }

    std::shared_ptr<cmn::MultiBandEQ> AudioTrackData::getEq() const
    {
        const std::lock_guard<std::mutex> sl (eqLock);
        return eq;
    }

    void AudioTrackData::setEq (std::shared_ptr<cmn::MultiBandEQ> newEq)
    {
        const std::lock_guard<std::mutex> sl (eqLock);
        eq = std::move (newEq);
    }

    bool AudioTrackData::isEqActive() const
    {
        return getEq() != nullptr;
    }

    void AudioTrackData::copyFrom (const AudioTrackData& other)
    {
        muted = other.isMuted();
        gain = other.getGain();
        balance = other.getBalance();
        channelMode = other.getChannelMode();
        updateChannelGains();
        setEq (other.getEq());
    }

    bool AudioTrackData::readXml (SongFactory&, juce::ZipFile*, const juce::XmlElement&)
    {
        return false;
    }

    void AudioTrackData::writeXml (juce::ZipFile::Builder*, juce::XmlElement&) const
    {
    }
}
