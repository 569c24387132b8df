#include "playback/synth/soundfont/SfChannel.h"

#include "playback/synth/soundfont/ISoundFontPreset.h"
#include "playback/synth/soundfont/SfSynth.h"

#include <new>

namespace pvl
{
    SfTuning* SfTuning::create (int bank, int program) noexcept
    {
        auto* t = new (std::nothrow) SfTuning();
        if (t == nullptr)
            return nullptr;
        t->bank = bank;
        t->program = program;
        for (int i = 0; i < 128; ++i)
            t->pitch[i] = i * 100.0;
        return t;
    }

    void SfTuning::ref (SfTuning* t) noexcept
    {
        if (t != nullptr)
            ++t->refCount;
    }

    int SfTuning::unref (SfTuning* t, int n) noexcept
    {
        if (t == nullptr)
            return 0;
        t->refCount -= n;
        if (t->refCount == 0)
        {
            if (! t->pooled)
                delete t;
            return 1;
        }
        return 0;
    }

    SfChannel* SfChannel::create (SfSynth* synth, int number) noexcept
    {
        auto* c = new (std::nothrow) SfChannel();
        if (c == nullptr)
            return nullptr;
        c->synth = synth;
        c->number = number;
        c->init();
        c->resetControllers (false);
        return c;
    }

    void SfChannel::destroy (SfChannel* c) noexcept
    {
        if (c == nullptr)
            return;
        if (c->preset != nullptr)
            c->preset->release();
        SfTuning::unref (c->tuning, 1);
        delete c;
    }

    void SfChannel::init() noexcept
    {
        sostenutoOrder = 0;
        if (number == 9)
        {
            drum = 1;
            fontBankProgram = 128u << 8;
        }
        else
        {
            drum = 0;
            fontBankProgram = 0;
        }
        if (synth != nullptr)
            setPreset (synth->findPreset (drum != 0 ? 128 : 0, 0));
        interpolation = 4;
        tuningBank = tuningProgram = nrpnSelect = nrpnActive = 0;
        if (tuning != nullptr)
        {
            SfTuning::unref (tuning, 1);
            tuning = nullptr;
        }
    }

    void SfChannel::resetControllers (bool allControllersOff) noexcept
    {
        keyPressure = 0;
        channelPressure = 0;
        pitchBend = 8192;
        for (int i = 0; i < sfGenCount; ++i)
        {
            genOffset[i] = 0.0f;
            genAbsolute[i] = 0;
        }

        for (int i = 0; i < 128; ++i)
        {
            if (allControllersOff)
            {
                const bool keep = i == 0 || i == 32 || i == 7 || i == 39 || i == 10 || i == 42
                               || (i >= 70 && i <= 79) || (i >= 91 && i <= 95) || i >= 120;
                if (! keep)
                    cc[i] = 0;
            }
            else
            {
                cc[i] = 0;
            }
        }
        cc[100] = cc[101] = cc[98] = cc[99] = 127;
        cc[11] = cc[43] = 127;

        if (! allControllersOff)
        {
            pitchWheelSensitivity = 2;
            for (int i = 70; i <= 79; ++i)
                cc[i] = 64;
            cc[7] = 100;
            cc[39] = 0;
            cc[10] = 64;
            cc[42] = 0;
        }
    }

    int SfChannel::setPreset (ISoundFontPreset* newPreset) noexcept
    {
        if (preset != nullptr)
        {
            auto* old = preset;
            preset = nullptr;
            old->notify (1, number);
            auto* font = synth != nullptr ? synth->fontOfPreset (old) : nullptr;
            old->release();
            if (font != nullptr)
                synth->releaseFont (font);
        }
        preset = newPreset;
        if (preset != nullptr)
            preset->notify (0, number);
        return 0;
    }

    void SfChannel::setFontAndProgram (int fontId, int program) noexcept
    {
        if (fontId != -1)
            fontBankProgram = (fontBankProgram & 0x3FFFFFu) | ((uint32_t) fontId << 22);
        if (program != -1)
            fontBankProgram = (fontBankProgram & ~0xFFu) | ((uint32_t) program & 0xFF);
    }

    void SfChannel::bankSelectMsb (int value) noexcept
    {
        const int style = synth != nullptr ? synth->bankSelectStyle : 0;
        switch (style)
        {
            case 1:
                if (drum == 0)
                    setBank (value);
                break;
            case 2:
                drum = value >= 120 ? 1 : 0;
                break;
            case 3:
                if (drum == 0)
                    setBank (value * 128 + (getBank() & 0x7F));
                break;
            default:
                break;
        }
    }

    void SfChannel::bankSelectLsb (int value) noexcept
    {
        const int style = synth != nullptr ? synth->bankSelectStyle : 0;
        if (style == 2)
            setBank (value);
        else if (style == 3)
            setBank ((getBank() & ~0x7F) | (value & 0x7F));
    }

    void SfChannel::getFontBankProgram (int* fontId, int* bank, int* program) const noexcept
    {
        if (fontId != nullptr)
            *fontId = (int) (fontBankProgram / 4194304u);
        if (bank != nullptr)
            *bank = getBank();
        if (program != nullptr)
            *program = (int) (fontBankProgram & 0xFF);
    }
}
