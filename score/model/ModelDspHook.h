#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace cmn
{
    class MultiBandEQ;
    class LevelWatcher;
}

namespace pvl
{
    /** What the song model needs of the audio processing objects it holds but does not know:
        making a track equaliser and reading and writing its saved form ("eq_fx"), and making the
        level watchers of score tracks and of the plug-in host node.

        The model does not include the DSP code; the application shell installs an
        implementation at start-up and removes it before it goes away. Until then the song
        factory makes no equalisers, the audio data keeps a stored "eq_fx" element as it was
        read and writes it back unchanged, so no stored setting is lost, and tracks made
        meanwhile have no level watcher.

        Installation and use happen on the message thread; the pointer is an atomic so that a
        stray read from another thread never sees a torn value.
    */
    class ModelDspHook
    {
    public:
        virtual ~ModelDspHook() = default;

        /** A new ten-band equaliser with its defaults. */
        virtual std::shared_ptr<cmn::MultiBandEQ> createEqualizer() = 0;

        /** Reads the equaliser's state from the parent's "eq_fx" child. */
        virtual void readEqualizer (cmn::MultiBandEQ& equaliser, const juce::XmlElement& parent) = 0;

        /** Appends the equaliser's "eq_fx" element to the parent. */
        virtual void writeEqualizer (const cmn::MultiBandEQ& equaliser, juce::XmlElement& parent) = 0;

        /** True when the equaliser processes audio (it is switched on). */
        virtual bool isEqualizerActive (const cmn::MultiBandEQ& equaliser) = 0;

        /** A new level watcher of the given name and channel count. */
        virtual std::shared_ptr<cmn::LevelWatcher> createLevelWatcher (const juce::String& name, int numChannels) = 0;

        //==============================================================================
        /** Installs the hook (null removes it). */
        static void install (ModelDspHook* hook) noexcept;

        /** The installed hook, or null. */
        static ModelDspHook* get() noexcept;
    };
}
