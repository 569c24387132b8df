#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace cmn
{
    class LevelWatcher;
}

namespace pvl
{
    class VornPluginInstance;
    class PlgHostInstance;

    /** What the special tracks reach of the application object: the main settings, the Vorn
        plug-in instance, the plug-in host instance and the master output stage.

        Start-up registers each of them here once it exists and unregisters it before it goes
        away; until then every getter answers null, settings reads answer the defaults passed,
        and the tracks behave as plain tracks that push their values nowhere. The model thus
        never creates or reaches up to the application object itself.

        Registration and use happen on the message thread; the pointers are atomics so that a
        stray read from another thread never sees a torn value.
    */
    class TrackServices final
    {
    public:
        /** The application's master output stage as the master track drives it. */
        class MasterOutput
        {
        public:
            virtual ~MasterOutput() = default;

            /** Sets the target of the smoothed master gain (linear factor, 0 for silence). */
            virtual void setMasterGainTarget (float linearGain) = 0;

            /** The level watcher of the master output (may be empty). */
            virtual std::shared_ptr<cmn::LevelWatcher> getMasterLevelWatcher() const = 0;
        };

        //==============================================================================
        /** Registers the main settings (null to unregister). */
        static void setSettings (juce::PropertySet* settings) noexcept;
        static juce::PropertySet* getSettings() noexcept;

        /** Typed reads of the main settings; the default when there are no settings or no key. */
        static bool getBool (juce::StringRef key, bool defaultValue);
        static int getInt (juce::StringRef key, int defaultValue);
        static double getDouble (juce::StringRef key, double defaultValue);

        //==============================================================================
        static void setVornPluginInstance (VornPluginInstance* instance) noexcept;
        static VornPluginInstance* getVornPluginInstance() noexcept;

        static void setPluginHostInstance (PlgHostInstance* instance) noexcept;
        static PlgHostInstance* getPluginHostInstance() noexcept;

        static void setMasterOutput (MasterOutput* output) noexcept;
        static MasterOutput* getMasterOutput() noexcept;

    private:
        TrackServices() = delete;
    };
}
