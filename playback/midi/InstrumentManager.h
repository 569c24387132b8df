#pragma once

#include "app/ConfigManager.h"
#include "playback/midi/InstrumentMap.h"
#include "playback/midi/InstrumentSynth.h"
#include "playback/midi/InstrumentSynthLoader.h"
#include "playback/midi/InstrumentSynthLoaderListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace pvl
{
    class ChannelGraph;
    class InstrumentSynthEditor;

    /** Decides which synthesizer sounds each instrument: the count-in voice (1000), the six
        metronome click sets (1024..1029) or, for the drum kit and the 128 General MIDI programs
        (0..128), the synth configuration the active instrument map assigns. It keeps the maps and
        the custom configurations in the instrument settings file and installs itself as the
        channel graphs' instrument applier.

        One object for the process, held by the app-global object, which gives it its services
        (settings files and the registered plug-in list) before initialise. Its lists change on
        the message thread only; every change of the maps or custom configurations is broadcast.
    */
    class InstrumentManager : public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public InstrumentSynthLoaderListener
    {
    public:
        /** The XML values of the instrument settings file. */
        static constexpr const char* instrumentMapsKey = "InstrumentMaps.x64";
        static constexpr const char* customSynthsKey = "CustomSynths.x64";

        /** The instruments page's tree state, in the main settings file. */
        static constexpr const char* opennessStateKey = "instr.openess.state";

        static constexpr int countInInstrument = 1000;
        static constexpr int firstMetronomeInstrument = 1024, lastMetronomeInstrument = 1029;

        /** Copies the registered plug-in list's internal and external descriptions, under its lock. */
        using PluginTypeSource = std::function<void (juce::Array<juce::PluginDescription>& internalTypes,
                                                     juce::Array<juce::PluginDescription>& externalTypes)>;

        struct Services
        {
            ConfigManager* instrumentSettings = nullptr;
            ConfigManager* mainSettings = nullptr;
            PluginTypeSource pluginTypes;
            juce::ChangeBroadcaster* pluginList = nullptr;
        };

        InstrumentManager();
        ~InstrumentManager() override;

        void setServices (Services newServices);

        /** Installs this manager as every channel graph's instrument applier (or removes it). */
        void installAsInstrumentApplier();
        void removeAsInstrumentApplier();

        //==============================================================================
        /** Builds the configurations and reads the maps; nothing is saved. */
        bool initialise();

        /** Installs the instrument node for the number in the graph. */
        void applyInstrument (const std::shared_ptr<ChannelGraph>& graph, int instrument);

        void saveToSettings();
        void updatePluginSynths();
        void loadCustomSynths();

        //==============================================================================
        // Configurations, in menu order: the default, our own plug-ins, the custom ones, the others.

        std::shared_ptr<InstrumentSynth> getSynth (int menuIndex) const;
        void fillSynthMenu (juce::PopupMenu& menu, int selectedId) const;
        int getSynthNames (int instrument, juce::StringArray& names, bool& available, bool& notDefault) const;
        bool selectSynth (int instrument, int menuIndex, bool& available, bool& notDefault);

        bool setInstrumentSynth (int instrument, const std::shared_ptr<InstrumentSynth>& synth);

        //==============================================================================
        // The synth editor window (at most one)

        /** Opens the editor for the configuration at the menu index unless it is the default. */
        bool editSynth (int instrument, int menuIndex);
        /** Makes an editor window for the instrument and configuration and keeps it, replacing an
            editor kept before; true when one is kept. */
        bool openSynthEditor (int instrument, const std::shared_ptr<InstrumentSynth>& synth);
        /** Called by the closing editor: 1 or 2 assigns its configuration to its instrument, 3
            removes the configuration; then the editor is released. */
        void editorClosed (int outcome);
        void releaseEditor();
        const std::shared_ptr<InstrumentSynthEditor>& getSynthEditor() const noexcept  { return synthEditor; }

        /** Opens the synth editor when delivered on the message thread (after a plug-in
            configuration was chosen); nothing when the manager is gone by then. */
        class EditInstrumentSynthAsync : public juce::CallbackMessage
        {
        public:
            EditInstrumentSynthAsync (InstrumentManager& m, int instr, std::shared_ptr<InstrumentSynth> s)
                : manager (&m), instrument (instr), synth (std::move (s)) {}

            void messageCallback() override;

        private:
            juce::WeakReference<InstrumentManager> manager;
            const int instrument;
            const std::shared_ptr<InstrumentSynth> synth;
        };
        std::shared_ptr<InstrumentSynth> addCustomSynth (const std::shared_ptr<InstrumentSynth>& synth);
        bool removeCustomSynth (const std::shared_ptr<InstrumentSynth>& synth);

        /** True when a configuration bears the name. With a configuration, also true when giving
            it that name would give it the identity of another one (two names with one hash). */
        bool isSynthNameUsed (const juce::String& name, const InstrumentSynth* forSynth = nullptr) const;
        bool containsCustomSynth (const InstrumentSynth& synth) const;
        std::shared_ptr<InstrumentSynth> findSynthById (juce::uint64 identity) const;
        const std::shared_ptr<InstrumentSynth>& getDefaultSynth() const noexcept    { return defaultSynth; }

        const std::vector<std::shared_ptr<InstrumentSynth>>& getCustomSynths() const noexcept  { return customSynths; }
        const std::vector<std::shared_ptr<InstrumentSynth>>& getPluginSynths() const noexcept  { return pluginSynths; }

        //==============================================================================
        // Maps

        void checkActiveMap (int instrument);
        void setActiveMap (int index);
        int getActiveMapIndex() const noexcept                      { return activeMap; }
        int getNumMaps() const noexcept                             { return (int) maps.size(); }
        InstrumentMap* getMap (int index) const;
        InstrumentMap* getActiveMap() const                         { return getMap (activeMap); }
        int getMapNames (juce::StringArray& names) const;
        juce::String getActiveMapName() const;
        bool duplicateActiveMap (const juce::String& name);
        bool renameActiveMap (const juce::String& name);
        bool removeActiveMap();
        bool resetActiveMap();
        juce::String makeUniqueMapName (const juce::String& name) const;

        //==============================================================================
        // Instrument names and groups

        void getInstrumentSynthNames (int instrument, juce::String& instrumentName, juce::String& synthName) const;
        static juce::String getInstrumentName (int instrument);
        static std::vector<int> getGroupInstruments (const juce::String& groupName);
        static juce::StringArray getGroupNames();
        static bool groupHasInstruments (const juce::String& groupName);

        void saveOpennessState (const juce::XmlElement* state);
        std::unique_ptr<juce::XmlElement> loadOpennessState() const;

        //==============================================================================
        // Plug-in tests

        static bool pluginStillExists (const juce::PluginDescription& description);
        bool isKnownInstrumentPlugin (const juce::PluginDescription& description) const;
        juce::ChangeBroadcaster* getPluginListBroadcaster() const noexcept     { return services.pluginList; }

        InstrumentSynthLoader* getLoader() const noexcept           { return loader.get(); }

        void changeListenerCallback (juce::ChangeBroadcaster* source) override;
        void synthLoaded (int, const std::shared_ptr<InstrumentSynth>&, PluginGraphNode*) override {}
        void loaderFinished (InstrumentSynthLoader* finished) override;

    private:
        std::vector<std::shared_ptr<InstrumentSynth>> getMenuOrder() const;
        void copyPluginTypes (juce::Array<juce::PluginDescription>& internalTypes,
                              juce::Array<juce::PluginDescription>& externalTypes) const;
        void changed();

        Services services;
        std::vector<std::shared_ptr<InstrumentMap>> maps;
        int activeMap = 0;
        const std::shared_ptr<InstrumentSynth> emptySynth;
        std::shared_ptr<InstrumentSynth> defaultSynth;
        std::shared_ptr<InstrumentSynth> rhythmNodeMaker;
        std::vector<std::shared_ptr<InstrumentSynth>> customSynths;
        std::vector<std::shared_ptr<InstrumentSynth>> pluginSynths;
        std::unique_ptr<InstrumentSynthLoader> loader;
        std::shared_ptr<InstrumentSynthEditor> synthEditor;

        JUCE_DECLARE_WEAK_REFERENCEABLE (InstrumentManager)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentManager)
    };
}
