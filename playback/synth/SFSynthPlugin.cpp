#include "playback/synth/SFSynthPlugin.h"

#include "playback/synth/soundfont/SFSynthChannel.h"
#include "playback/synth/soundfont/SoundFont.h"

#include <sys/stat.h>

#include <thread>

namespace pvl
{
    SFSynthPlugin::SFSynthPlugin() = default;

    SFSynthPlugin::~SFSynthPlugin()
    {
        publish (nullptr);
    }

    void SFSynthPlugin::publish (std::shared_ptr<SFSynthChannel> newChannel)
    {
        auto old = std::move (channel);
        channel = std::move (newChannel);
        liveChannel.store (channel.get());

        // A block that read the old channel before the swap finishes with it before it goes.
        const auto generation = renderGeneration.load();
        while (activeRenders.load() != 0 && renderGeneration.load() == generation)
            std::this_thread::yield();

        old.reset();
    }

    bool SFSynthPlugin::isLoadablePath (const juce::File& file)
    {
        if (file.getFullPathName() == SoundFont::getBuiltInBankPath())
            return true;

        // Paths come from song files: only regular files are opened (a pipe or a device could
        // block or never end).
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    bool SFSynthPlugin::loadSoundFont (const juce::File& file)
    {
        auto created = isLoadablePath (file) ? SFSynthChannel::createInstance (file, stereo) : nullptr;

        if (created == nullptr)
        {
            errorText = juce::String (loadErrorText).replace ("_FPN_", "\n" + file.getFullPathName());
            return false;
        }

        if (getSampleRate() > 0.0)
            created->setSampleRate (getSampleRate());

        publish (std::move (created));
        const auto previous = std::exchange (soundFontFile, file.getFullPathName());
        errorText = {};

        if (! previous.equalsIgnoreCase (soundFontFile))
            soundFontChanged();

        return true;
    }

    void SFSynthPlugin::setGain (float gain)
    {
        if (channel != nullptr)
            channel->setGain (juce::jlimit (0.0f, 10.0f, gain));
    }

    float SFSynthPlugin::getGain() const
    {
        return channel != nullptr ? channel->getGain() : 0.0f;
    }

    //==============================================================================
    void SFSynthPlugin::resetState()
    {
        SynthPluginBase::resetState();
        errorText = notLoadedText;
    }

    void SFSynthPlugin::prepareToPlay (double sampleRate, int)
    {
        keyboardState.reset();

        if (channel != nullptr)
            channel->setSampleRate (sampleRate);
    }

    void SFSynthPlugin::reset()
    {
        if (channel != nullptr)
            channel->reset();
    }

    void SFSynthPlugin::renderSynth (int, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        activeRenders.fetch_add (1);

        if (auto* live = liveChannel.load())
            live->processBlock (buffer, midi);

        renderGeneration.fetch_add (1);
        activeRenders.fetch_sub (1);
    }

    int SFSynthPlugin::getNumPrograms()
    {
        if (channel == nullptr)
            return 0;

        const int b = channel->getCurrentBankIndex();
        return b < 0 ? 0 : channel->getNumPrograms (b);
    }

    int SFSynthPlugin::getCurrentProgram()
    {
        return channel != nullptr ? channel->getCurrentProgramIndex() : -1;
    }

    void SFSynthPlugin::setCurrentProgram (int newProgram)
    {
        if (channel != nullptr)
            channel->selectProgram (channel->getCurrentBankIndex(), newProgram);

        if (std::exchange (program, newProgram) != newProgram)
            sendChangeMessage();
    }

    const juce::String SFSynthPlugin::getProgramName (int index)
    {
        return channel != nullptr ? channel->getProgramName (channel->getCurrentBankIndex(), index) : juce::String();
    }

    int SFSynthPlugin::getMidiChannel()
    {
        return channel != nullptr ? channel->getChannel() : 1;
    }

    void SFSynthPlugin::setMidiChannel (int n)
    {
        if (channel == nullptr || n == channel->getChannel())
            return;

        channel->setChannel (n);
        sendChangeMessage();
    }

    int SFSynthPlugin::getNumBanks()
    {
        return channel != nullptr ? channel->getNumBanks() : 0;
    }

    juce::String SFSynthPlugin::getBankName (int index)
    {
        return channel != nullptr ? "Bank # " + juce::String (channel->getBankNumber (index)) : juce::String();
    }

    int SFSynthPlugin::getBank()
    {
        return channel != nullptr ? channel->getCurrentBankIndex() : -1;
    }

    void SFSynthPlugin::setBank (int newBank)
    {
        if (channel != nullptr)
            channel->selectProgram (newBank, 0);

        if (std::exchange (bank, newBank) != newBank)
            sendChangeMessage();
    }

    void SFSynthPlugin::saveExtraState (juce::XmlElement& state)
    {
        state.setAttribute ("soundFont", soundFontFile);
        state.setAttribute ("gain", (double) getGain());
        SynthPluginBase::saveExtraState (state);
    }

    void SFSynthPlugin::loadExtraState (const juce::XmlElement& state)
    {
        const auto path = state.getStringAttribute ("soundFont", soundFontFile);

        // A path that names no file is not handed to the file system's path parser.
        if (juce::File::isAbsolutePath (path))
            loadSoundFont (juce::File (path));
        else
            errorText = juce::String (loadErrorText).replace ("_FPN_", "\n" + path);

        setGain ((float) state.getDoubleAttribute ("gain", 1.0));
        SynthPluginBase::loadExtraState (state);
    }
}
