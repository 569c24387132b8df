#pragma once

#include "score/model/ModelDspHook.h"

namespace pvl
{
    /** The song model's audio objects as the application makes them: real ten-band equalisers,
        reading and writing their "eq_fx" state, and level watchers. It holds no state; start-up installs the one
        instance and shut-down removes it. Level watchers are the plain measuring kind.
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
        std::shared_ptr<cmn::LevelWatcher> createLevelWatcher (const juce::String& name, int numChannels) override;

    private:
        ModelDspObjects() = default;
    };
}
