#include "playback/synth/InternalMidiSynth.h"

#include "playback/synth/InternalMidiSynthEditor.h"
#include "playback/synth/soundfont/SFSynthChannel.h"
#include "playback/synth/soundfont/SoundFont.h"
#include "score/model/GeneralMidiTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    InternalMidiSynth::InternalMidiSynth (double sampleRate, bool forCatalogue)
        : builtInFile (SoundFont::getBuiltInBankPath())
    {
        if (forCatalogue)
            return;

        if (! loadSoundFont (juce::File (builtInFile)))
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't load",
                                                    "Couldn't load a default sound bank!");

        if (channel != nullptr && sampleRate > 0.0)
            channel->setSampleRate (sampleRate);

        soundFontChanged();

        if (melodicProgramCount > 0 && channel->selectProgram (melodicBankIndex, 0))
            if (std::exchange (program, drumProgramCount) != drumProgramCount)
                sendChangeMessage();
    }

    InternalMidiSynth::~InternalMidiSynth() = default;

    juce::AudioProcessorEditor* InternalMidiSynth::createEditor()
    {
        return new InternalMidiSynthEditor (*this);
    }

    void InternalMidiSynth::soundFontChanged()
    {
        program = -1;
        bank = 0;
        drumBankIndex = melodicBankIndex = -1;
        drumProgramCount = melodicProgramCount = 0;

        if (channel != nullptr)
        {
            for (int i = 0; i < channel->getNumBanks(); ++i)
            {
                if (channel->getBankNumber (i) == 128)
                {
                    drumBankIndex = i;
                    drumProgramCount = juce::jmin (1, channel->getNumPrograms (i));
                }
                else if (channel->getBankNumber (i) == 0)
                {
                    melodicBankIndex = i;
                    melodicProgramCount = channel->getNumPrograms (i);
                }
            }
        }

        sendChangeMessage();
    }

    void InternalMidiSynth::setCurrentProgram (int k)
    {
        if (channel == nullptr || k < 0)
            return;

        bool selected = false;

        if (k < drumProgramCount)
            selected = channel->selectProgram (drumBankIndex, k);
        else if (k < drumProgramCount + melodicProgramCount)
            selected = channel->selectProgram (melodicBankIndex, k - drumProgramCount);

        if (selected && std::exchange (program, k) != k)
            sendChangeMessage();
    }

    const juce::String InternalMidiSynth::getProgramName (int k)
    {
        if (k < 0 || channel == nullptr)
            return {};

        if (k < drumProgramCount)
        {
            const auto& instruments = getMidiInstruments();
            return instruments.empty() ? juce::String() : instruments.front().getName();
        }

        if (k < drumProgramCount + melodicProgramCount)
            return channel->getProgramName (melodicBankIndex, k - drumProgramCount);

        return {};
    }

    juce::String InternalMidiSynth::getSoundFontFile()
    {
        return soundFontFile.equalsIgnoreCase (builtInFile) ? juce::String ("Default") : soundFontFile;
    }

    void InternalMidiSynth::saveExtraState (juce::XmlElement& state)
    {
        state.setAttribute ("program", getCurrentProgram());
    }

    void InternalMidiSynth::loadExtraState (const juce::XmlElement& state)
    {
        setCurrentProgram (state.getIntAttribute ("program", 0));
    }
}
