#include "playback/effects/AmpClipper.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        const AmpClipper::Type types[3] = {
            { 12.5013, 0.93, 1.2045, 5.0124, 2.721, 0.5025, 1.8012, 2.5023, 0.75, 0.3243, -0.3243 },
            { 7.0023, 0.9012, 0.93, 5.25, 4.1205, 0.5025, 1.92, 3.2412, 0.9012, 0.291, -0.291 },
            { 7.0023, 0.9012, 0.93, 5.25, 4.1205, 0.5025, 2.415, 3.6012, 0.9012, 0.2613, -0.2613 },
        };

        template <int N>
        void setCorner (AmpOnePole (&filters)[N], double hz) noexcept
        {
            for (auto& f : filters)
                f.frequency = hz;
        }
    }

    const AmpClipper::Type& AmpClipper::getTypeConstants (int t) noexcept
    {
        return types[t >= 1 && t <= 3 ? t - 1 : 0];
    }

    template <int N>
    void AmpClipper::prepareAll (AmpOnePole (&filters)[N], double rate) noexcept
    {
        for (auto& f : filters)
            f.prepare (rate);
    }

    template <int N>
    void AmpClipper::resetAll (AmpOnePole (&filters)[N]) noexcept
    {
        for (auto& f : filters)
            f.reset();
    }

    AmpClipper::AmpClipper()
        : k (types[0])
    {
        setCorner (level, 12.0);
        setCorner (bandHigh, 500.0);
        setCorner (bandLow, 5000.0);
        setCorner (loopHigh, 12.0);
        setCorner (loopLow, 1200.0);
        setCorner (feedbackLow, 5000.0);
        setCorner (directLow, 7120.0);
        setCorner (morphLow, 5000.0);
        setCorner (morphHigh, 12000.0);
        setCorner (morphSmoothHigh, 12000.0);
        setCorner (morphSmoothLow, 5000.0);
        setCorner (shapeLevel, 14250.0);
        setCorner (shapeCurve, 14250.0);
        setCorner (shapeSign, 14250.0);
        setCorner (cleanHigh, 12.0);
        setCorner (cleanLow, 5000.0);
        setCorner (tiltLow, 120.0);
        setCorner (tiltSmooth, 120.0);
        setCorner (outputHigh, 12.0);
        setCorner (outputLow, 9000.0);
        prepare (44100.0);
    }

    void AmpClipper::setType (int newType) noexcept
    {
        type = newType;
        k = getTypeConstants (newType);
        reset();
    }

    void AmpClipper::prepare (double rate) noexcept
    {
        prepareAll (level, rate);
        prepareAll (bandHigh, rate);
        prepareAll (bandLow, rate);
        prepareAll (loopHigh, rate);
        prepareAll (loopLow, rate);
        prepareAll (feedbackLow, rate);
        prepareAll (directLow, rate);
        prepareAll (morphLow, rate);
        prepareAll (morphHigh, rate);
        prepareAll (morphSmoothHigh, rate);
        prepareAll (morphSmoothLow, rate);
        prepareAll (shapeLevel, rate);
        prepareAll (shapeCurve, rate);
        prepareAll (shapeSign, rate);
        prepareAll (cleanHigh, rate);
        prepareAll (cleanLow, rate);
        prepareAll (tiltLow, rate);
        prepareAll (tiltSmooth, rate);
        prepareAll (outputHigh, rate);
        prepareAll (outputLow, rate);
        feedback = clean = 0.0;
    }

    void AmpClipper::reset() noexcept
    {
        resetAll (level);
        resetAll (bandHigh);
        resetAll (bandLow);
        resetAll (loopHigh);
        resetAll (loopLow);
        resetAll (feedbackLow);
        resetAll (directLow);
        resetAll (morphLow);
        resetAll (morphHigh);
        resetAll (morphSmoothHigh);
        resetAll (morphSmoothLow);
        resetAll (shapeLevel);
        resetAll (shapeCurve);
        resetAll (shapeSign);
        resetAll (cleanHigh);
        resetAll (cleanLow);
        resetAll (tiltLow);
        resetAll (tiltSmooth);
        resetAll (outputHigh);
        resetAll (outputLow);
        feedback = clean = 0.0;
    }

    double AmpClipper::process (double x, double sag) noexcept
    {
        // Input level, compressed above 0.75, drives the tilt between its two ends.
        double m = std::abs (x * k.inputDrive);

        if (m > 0.75)
            m = 0.75 + (m - 0.75) / 256.0;

        m = std::clamp (m, 0.0, 1.0);
        const double e = level[1].lp (level[0].lp (m));
        const double tilt = (1.0 - e) * k.tiltLow + e * k.tiltHigh;

        const double a = x * k.inputScale;

        double t = a;

        for (int i = 0; i < 4; ++i)
            t = bandLow[i].lp (bandHigh[i].hp (t));

        t += feedback;

        for (int i = 0; i < 4; ++i)
            t = loopLow[i].lp (loopHigh[i].hp (t));

        feedback = t;

        double c2 = t * k.feedbackGain;

        for (auto& f : feedbackLow)
            c2 = f.lp (c2);

        double f = a * k.directGain + c2;

        for (auto& lp : directLow)
            f = lp.lp (f);

        const double b = blend;
        double v = b * k.drive * f;

        // Tone morph: the sag output cross-fades between two filter paths.
        for (int i = 0; i < 4; ++i)
        {
            const double p = morphLow[i].lp (k.morphGain * v);
            const double q = morphHigh[i].lp (v);
            v = b * (sag * morphSmoothHigh[i].z (p) + (1.0 - sag) * morphSmoothLow[i].z (q)) + (1.0 - b) * v;
        }

        // Exponential soft clipper: level, curve and sign are smoothed separately.
        const double r = v;
        const double u = k.base;
        const double limit = std::abs (r) + 12.0;
        const double s = r < 0.0 ? -1.0 : 1.0;
        const double top = 1.0 - std::pow (u, -limit);

        double xl = top / limit;

        for (auto& lp : shapeLevel)
            xl = lp.lp (xl);

        double w = (1.0 - std::pow (u, -std::abs (r))) / top;

        for (auto& z : shapeCurve)
            w = z.z (w);

        double r4 = r;

        for (auto& z : shapeSign)
            r4 = z.z (r4);

        const double y = ((12.0 + std::abs (r4)) * xl * w * s + k.cleanMix * clean) * k.outputGain;

        double cl = a;

        for (int i = 0; i < 4; ++i)
            cl = cleanLow[i].lp (cleanHigh[i].hp (cl));

        clean = cl;

        w = y;

        for (int i = 0; i < 4; ++i)
            w = tilt * tiltLow[i].lp (w) + tiltSmooth[i].z (w);

        for (auto& hp : outputHigh)
            w = hp.hp (w);

        for (auto& lp : outputLow)
            w = lp.lp (w);

        return w;
    }
}
