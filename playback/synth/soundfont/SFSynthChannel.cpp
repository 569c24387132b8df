#include "playback/synth/soundfont/SFSynthChannel.h"

#include "playback/synth/soundfont/SfRenderEventQueue.h"
#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFont.h"
#include "playback/synth/soundfont/SoundFontManager.h"

#include <thread>

namespace pvl
{
    namespace
    {
        constexpr int drumBank = 128;
    }

    SFSynthChannel::SFSynthChannel (SfSynth* s, int id, SoundFont* f)
        : synth (s), fontId (id), font (f)
    {
        numberedFromOne = font != nullptr && font->getKind() == SoundFont::kindBank;
        gain.store (synth->getGain());

        for (size_t i = 0; i < shownPresets.size(); ++i)
            shownPresets[i].store (i < synth->channels.size() ? synth->channels[i]->preset : nullptr);
    }

    SFSynthChannel::~SFSynthChannel()
    {
        // Requests never applied still hold their preset acquisitions.
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            if (auto* p = commands[(size_t) (scope.startIndex1 + i)].preset)
                p->release();
        for (int i = 0; i < scope.blockSize2; ++i)
            if (auto* p = commands[(size_t) (scope.startIndex2 + i)].preset)
                p->release();

        font = nullptr;
        synth->allSoundsOff (midiChannel.load());
        SfSynth::destroy (synth);
    }

    std::shared_ptr<SFSynthChannel> SFSynthChannel::createInstance (const juce::File& file, bool stereo)
    {
        SfSynthSettings settings;
        settings.stereoOutputs = stereo ? 2 : 1;
        auto* synth = SfSynth::create (settings);

        if (synth == nullptr)
            return {};

        const int id = synth->loadSoundFont (file.getFullPathName());

        if (id == -1 || synth->fonts.empty())
        {
            SfSynth::destroy (synth);
            return {};
        }

        auto* font = dynamic_cast<SoundFont*> (synth->fonts.front().font);
        std::shared_ptr<SFSynthChannel> channel (new SFSynthChannel (synth, id, font));
        channel->selectProgram (0, 0);
        channel->applyPending();
        return channel;
    }

    //==============================================================================
    void SFSynthChannel::handleMidiMessage (const juce::MidiMessage& m)
    {
        const int ch = midiChannel.load (std::memory_order_relaxed);

        if (m.isNoteOn())
        {
            const int key = m.getNoteNumber(), velocity = m.getVelocity();
            if (juce::isPositiveAndBelow (key, 128) && juce::isPositiveAndBelow (velocity, 128))
                synth->noteOn (ch, key, velocity);
        }
        else if (m.isNoteOff (true))
        {
            if (juce::isPositiveAndBelow (m.getNoteNumber(), 128))
                synth->noteOff (ch, m.getNoteNumber());
        }
        else if (m.isAllNotesOff() || m.isAllSoundOff())
        {
            synth->allNotesOff (ch);
        }
        else if (m.isPitchWheel())
        {
            synth->pitchBend (ch, m.getPitchWheelValue());
        }
        else if (m.isAftertouch() || m.isChannelPressure())
        {
        }
        else if (m.isController())
        {
            const int number = m.getControllerNumber(), value = m.getControllerValue();
            if (juce::isPositiveAndBelow (number, 128) && juce::isPositiveAndBelow (value, 128))
            {
                synth->controlChange (ch, number, value);
                if (number == 121)
                    publishPreset (ch);
            }
        }
        else if (m.isProgramChange())
        {
            programChange (ch, m.getProgramChangeNumber());
        }
    }

    void SFSynthChannel::programChange (int ch, int program) noexcept
    {
        if (! numberedFromOne)
        {
            synth->programChange (ch, program, -1);
            publishPreset (ch);
            return;
        }

        // The built-in bank numbers its presets from 1: MIDI program p is the (p + 1)-th preset,
        // with the synthesizer's own fallbacks (the first kit, then bank 0).
        const auto& c = *synth->channels[(size_t) ch];
        const int bank = c.drum != 0 ? drumBank : c.getBank();
        auto* preset = font->findPreset (bank, program + 1);

        if (preset == nullptr && bank == drumBank)
            preset = font->findPreset (drumBank, 1);
        else if (preset == nullptr)
        {
            preset = font->findPreset (0, program + 1);
            if (preset == nullptr)
                preset = font->findPreset (0, 1);
        }

        synth->selectPreset (ch, preset, program);
        publishPreset (ch);
    }

    void SFSynthChannel::publishPreset (int ch) noexcept
    {
        shownPresets[(size_t) ch].store (synth->channels[(size_t) ch]->preset);
    }

    void SFSynthChannel::processBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
    {
        const int n = buffer.getNumSamples();
        buffer.clear();

        rendering.store (true);

        if (claimed.load())
        {
            rendering.store (false);
            return;
        }

        {
            const SoundFontManager::RenderThreadScope renderThread;
            applyPending();

            int position = 0;
            for (const auto metadata : midi)
            {
                const int at = juce::jlimit (position, n, metadata.samplePosition);
                renderRange (buffer, position, at);
                position = at;
                handleMidiMessage (metadata.getMessage());
            }
            renderRange (buffer, position, n);
        }

        rendering.store (false);
    }

    void SFSynthChannel::renderRange (juce::AudioBuffer<float>& buffer, int start, int end) noexcept
    {
        if (end <= start)
            return;

        auto* left = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0, start) : nullptr;
        auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1, start) : nullptr;
        synth->writeFloat (end - start, left, right);
    }

    //==============================================================================
    void SFSynthChannel::post (const Command& command)
    {
        if (fifo.getFreeSpace() > 0)
        {
            const auto scope = fifo.write (1);
            commands[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = command;
            return;
        }

        // Nothing has rendered for a long while: take the synthesizer, run what waits, then this.
        claimed.store (true);
        while (rendering.load())
            std::this_thread::yield();
        applyPending();
        apply (command);
        claimed.store (false);
    }

    void SFSynthChannel::applyPending() noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            apply (commands[(size_t) (scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            apply (commands[(size_t) (scope.startIndex2 + i)]);
    }

    void SFSynthChannel::apply (const Command& command) noexcept
    {
        switch (command.type)
        {
            case selectPresetCommand:
                synth->selectPreset (command.channel, command.preset, command.program);
                publishPreset (command.channel);
                break;
            case gainCommand:
                synth->setGain ((float) command.value);
                break;
            case sampleRateCommand:
                synth->setSampleRate ((float) command.value);
                break;
            case resetCommand:
                synth->allSoundsOff (command.channel);
                synth->queue->post (SfRenderOp::resetReverb, synth->queue->mixer, 0, 0.0f);
                synth->queue->post (SfRenderOp::resetChorus, synth->queue->mixer, 0, 0.0f);
                break;
        }
    }

    //==============================================================================
    bool SFSynthChannel::selectProgram (int bankIndex, int programIndex)
    {
        if (font == nullptr || ! juce::isPositiveAndBelow (bankIndex, getNumBanks())
             || ! juce::isPositiveAndBelow (programIndex, getNumPrograms (bankIndex)))
            return false;

        const auto& bank = *font->banks[(size_t) bankIndex];
        const auto& entry = *bank.presets[(size_t) programIndex];
        const int number = entry.getProgramNumber();

        // Acquiring loads the preset's samples here, before the rendering thread sees it.
        auto* preset = font->findPreset (bank.bankNumber, number);

        if (preset == nullptr)
            return false;

        Command c;
        c.type = selectPresetCommand;
        c.channel = midiChannel.load();
        c.program = juce::jlimit (0, 127, numberedFromOne ? number - 1 : number);
        c.preset = preset;
        shownPresets[(size_t) c.channel].store (preset);
        post (c);
        return true;
    }

    int SFSynthChannel::positionOfPreset (const ISoundFontPreset* preset, int* bankIndex) const noexcept
    {
        if (font == nullptr || preset == nullptr)
            return -1;

        for (size_t b = 0; b < font->banks.size(); ++b)
        {
            const auto& presets = font->banks[b]->presets;
            for (size_t p = 0; p < presets.size(); ++p)
                if (presets[p].get() == preset)
                {
                    if (bankIndex != nullptr)
                        *bankIndex = (int) b;
                    return (int) p;
                }
        }

        return -1;
    }

    int SFSynthChannel::getCurrentBankIndex() const
    {
        int bank = -1;
        positionOfPreset (shownPresets[(size_t) midiChannel.load()].load(), &bank);
        return bank;
    }

    int SFSynthChannel::getCurrentProgramIndex() const
    {
        return positionOfPreset (shownPresets[(size_t) midiChannel.load()].load(), nullptr);
    }

    int SFSynthChannel::getNumBanks() const
    {
        return font != nullptr ? (int) font->banks.size() : 0;
    }

    int SFSynthChannel::getBankNumber (int bankIndex) const
    {
        return juce::isPositiveAndBelow (bankIndex, getNumBanks()) ? font->banks[(size_t) bankIndex]->bankNumber : 0;
    }

    int SFSynthChannel::getNumPrograms (int bankIndex) const
    {
        return juce::isPositiveAndBelow (bankIndex, getNumBanks()) ? (int) font->banks[(size_t) bankIndex]->presets.size() : 0;
    }

    juce::String SFSynthChannel::getProgramName (int bankIndex, int programIndex) const
    {
        if (! juce::isPositiveAndBelow (programIndex, getNumPrograms (bankIndex)))
            return {};

        return font->getPresetName (bankIndex, programIndex);
    }

    juce::String SFSynthChannel::getFileName() const
    {
        return font != nullptr ? font->getFileName() : juce::String();
    }

    void SFSynthChannel::setGain (float newGain)
    {
        const float g = juce::jlimit (0.0f, 10.0f, newGain);
        gain.store (g);
        Command c;
        c.type = gainCommand;
        c.value = g;
        post (c);
    }

    void SFSynthChannel::setSampleRate (double rate)
    {
        Command c;
        c.type = sampleRateCommand;
        c.value = rate;
        post (c);
    }

    void SFSynthChannel::setChannel (int n) noexcept
    {
        midiChannel.store (juce::jlimit (0, 15, n - 1));
    }

    void SFSynthChannel::reset()
    {
        Command c;
        c.type = resetCommand;
        c.channel = midiChannel.load();
        post (c);
    }
}
