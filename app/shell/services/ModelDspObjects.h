#pragma once

#include "score/model/ModelDspHook.h"

namespace pvl
{
    /** The song model's audio objects as the application makes them: real ten-band equalisers,
        reading and writing their "eq_fx" state. It holds no state; start-up installs the one
        instance and shut-down removes it.
    */
    class ModelDspObjects final : public ModelDspHook
    {
    public:
        /** The one instance. */
        static ModelDspObjects& getInstance();

        std::shared_ptr<cmn::MultiBandEQ> createEqualizer() override;
        void readEqualizer (cmn::MultiBandEQ& equaliser, const juce::XmlElement& parent) override;
        void writeEqualizer (const cmn::MultiBandEQ& equaliser, juce::XmlElement& parent) override;
        bool isEqualizerActive (const cmn::MultiBandEQ& equaliser) override;

    private:
        ModelDspObjects() = default;
    };
}
