#include "dsp/EqProcessor.h"

#include <cmath>
#include <thread>

namespace cmn
{
    namespace
    {
        constexpr double silenceDb = -100.0;
        constexpr double defaultQ = 0.7071;

        // The factories are defined for positive gains, positive q and frequencies below Nyquist.
        constexpr double minimumDesignGain = 1.0e-5;    // -100 dB
        constexpr double minimumDesignQ = 1.0e-3;
        constexpr double maxDesignFraction = 0.499;     // of the sample rate

        struct Range { double low, high; };

        constexpr Range sixBands[] = { { 20, 60 }, { 60, 240 }, { 240, 2160 }, { 2160, 3840 }, { 3840, 6160 }, { 6160, 17840 } };
        constexpr Range tenBands[] = { { 20, 40 }, { 40, 80 }, { 80, 160 }, { 160, 320 }, { 320, 640 },
                                       { 640, 1250 }, { 1250, 2500 }, { 2500, 5000 }, { 5000, 10000 }, { 10000, 20000 } };
        constexpr Range otherLayout { 60, 12000 };
    }

    // Marks the band list as being edited and waits for a block in flight to leave it; from
    // then on every block copies its input through until the edit ends.
    class EqProcessor::BandListEdit
    {
    public:
        explicit BandListEdit (EqProcessor& p) : owner (p)
        {
            owner.busy.fetch_add (1);

            while (owner.processing.load() != 0)
                std::this_thread::yield();
        }

        ~BandListEdit()     { owner.busy.fetch_sub (1); }

    private:
        EqProcessor& owner;
    };

    //==============================================================================
    void EqProcessor::Band::updateCoefficients()
    {
        const double f = juce::jlimit (1.0, sampleRate * maxDesignFraction, frequency);
        const double designQ = std::max (q, minimumDesignQ);
        const float designGain = static_cast<float> (std::max (gain, minimumDesignGain));

        switch (type)
        {
            case lowPass:       coefficients = juce::IIRCoefficients::makeLowPass (sampleRate, f, designQ); break;
            case highPass:      coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, f, designQ); break;
            case bandPass:      coefficients = juce::IIRCoefficients::makeBandPass (sampleRate, f, designQ); break;
            case notch:         coefficients = juce::IIRCoefficients::makeNotchFilter (sampleRate, f, designQ); break;
            case lowShelf:      coefficients = juce::IIRCoefficients::makeLowShelf (sampleRate, f, designQ, designGain); break;
            case highShelf:     coefficients = juce::IIRCoefficients::makeHighShelf (sampleRate, f, designQ, designGain); break;
            case peak:          coefficients = juce::IIRCoefficients::makePeakFilter (sampleRate, f, designQ, designGain); break;
            case allPass:
            default:            coefficients = juce::IIRCoefficients::makeAllPass (sampleRate, f, designQ); break;
        }

        filterLeft.setCoefficients (coefficients);
        filterRight.setCoefficients (coefficients);

        response[0] = coefficients.coefficients[0];
        response[1] = coefficients.coefficients[1];
        response[2] = coefficients.coefficients[2];
        response[3] = 1.0;
        response[4] = coefficients.coefficients[3];
        response[5] = coefficients.coefficients[4];
    }

    //==============================================================================
    EqProcessor::EqProcessor() = default;
    EqProcessor::~EqProcessor() = default;

    void EqProcessor::setSampleRate (double newSampleRate)
    {
        if (newSampleRate == sampleRate)
            return;

        const BandListEdit edit (*this);
        sampleRate = newSampleRate;

        for (auto* band : bands)
        {
            band->sampleRate = newSampleRate;
            band->updateCoefficients();
        }
    }

    void EqProcessor::process (const float* input, float* output, int n) noexcept
    {
        if (n <= 0)
            return;

        if (input != output)
            juce::FloatVectorOperations::copy (output, input, n);

        if (active.load() != 0)
        {
            // Announce the block first, then look at the flag: an edit that began earlier is seen
            // here, and an edit that begins later waits for this block to end.
            processing.fetch_add (1);

            if (busy.load() == 0)
                for (auto* band : bands)
                    band->filterLeft.processSamples (output, n);

            processing.fetch_sub (1);
        }

        appliedGain = gain;
    }

    void EqProcessor::addBand (int type, float frequency, float q, float gainDb)
    {
        auto band = std::make_unique<Band>();
        band->type = type;
        band->frequency = band->lowEdge = band->highEdge = frequency;
        band->sampleRate = sampleRate;
        band->q = q;
        band->gain = gainDb <= silenceDb ? 0.0 : std::pow (10.0, gainDb / 20.0);
        band->updateCoefficients();

        const BandListEdit edit (*this);
        bands.add (band.release());
    }

    void EqProcessor::resetBands()
    {
        const BandListEdit edit (*this);
        gain = 1.0f;
        const int count = bands.size();
        bands.clear();

        juce::Array<Range> ranges;

        if (count == 6)
            ranges.addArray (sixBands, 6);
        else if (count == 10)
            ranges.addArray (tenBands, 10);
        else
            for (int i = 0; i < count; ++i)
                ranges.add (otherLayout);

        if (! ranges.isEmpty())
        {
            minFrequency = static_cast<float> (ranges.getFirst().low);
            maxFrequency = static_cast<float> (ranges.getLast().high);
        }

        for (const auto& r : ranges)
        {
            auto band = std::make_unique<Band>();
            band->type = peak;
            band->frequency = r.low + (r.high - r.low) / 2.0;
            band->lowEdge = r.low;
            band->highEdge = r.high;
            band->sampleRate = sampleRate;
            band->q = defaultQ;
            band->gain = 1.0;
            band->updateCoefficients();
            bands.add (band.release());
        }
    }
}
