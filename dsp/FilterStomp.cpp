#include "dsp/FilterStomp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr double rampSeconds = 0.05;
        constexpr int shaperOversamplingIndex = 1;

        struct StageSetting
        {
            int type;
            float q;
            float frequency;
            int order;
        };

        // Stages 1 to 7 of each model; stages 3 to 6 always run one section, stage 5 always q 1.
        constexpr StageSetting modelStages[FilterStomp::numModels + 1][7] = {
            { { 1, 1.0f, 80, 0 },      { 1, 1.0f, 630, 0 },    { 1, 1.0f, 220, 0 },    { 0, 1.0f, 720, 0 },   { 1, 1, 1500, 0 }, { 4, 1.0f, 720, 0 },   { 0, 1.0f, 500, 0 } },
            { { 4, 2.95f, 1000, 0 },   { 0, 0.707f, 6000, 2 }, { 4, 4.5f, 324.5f, 0 }, { 4, 1.77f, 6000, 0 }, { 1, 1, 4000, 0 }, { 4, 2.0f, 1000, 0 },  { 4, 3.8f, 128, 0 } },
            { { 0, 1.0f, 5000, 3 },    { 1, 1.0f, 60, 0 },     { 1, 1.0f, 1539, 0 },   { 0, 1.77f, 6000, 0 }, { 0, 1, 1000, 0 }, { 4, 2.0f, 700, 0 },   { 0, 0.5f, 328, 1 } },
            { { 0, 1.0f, 5000, 3 },    { 1, 1.0f, 33, 0 },     { 1, 1.0f, 861, 0 },    { 0, 1.77f, 6000, 0 }, { 0, 1, 1000, 0 }, { 4, 2.0f, 700, 0 },   { 0, 0.5f, 328, 1 } },
            { { 0, 1.0f, 5000, 3 },    { 1, 1.0f, 33, 0 },     { 1, 1.0f, 861, 0 },    { 0, 1.77f, 6000, 0 }, { 0, 1, 1000, 0 }, { 4, 2.0f, 700, 0 },   { 0, 0.5f, 328, 1 } },
            { { 4, 0.43f, 6735.4f, 0 }, { 0, 0.707f, 6000, 2 }, { 4, 7.17f, 517, 0 },   { 4, 6.68f, 48, 0 },   { 1, 1, 4000, 0 }, { 4, 1.15f, 1017, 0 }, { 4, 3.16f, 107, 0 } },
            { { 4, 2.8f, 952.53f, 0 }, { 0, 0.707f, 6000, 2 }, { 4, 2.16f, 4894, 0 },  { 4, 14.62f, 105, 0 }, { 1, 1, 4000, 0 }, { 4, 1.15f, 1017, 0 }, { 4, 3.11f, 105.5f, 0 } },
            { { 1, 1.0f, 80, 0 },      { 0, 1.0f, 4500, 1 },   { 1, 1.0f, 40, 0 },     { 0, 1.0f, 2, 0 },     { 1, 1, 397, 0 },  { 4, 4.0f, 515, 0 },   { 0, 1.0f, 295, 0 } },
            // any other model number
            { { 1, 1.0f, 80, 0 },      { 1, 1.0f, 708, 0 },    { 1, 1.0f, 30, 0 },     { 0, 1.0f, 720, 0 },   { 1, 1, 1500, 0 }, { 4, 1.0f, 720, 0 },   { 0, 1.0f, 500, 0 } },
        };

        // The stages as built, before any model: types and frequencies, q 1, one section.
        constexpr StageSetting builtStages[7] = {
            { OnePoleHighPass, 1, 80, 0 }, { OnePoleHighPass, 1, 630, 0 }, { OnePoleHighPass, 1, 220, 0 },
            { OnePoleLowPass, 1, 720, 0 }, { OnePoleHighPass, 1, 1500, 0 }, { BandPass, 1, 1000, 0 },
            { OnePoleLowPass, 1, 500, 0 },
        };

        constexpr float postShaperHz = 6000.0f;
        constexpr float postShaperQ = 0.70710677f;

        constexpr int presets[FilterStomp::numPresets][FilterStomp::numParameters] = {
            { 80,  32,   0, 32,  10, 0 },
            { 48,  10,  -6, 55,  85, 1 },
            { 48, -22,  -6, 38,  12, 1 },
            { 48, -20,   0,  0,  70, 2 },
            { 50,  64,   0,  0, 110, 4 },
            { 38,   6,   6,  6, 105, 5 },
            { 48,   0, -12,  0, 127, 6 },
            { 48,   0,   0,  0, 127, 7 },
        };

        float toneMix (int v, float previous) noexcept
        {
            if (v > 0)  return static_cast<float> (v) / 32.0f;
            if (v < 0)  return static_cast<float> (v) / 64.0f;
            return previous;
        }

        float driveGainFor (int v) noexcept
        {
            return std::pow (10.0f, (50.0f * static_cast<float> (v) / 127.0f - 50.0f) / 20.0f);
        }
    }

    FilterStomp::FilterStomp (float sr, int size)
        : FilterBase (sr, size)
    {
        for (auto* c : { &left, &right })
        {
            for (int s = 0; s < 7; ++s)
                initFilterSection (c->stages[s], sr, builtStages[s].type, builtStages[s].frequency, builtStages[s].q, 0);

            initFilterSection (c->stages[7], sr, OnePoleLowPass, postShaperHz, postShaperQ, 1);

            c->firstShaper = std::make_unique<WaveShaper> (sr, shaperOversamplingIndex, std::max (1, size));
            c->secondShaper = std::make_unique<WaveShaper> (sr, shaperOversamplingIndex, std::max (1, size));
            c->driveAmount.reset (static_cast<double> (sr), rampSeconds);
            c->driveAmount.setCurrentAndTargetValue (0.0f);
        }

        fixedAmount1.setCurrentAndTargetValue (1.0f / 127.0f);
        fixedAmount20.setCurrentAndTargetValue (20.0f / 127.0f);
        fixedAmount25.setCurrentAndTargetValue (25.0f / 127.0f);

        values[level] = 50;
        levelGain = 50.0f / 127.0f;
        values[model] = 0;
        values[drive] = 0;
        driveGain = driveGainFor (0);

        for (int i = 0; i < numParameters; ++i)
            setParameter (i, presets[1][i]);

        presetIndex = 1;
        reset();
    }

    FilterStomp::~FilterStomp() = default;

    void FilterStomp::setSampleRate (float newSampleRate)
    {
        FilterBase::setSampleRate (newSampleRate);

        for (auto* c : { &left, &right })
        {
            const float target = c->driveAmount.getTargetValue();
            c->driveAmount.reset (static_cast<double> (newSampleRate), rampSeconds);
            c->driveAmount.setCurrentAndTargetValue (target);
        }
    }

    void FilterStomp::reset()
    {
        for (auto* c : { &left, &right })
        {
            for (auto& s : c->stages)
                resetFilterSection (s);

            c->firstShaper->reset();
            c->secondShaper->reset();
        }
    }

    void FilterStomp::setParameter (int index, int value)
    {
        if (index >= 0 && index < numParameters)
        {
            values[index] = value;

            switch (index)
            {
                case level:     levelGain = static_cast<float> (value) / 127.0f; break;
                case treble:    trebleMix = toneMix (value, trebleMix); break;
                case middle:    middleMix = toneMix (value, middleMix); break;
                case bass:      bassMix = toneMix (value, bassMix); break;

                case drive:
                {
                    const float amount = juce::jlimit (0.0f, 1.0f, static_cast<float> (value) / 127.0f);
                    left.driveAmount.setTargetValue (amount);
                    right.driveAmount.setTargetValue (amount);
                    driveGain = driveGainFor (value);
                    break;
                }

                case model:
                default:
                    configureModel (value);
                    break;
            }
        }

        updateModelSettings();
    }

    int FilterStomp::getParameter (int index) const
    {
        return index >= 0 && index < numParameters ? values[index] : 0;
    }

    void FilterStomp::setPreset (int index)
    {
        if (applyPresetRow (index, &presets[0][0], numPresets, numParameters))
            reset();
    }

    void FilterStomp::configureModel (int m)
    {
        modelNumber = m;
        const auto& row = modelStages[m >= 0 && m < numModels ? m : numModels];

        for (int s = 0; s < 7; ++s)
        {
            const auto& setting = row[s];

            for (auto* c : { &left, &right })
            {
                auto& section = c->stages[s];
                setFilterType (section, setting.type);
                setFilterQAndFrequency (section, setting.frequency, s == 4 ? 1.0f : setting.q);
                setFilterOrder (section, setting.order);
                resetFilterSection (section);
                computeFilterCoefficients (section);
            }
        }

        switch (m)
        {
            case 1:         feedC = 110; stage3Mix = 10; stage4Mix = 3; break;
            case 2:         feedA = 268; feedB = 3000; break;
            case 3:
            case 4:         feedA = 100; feedB = 1700; break;
            case 5:         feedC = 110; stage3Mix = 1; stage4Mix = 10; trebleScale = 11; middleScale = 11; bassScale = 22; break;
            case 6:         feedC = 100; stage3Mix = 3.3f; stage4Mix = 7; trebleScale = 10; middleScale = 11; bassScale = 3.33f; break;
            default:        break;
        }
    }

    void FilterStomp::setStageFrequency (int stage, float hz)
    {
        updateFilterFrequency (left.stages[stage - 1], hz);
        updateFilterFrequency (right.stages[stage - 1], hz);
    }

    void FilterStomp::updateModelSettings()
    {
        const float p1 = static_cast<float> (values[treble]);
        const float p2 = static_cast<float> (values[middle]);
        const float p3 = static_cast<float> (values[bass]);

        switch (modelNumber)
        {
            case 0:
                setStageFrequency (5, trebleMix * 1733.0f + 2533.0f);
                if (trebleMix > 0.0f)
                    trebleMix = p1 * 0.125f;
                break;

            case 1:
                setStageFrequency (5, trebleMix * 2500.0f + 3333.0f);
                if (trebleMix > 0.0f)
                    trebleMix = p1 * 0.0625f;
                if (bassMix > 0.0f)
                    bassMix = p3 / 18.0f;
                break;

            case 4:
                setStageFrequency (2, driveGain * 700.0f + 20.0f);
                feedA = 212;
                setStageFrequency (5, trebleMix * 3173.0f + 3653.0f);
                break;

            case 2:
            case 3:
                setStageFrequency (5, trebleMix * 3173.0f + 3653.0f);
                break;

            case 5:
            case 6:
                setStageFrequency (5, trebleMix * 3173.0f + 3653.0f);
                if (trebleMix > 0.0f)
                    trebleMix = p1 * trebleScale / 64.0f;
                if (bassMix > 0.0f)
                    bassMix = p3 * bassScale / 64.0f;
                if (middleMix > 0.0f)
                    middleMix = p2 * middleScale / 64.0f;
                break;

            case 7:
                trebleMix = (p1 + 64.0f) / 127.0f;
                setStageFrequency (1, driveGain * 200.0f + 40.0f);
                if (middleMix > 0.0f)
                    middleMix = p2 * 0.125f;
                bassMix = p3 / 64.0f;
                setStageFrequency (2, 1085.0f - bassMix * 1000.0f);
                break;

            default:
                break;
        }
    }

    void FilterStomp::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n <= 0)
            return;

        const size_t bytes = sizeof (float) * static_cast<size_t> (n);
        const bool inModelRange = modelNumber >= 0 && modelNumber < numModels;

        // The right input first: in a stereo buffer with a mono input it is the left output.
        if (outRight != nullptr && inRight != nullptr && inRight != outRight)
            std::memmove (outRight, inRight, bytes);

        if (inLeft != outLeft)
            std::memmove (outLeft, inLeft, bytes);

        if (inModelRange)
        {
            processChannel (left, outLeft, n);

            if (outRight != nullptr && inRight != nullptr)
                processChannel (right, outRight, n);
        }

        if (outRight != nullptr && inRight == nullptr)
            std::memmove (outRight, outLeft, bytes);
    }

    void FilterStomp::processChannel (Channel& c, float* x, int n)
    {
        FilterSection* st = c.stages;     // st[k - 1] is stage k
        auto block = [&] (int stage) { processFilterBlock (st[stage - 1], x, n); };
        auto sample = [&] (int stage, float v) { return processFilterSample (st[stage - 1], v); };

        switch (modelNumber)
        {
            case 0:
                block (3);
                c.firstShaper->process (x, n, 28, fixedAmount20, true);
                block (8);
                block (2);
                c.secondShaper->process (x, n, 28, c.driveAmount, true);
                block (4);

                for (int i = 0; i < n; ++i)
                {
                    const float v = x[i];
                    x[i] = levelGain * 0.5f * (v + bassMix * sample (7, v) + middleMix * sample (6, v) + trebleMix * sample (5, v));
                }
                break;

            case 2:
            case 3:
            case 4:
            {
                block (1);

                for (int i = 0; i < n; ++i)
                {
                    const float x0 = x[i];

                    if (modelNumber == 4)
                        x[i] = x0 + sample (2, feedA * driveGain * x0);
                    else
                        x[i] = x0 + sample (2, feedA * driveGain * x0) + sample (3, driveGain * feedB * x0);
                }

                c.firstShaper->process (x, n, 24, fixedAmount1, true);
                block (8);
                c.secondShaper->process (x, n, modelNumber == 4 ? 29 : 23, fixedAmount1, false);

                for (int i = 0; i < n; ++i)
                {
                    const float v = x[i];
                    x[i] = 0.5f * sample (5, levelGain * (v + bassMix * sample (7, v) + middleMix * sample (6, v)));
                }
                break;
            }

            case 7:
                block (2);
                block (1);
                c.firstShaper->process (x, n, 19, fixedAmount25, true);

                for (int i = 0; i < n; ++i)
                {
                    const float v = x[i];
                    x[i] = v + middleMix * sample (6, v) + bassMix * sample (4, std::abs (v));
                }

                block (8);
                c.secondShaper->process (x, n, 25, c.driveAmount, true);
                block (3);

                for (int i = 0; i < n; ++i)
                {
                    const float v = x[i];
                    x[i] = levelGain * ((1.0f - trebleMix) * sample (7, v) + trebleMix * sample (5, v));
                }
                break;

            case 1:
            case 5:
            case 6:
            default:
                block (1);

                for (int i = 0; i < n; ++i)
                    x[i] = x[i] + sample (2, (driveGain * feedC + 0.01f) * x[i]);

                c.firstShaper->process (x, n, 24, fixedAmount1, true);
                block (8);
                c.secondShaper->process (x, n, 23, c.driveAmount, true);

                for (int i = 0; i < n; ++i)
                {
                    float v = x[i];
                    v = v + stage3Mix * sample (3, v);
                    v = v + stage4Mix * sample (4, v);
                    x[i] = levelGain * 0.1f * (v + bassMix * sample (7, v) + middleMix * sample (6, v) + trebleMix * sample (5, v));
                }
                break;
        }
    }
}
