#include "score/model/AudioTrackData.h"
#include "score/model/ModelDspHook.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

#include <cmath>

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
        const auto current = getEq();

        if (current == nullptr)
            return false;

        auto* hook = ModelDspHook::get();
        return hook == nullptr || hook->isEqualizerActive (*current);
    }

    namespace
    {
        constexpr const char* audioFolder = "audio/";
        constexpr const char* eqTag = "eq_fx";

        /** Copies a block; JUCE's assignment would hand a null pointer to memcpy for an empty one. */
        void copyBlock (juce::MemoryBlock& target, const juce::MemoryBlock& source)
        {
            if (source.isEmpty())
                target.reset();
            else
                target = source;
        }
    }

    void AudioTrackData::setFileData (const juce::MemoryBlock& data, const juce::String& displayName)
    {
        // FNV-1a over the bytes: equal audio gets the same entry name.
        juce::uint64 hash = 0xcbf29ce484222325ull;

        for (size_t i = 0; i < data.getSize(); ++i)
            hash = (hash ^ (juce::uint8) data[i]) * 0x100000001b3ull;

        copyBlock (fileData, data);
        name = displayName;
        dataFileName = juce::String::toHexString ((juce::int64) hash) + ".snd";
    }

    void AudioTrackData::changeTimeOffset (double seconds)
    {
        setTimeOffset (seconds);
        flushBuffers();
    }

    double AudioTrackData::getLengthInSeconds() const
    {
        return 0.0;
    }

    void AudioTrackData::copyFrom (const AudioTrackData& other)
    {
        copyBlock (fileData, other.fileData);
        name = other.name;
        dataFileName = other.dataFileName;
        timeOffset = other.timeOffset;
        barPositions = other.barPositions;
        timePositions = other.timePositions;
        eqState = other.eqState != nullptr ? std::make_unique<juce::XmlElement> (*other.eqState) : nullptr;

        muted = other.isMuted();
        gain = other.getGain();
        balance = other.getBalance();
        channelMode = other.getChannelMode();
        updateChannelGains();

        // The copy gets an equaliser of its own with the same settings: one equaliser run by two
        // tracks would mix their filter states.
        auto* hook = ModelDspHook::get();
        const auto otherEq = other.getEq();
        std::shared_ptr<cmn::MultiBandEQ> copy;

        if (otherEq != nullptr && hook != nullptr && (copy = hook->createEqualizer()) != nullptr)
        {
            juce::XmlElement state ("audio");
            hook->writeEqualizer (*otherEq, state);
            hook->readEqualizer (*copy, state);
        }

        setEq (copy != nullptr ? copy : otherEq);
    }

    bool AudioTrackData::readXml (SongFactory& factory, juce::ZipFile* archive, const juce::XmlElement& element)
    {
        const auto file = element.getStringAttribute ("data_file");

        // The entry name comes from the file: it must name an entry inside "audio/" and nothing
        // beside or above it.
        if (file.isEmpty() || file.containsAnyOf ("/\\") || file.contains (".."))
            return false;

        juce::MemoryBlock data;

        if (! ModelXml::readArchiveEntry (archive, audioFolder + file, data, maxFileBytes))
            return false;

        if (element.hasAttribute ("data_len") && element.getStringAttribute ("data_len").getLargeIntValue() != (juce::int64) data.getSize())
            return false;

        fileData = std::move (data);
        dataFileName = file;
        name = element.getStringAttribute ("name");
        timeOffset = element.getDoubleAttribute ("time_offset", 0.0);
        barPositions = element.getStringAttribute ("bars");

        if (! std::isfinite (timeOffset))
            timeOffset = 0.0;

        const auto linearGain = element.getDoubleAttribute ("gain", 1.0);
        setGain (std::isfinite (linearGain) ? (float) juce::jlimit (0.0, 100.0, linearGain) : 1.0f);
        setChannelMode (ModelXml::getIntInRange (element, "channel_mode", bothChannels, bothChannels, rightChannel));
        updateChannelGains();

        if (auto* state = element.getChildByName (eqTag))
        {
            // A real equaliser reads its state; without one the element is kept as it was.
            auto* hook = ModelDspHook::get();
            auto equaliser = hook != nullptr ? factory.createEqualizer() : nullptr;

            if (equaliser != nullptr)
            {
                hook->readEqualizer (*equaliser, element);
                setEq (std::move (equaliser));
                eqState.reset();
            }
            else
            {
                eqState = std::make_unique<juce::XmlElement> (*state);
            }
        }

        return true;
    }

    void AudioTrackData::writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const
    {
        element.setAttribute ("name", name);
        element.setAttribute ("data_file", dataFileName);
        element.setAttribute ("data_len", juce::String ((juce::int64) fileData.getSize()));
        element.setAttribute ("time_offset", timeOffset);
        element.setAttribute ("gain", (double) getGain());
        element.setAttribute ("channel_mode", getChannelMode());

        if (barPositions.isNotEmpty())
            element.setAttribute ("bars", barPositions);

        auto* hook = ModelDspHook::get();

        if (const auto current = getEq(); current != nullptr && hook != nullptr)
            hook->writeEqualizer (*current, element);
        else if (eqState != nullptr)
            element.addChildElement (new juce::XmlElement (*eqState));

        // Audio files are compressed already: stored as they are.
        if (archive != nullptr && dataFileName.isNotEmpty())
            archive->addEntry (new juce::MemoryInputStream (fileData, true), 0, audioFolder + dataFileName,
                               juce::Time::getCurrentTime());
    }
}
