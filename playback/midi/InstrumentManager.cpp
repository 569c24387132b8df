#include "playback/midi/InstrumentManager.h"

#include "app/AppBase.h"
#include "app/AppGlobalHook.h"
#include "app/Version.h"
#include "playback/graph/GraphBuildCounter.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/PluginGraph.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/InstrumentSynthEditor.h"
#include "score/model/GeneralMidiTables.h"

#include <algorithm>
#include <map>

namespace pvl
{
    namespace
    {
        // Kinds of the internal format's rhythm synths: 1 the count-in voice, 2..7 the click sets.
        int rhythmKindOf (int instrument) noexcept
        {
            if (instrument == InstrumentManager::countInInstrument)
                return 1;

            if (instrument >= InstrumentManager::firstMetronomeInstrument && instrument <= InstrumentManager::lastMetronomeInstrument)
                return 2 + instrument - InstrumentManager::firstMetronomeInstrument;

            return -1;
        }
    }

    InstrumentManager::InstrumentManager() = default;

    InstrumentManager::~InstrumentManager()
    {
        removeAsInstrumentApplier();
        loader.reset();
        synthEditor.reset();
        maps.clear();
        customSynths.clear();
        pluginSynths.clear();
    }

    void InstrumentManager::setServices (Services newServices)
    {
        services = std::move (newServices);
    }

    void InstrumentManager::installAsInstrumentApplier()
    {
        ChannelGraph::setInstrumentApplier ([this] (const std::shared_ptr<ChannelGraph>& graph, int instrument)
        {
            applyInstrument (graph, instrument);
        });
    }

    void InstrumentManager::removeAsInstrumentApplier()
    {
        ChannelGraph::setInstrumentApplier ({});
    }

    void InstrumentManager::copyPluginTypes (juce::Array<juce::PluginDescription>& internalTypes,
                                             juce::Array<juce::PluginDescription>& externalTypes) const
    {
        internalTypes.clearQuick();
        externalTypes.clearQuick();

        if (services.pluginTypes)
            services.pluginTypes (internalTypes, externalTypes);
    }

    void InstrumentManager::changed()
    {
        sendChangeMessage();
    }

    //==============================================================================
    bool InstrumentManager::initialise()
    {
        juce::Array<juce::PluginDescription> internalTypes, externalTypes;
        copyPluginTypes (internalTypes, externalTypes);

        defaultSynth = std::make_shared<InstrumentSynth> (this);

        if (! internalTypes.isEmpty())
            defaultSynth->addPlugin (internalTypes.getReference (0));

        defaultSynth->clearIdentity();
        rhythmNodeMaker = std::make_shared<InstrumentSynth> (this);

        updatePluginSynths();
        loadCustomSynths();

        maps.clear();
        activeMap = 0;

        if (services.instrumentSettings != nullptr)
        {
            if (auto stored = services.instrumentSettings->getProperties().getXmlValue (instrumentMapsKey))
            {
                activeMap = InstrumentSynth::parseDecimal (stored->getStringAttribute ("active"));

                for (auto* child : stored->getChildWithTagNameIterator (InstrumentMap::mapTag))
                {
                    auto map = std::make_shared<InstrumentMap> (*this);
                    map->readXml (*child);
                    maps.push_back (std::move (map));
                }
            }
        }

        if (maps.empty())
        {
            auto map = std::make_shared<InstrumentMap> (*this);
            map->setAllDefault();
            maps.push_back (std::move (map));
        }

        if (activeMap < 0 || activeMap >= (int) maps.size())
            activeMap = 0;

        return true;
    }

    void InstrumentManager::updatePluginSynths()
    {
        pluginSynths.clear();

        juce::Array<juce::PluginDescription> internalTypes, externalTypes, instruments;
        copyPluginTypes (internalTypes, externalTypes);

        for (int i = 1; i < internalTypes.size(); ++i)
            if (internalTypes.getReference (i).isInstrument)
                instruments.add (internalTypes.getReference (i));

        for (const auto& d : externalTypes)
            if (d.isInstrument)
                instruments.add (d);

        for (const auto& d : instruments)
        {
            auto synth = std::make_shared<InstrumentSynth> (this);
            synth->addPlugin (d);
            synth->makePluginSynth();
            pluginSynths.push_back (std::move (synth));
        }
    }

    void InstrumentManager::loadCustomSynths()
    {
        customSynths.clear();

        if (services.instrumentSettings == nullptr)
            return;

        auto stored = services.instrumentSettings->getProperties().getXmlValue (customSynthsKey);

        if (stored == nullptr)
            return;

        for (auto* child : stored->getChildWithTagNameIterator (InstrumentSynth::synthTag))
        {
            auto synth = std::make_shared<InstrumentSynth> (this);

            if (! synth->readXml (*child))
                continue;

            synth->makeCustom();

            if (synth->getName().isNotEmpty() && ! isSynthNameUsed (synth->getName(), synth.get()))
                customSynths.push_back (std::move (synth));
        }
    }

    void InstrumentManager::saveToSettings()
    {
        if (services.instrumentSettings == nullptr)
            return;

        juce::XmlElement storedMaps ("Maps");
        storedMaps.setAttribute ("active", activeMap);

        for (const auto& map : maps)
            map->writeXml (*storedMaps.createNewChildElement (InstrumentMap::mapTag));

        juce::XmlElement storedSynths ("synths");

        for (const auto& synth : customSynths)
            synth->writeXml (*storedSynths.createNewChildElement (InstrumentSynth::synthTag));

        auto& properties = services.instrumentSettings->getProperties();
        properties.setValue (instrumentMapsKey, &storedMaps);
        properties.setValue (customSynthsKey, &storedSynths);
        services.instrumentSettings->saveIfNeeded();
    }

    //==============================================================================
    void InstrumentManager::applyInstrument (const std::shared_ptr<ChannelGraph>& graph, int instrument)
    {
        if (graph == nullptr)
            return;

        if (const auto kind = rhythmKindOf (instrument); kind >= 0)
        {
            InternalPluginFormat format;

            if (rhythmNodeMaker == nullptr)
                rhythmNodeMaker = std::make_shared<InstrumentSynth> (this);

            if (auto node = rhythmNodeMaker->createNode (graph, format.getDescriptionForKind (kind), instrument))
                graph->setInstrumentNode (node);

            return;
        }

        auto* map = getActiveMap();
        auto entry = map != nullptr ? map->getSynth (instrument) : nullptr;
        const auto program = juce::jlimit (0, 128, instrument);

        if (entry == nullptr)
            return;

        if (entry == defaultSynth)
        {
            PluginGraphNode::Ptr node;

            {
                const GraphBuildScope building;
                node = defaultSynth->createNode (graph, defaultSynth->getFirstPlugin(), program);
            }

            // The default takes no gain or transpose of its own: whatever a custom synth set
            // before must not carry over.
            graph->setSynthGain (1.0f);
            graph->setSynthTranspose (0);

            if (node != nullptr)
                graph->setInstrumentNode (node);

            return;
        }

        if (loader == nullptr)
            loader = std::make_unique<InstrumentSynthLoader> (*this, this);

        loader->loadSynth (graph, entry, program);
    }

    //==============================================================================
    std::vector<std::shared_ptr<InstrumentSynth>> InstrumentManager::getMenuOrder() const
    {
        std::vector<std::shared_ptr<InstrumentSynth>> order;

        if (defaultSynth != nullptr)
            order.push_back (defaultSynth);

        for (const auto& s : pluginSynths)
            if (! s->isOtherMaker())
                order.push_back (s);

        for (const auto& s : customSynths)
            order.push_back (s);

        for (const auto& s : pluginSynths)
            if (s->isOtherMaker())
                order.push_back (s);

        return order;
    }

    std::shared_ptr<InstrumentSynth> InstrumentManager::getSynth (int menuIndex) const
    {
        const auto order = getMenuOrder();
        return menuIndex >= 0 && menuIndex < (int) order.size() ? order[(size_t) menuIndex] : emptySynth;
    }

    void InstrumentManager::fillSynthMenu (juce::PopupMenu& menu, int selectedId) const
    {
        const auto order = getMenuOrder();
        int id = 1;
        size_t index = 0;

        auto addItem = [&] (juce::PopupMenu& target)
        {
            target.addItem (id, order[index]->getName(), true, id == selectedId);
            ++id;
            ++index;
        };

        if (index < order.size())
            addItem (menu);

        const auto numOwn = (int) std::count_if (pluginSynths.begin(), pluginSynths.end(),
                                                 [] (const auto& synth) { return ! synth->isOtherMaker(); });

        for (int i = 0; i < numOwn && index < order.size(); ++i)
            addItem (menu);

        if (! customSynths.empty())
        {
            menu.addSeparator();

            for (size_t i = 0; i < customSynths.size(); ++i)
                addItem (menu);
        }

        if (index < order.size())
        {
            menu.addSeparator();

            // The other makers' plug-ins, one sub-menu per maker in ascending order.
            std::map<juce::String, juce::PopupMenu> byMaker;

            for (; index < order.size();)
                addItem (byMaker[order[index]->getManufacturer()]);

            for (auto& [maker, sub] : byMaker)
                menu.addSubMenu (maker, sub);
        }
    }

    int InstrumentManager::getSynthNames (int instrument, juce::StringArray& names, bool& available, bool& notDefault) const
    {
        available = true;
        notDefault = false;
        names.clear();

        const auto order = getMenuOrder();
        auto* map = getActiveMap();
        const auto entry = map != nullptr ? map->getSynth (instrument) : nullptr;
        int found = 0;

        for (size_t i = 0; i < order.size(); ++i)
        {
            names.add (order[i]->getName());

            if (entry != nullptr && *order[i] == *entry)
                found = (int) i;
        }

        if (found > 0)
        {
            available = order[(size_t) found]->isAvailable();
            notDefault = order[(size_t) found]->getIdentity() != 0;
        }

        return found;
    }

    bool InstrumentManager::selectSynth (int instrument, int menuIndex, bool& available, bool& notDefault)
    {
        notDefault = false;
        auto synth = getSynth (menuIndex);

        if (synth == nullptr)
            return false;

        notDefault = synth->getIdentity() != 0;
        available = synth->isAvailable();
        setInstrumentSynth (instrument, synth);

        // A freshly chosen plug-in is configured at once, right after the current event.
        if (synth->isPluginSynth())
            (new EditInstrumentSynthAsync (*this, instrument, synth))->post();

        return true;
    }

    //==============================================================================
    bool InstrumentManager::editSynth (int instrument, int menuIndex)
    {
        auto synth = getSynth (menuIndex);
        return synth != nullptr && synth != defaultSynth && openSynthEditor (instrument, synth);
    }

    bool InstrumentManager::openSynthEditor (int instrument, const std::shared_ptr<InstrumentSynth>& synth)
    {
        if (synth == nullptr)
            return false;

        synthEditor = std::make_shared<InstrumentSynthEditor> (*this, instrument, synth);
        return synthEditor != nullptr;
    }

    void InstrumentManager::editorClosed (int outcome)
    {
        if (synthEditor != nullptr)
        {
            const auto editor = synthEditor;

            if (outcome == InstrumentSynthEditor::savedResult || outcome == InstrumentSynthEditor::savedAsResult)
                setInstrumentSynth (editor->getInstrument(), editor->getConfiguration());
            else if (outcome == InstrumentSynthEditor::deleteResult)
                removeCustomSynth (editor->getConfiguration());
        }

        releaseEditor();
    }

    void InstrumentManager::releaseEditor()
    {
        // The editor may be calling in from its own close button: it goes once that call returns.
        if (auto editor = std::move (synthEditor))
        {
            editor->setVisible (false);
            juce::MessageManager::callAsync ([editor] {});
        }
    }

    void InstrumentManager::EditInstrumentSynthAsync::messageCallback()
    {
        if (auto* m = manager.get())
            m->openSynthEditor (instrument, synth);
    }

    bool InstrumentManager::setInstrumentSynth (int instrument, const std::shared_ptr<InstrumentSynth>& synth)
    {
        if (auto* map = getActiveMap())
            map->setSynth (instrument, synth);

        saveToSettings();
        changed();
        return true;
    }

    std::shared_ptr<InstrumentSynth> InstrumentManager::addCustomSynth (const std::shared_ptr<InstrumentSynth>& synth)
    {
        if (synth == nullptr || synth->getName().isEmpty() || isSynthNameUsed (synth->getName(), synth.get()))
            return emptySynth;

        synth->makeCustom();
        customSynths.insert (customSynths.begin(), synth);
        return customSynths.front();
    }

    bool InstrumentManager::removeCustomSynth (const std::shared_ptr<InstrumentSynth>& synth)
    {
        for (auto& map : maps)
            map->replaceSynth (synth.get(), defaultSynth);

        customSynths.erase (std::remove (customSynths.begin(), customSynths.end(), synth), customSynths.end());
        saveToSettings();
        changed();
        return true;
    }

    bool InstrumentManager::isSynthNameUsed (const juce::String& name, const InstrumentSynth* forSynth) const
    {
        if (defaultSynth != nullptr && defaultSynth->getName() == name)
            return true;

        for (const auto* list : { &pluginSynths, &customSynths })
            for (const auto& s : *list)
                if (s.get() != forSynth && s->getName() == name)
                    return true;

        if (forSynth == nullptr)
            return false;

        // Identities hash the name: another name with the same hash on the same plug-ins would
        // make maps unable to tell the two apart.
        InstrumentSynth probe;
        probe.setName (name);

        for (const auto& d : forSynth->getPlugins())
            probe.addPlugin (d);

        probe.makeCustom();
        const auto identity = probe.getIdentity();

        for (const auto& s : customSynths)
            if (s.get() != forSynth && s->getIdentity() == identity)
                return true;

        return false;
    }

    bool InstrumentManager::containsCustomSynth (const InstrumentSynth& synth) const
    {
        return std::any_of (customSynths.begin(), customSynths.end(), [&] (const auto& s) { return *s == synth; });
    }

    std::shared_ptr<InstrumentSynth> InstrumentManager::findSynthById (juce::uint64 identity) const
    {
        if (defaultSynth != nullptr && defaultSynth->getIdentity() == identity)
            return defaultSynth;

        for (const auto* list : { &customSynths, &pluginSynths })
            for (const auto& s : *list)
                if (s->getIdentity() == identity)
                    return s;

        return emptySynth;
    }

    //==============================================================================
    void InstrumentManager::checkActiveMap (int instrument)
    {
        updatePluginSynths();
        juce::MouseCursor::showWaitCursor();

        juce::String report;
        bool ok = true;

        if (auto* map = getActiveMap())
            ok = map->checkSynths (report, instrument);

        juce::MouseCursor::hideWaitCursor();
        saveToSettings();
        changed();

        auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());

        if (ok)
            cmn::AppBase::showInfoAsync (app, "No errors were found");
        else
            cmn::AppBase::showErrorAsync (app, report);
    }

    void InstrumentManager::setActiveMap (int index)
    {
        if (index == activeMap || index < 0 || index >= (int) maps.size())
            return;

        activeMap = index;
        saveToSettings();
        changed();
    }

    InstrumentMap* InstrumentManager::getMap (int index) const
    {
        return index >= 0 && index < (int) maps.size() ? maps[(size_t) index].get() : nullptr;
    }

    int InstrumentManager::getMapNames (juce::StringArray& names) const
    {
        names.clear();

        for (const auto& map : maps)
            names.add (map->getName());

        return activeMap;
    }

    juce::String InstrumentManager::getActiveMapName() const
    {
        auto* map = getActiveMap();
        return map != nullptr ? map->getName() : juce::String();
    }

    bool InstrumentManager::duplicateActiveMap (const juce::String& name)
    {
        auto* active = getActiveMap();

        if (active == nullptr)
            return false;

        auto copy = active->clone();
        copy->setName (makeUniqueMapName (name));
        maps.push_back (std::move (copy));
        activeMap = (int) maps.size() - 1;
        saveToSettings();
        changed();
        return true;
    }

    bool InstrumentManager::renameActiveMap (const juce::String& name)
    {
        if (auto* active = getActiveMap())
            active->setName (makeUniqueMapName (name));

        saveToSettings();
        changed();
        return true;
    }

    bool InstrumentManager::removeActiveMap()
    {
        if (maps.size() < 2)
            return false;

        maps.erase (maps.begin() + activeMap);
        activeMap = juce::jmin (activeMap, (int) maps.size() - 1);
        saveToSettings();
        changed();
        return true;
    }

    bool InstrumentManager::resetActiveMap()
    {
        if (auto* active = getActiveMap())
            active->reset();

        saveToSettings();
        changed();
        return true;
    }

    juce::String InstrumentManager::makeUniqueMapName (const juce::String& name) const
    {
        auto candidate = name;

        for (int i = 1; i < 10000; ++i)
        {
            const auto taken = std::any_of (maps.begin(), maps.end(), [&] (const auto& m) { return m->getName() == candidate; });

            if (! taken)
                return candidate;

            candidate = name + juce::String (i);
        }

        return candidate;
    }

    //==============================================================================
    void InstrumentManager::getInstrumentSynthNames (int instrument, juce::String& instrumentName, juce::String& synthName) const
    {
        instrumentName = getInstrumentName (instrument);
        synthName = {};

        if (auto* map = getActiveMap())
            if (auto synth = map->getSynth (juce::jlimit (0, 128, instrument)); synth != nullptr && synth != defaultSynth)
                synthName = synth->getName();
    }

    juce::String InstrumentManager::getInstrumentName (int instrument)
    {
        const auto& table = getMidiInstruments();
        const auto n = (size_t) juce::jlimit (0, 128, instrument);
        return n < table.size() ? table[n].getName() : juce::String();
    }

    std::vector<int> InstrumentManager::getGroupInstruments (const juce::String& groupName)
    {
        for (const auto& group : getMidiInstrumentGroups())
            if (group.getName() == groupName)
                return group.getInstruments();

        return {};
    }

    juce::StringArray InstrumentManager::getGroupNames()
    {
        juce::StringArray names;

        for (const auto& group : getMidiInstrumentGroups())
            names.add (group.getName());

        return names;
    }

    bool InstrumentManager::groupHasInstruments (const juce::String& groupName)
    {
        return ! getGroupInstruments (groupName).empty();
    }

    void InstrumentManager::saveOpennessState (const juce::XmlElement* state)
    {
        if (state == nullptr || services.mainSettings == nullptr)
            return;

        services.mainSettings->getProperties().setValue (opennessStateKey, state);
        services.mainSettings->saveIfNeeded();
    }

    std::unique_ptr<juce::XmlElement> InstrumentManager::loadOpennessState() const
    {
        if (services.mainSettings == nullptr)
            return {};

        return services.mainSettings->getProperties().getXmlValue (opennessStateKey);
    }

    //==============================================================================
    bool InstrumentManager::pluginStillExists (const juce::PluginDescription& description)
    {
        auto& formats = PluginGraph::getFormatManager();

        for (int i = 0; i < formats.getNumFormats(); ++i)
            if (auto* format = formats.getFormat (i); format->getName() == description.pluginFormatName)
                return format->doesPluginStillExist (description);

        return false;
    }

    bool InstrumentManager::isKnownInstrumentPlugin (const juce::PluginDescription& description) const
    {
        juce::Array<juce::PluginDescription> internalTypes, externalTypes;
        copyPluginTypes (internalTypes, externalTypes);

        for (const auto* list : { &internalTypes, &externalTypes })
            for (const auto& d : *list)
                if (d.isInstrument && d.fileOrIdentifier == description.fileOrIdentifier
                    && d.deprecatedUid == description.deprecatedUid && d.uniqueId == description.uniqueId)
                    return true;

        return false;
    }

    void InstrumentManager::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        if (source != nullptr && source == services.pluginList)
            updatePluginSynths();
    }

    void InstrumentManager::loaderFinished (InstrumentSynthLoader* finished)
    {
        if (finished == loader.get())
            loader.reset();
    }
}
