#include "app/shell/services/RegisteredPluginList.h"

#include "playback/graph/GraphIOPluginFormat.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/synth/SynthPluginClasses.h"

namespace pvl
{
    namespace
    {
        constexpr const char* storedRootTag = "PLUGINLIST";
        constexpr const char* pluginsTag = "Plugins";
        constexpr const char* blackListTag = "BlackListed";
        constexpr const char* blackListEntryTag = "ENTRY";
        constexpr const char* blackListIdAttribute = "id";
    }

    void RegisteredPluginList::registerFormats (juce::AudioPluginFormatManager& formatManager)
    {
        if (formatManager.getNumFormats() == 0)
        {
            formatManager.addDefaultFormats();
            formatManager.addFormat (new GraphIOPluginFormat());

            static const bool synthsRegistered = [] { SynthPluginClasses::registerAll(); return true; }();
            juce::ignoreUnused (synthsRegistered);

            auto* internal = new InternalPluginFormat();
            formatManager.addFormat (internal);

            internalTypes.clearQuick();
            ioTypes.clearQuick();
            internal->addListedTypes (internalTypes, ioTypes);
        }
    }

    bool RegisteredPluginList::isScannedPlugin (const juce::PluginDescription& description) const
    {
        return getTypeForIdentifierString (description.createIdentifierString()) != nullptr;
    }

    void RegisteredPluginList::restoreFromXml (const juce::XmlElement& stored)
    {
        if (auto* plugins = stored.getChildByName (pluginsTag))
            if (auto* list = plugins->getFirstChildElement())
                recreateFromXml (*list);

        if (auto* blackList = stored.getChildByName (blackListTag))
            for (auto* entry : blackList->getChildWithTagNameIterator (blackListEntryTag))
                addToBlacklist (entry->getStringAttribute (blackListIdAttribute));
    }

    std::unique_ptr<juce::XmlElement> RegisteredPluginList::createXml() const
    {
        auto stored = std::make_unique<juce::XmlElement> (storedRootTag);
        stored->createNewChildElement (pluginsTag)->addChildElement (juce::KnownPluginList::createXml().release());

        auto* blackList = stored->createNewChildElement (blackListTag);

        for (const auto& id : getBlacklistedFiles())
            blackList->createNewChildElement (blackListEntryTag)->setAttribute (blackListIdAttribute, id);

        return stored;
    }

    void RegisteredPluginList::addToMenu (juce::PopupMenu& menu, int sortOrder, const juce::String& tickedIdentifier) const
    {
        juce::PopupMenu internal;
        auto& target = sortOrder < 1 ? menu : internal;

        for (int i = 1; i < ownPlugins.size(); ++i)
        {
            const auto& plugin = ownPlugins.getReference (i);
            target.addItem (i + 1, plugin.name, true, plugin.createIdentifierString() == tickedIdentifier);
        }

        if (sortOrder >= 1 && internal.getNumItems() > 0)
            menu.addSubMenu ("Internal", internal);

        juce::KnownPluginList::addToMenu (menu, getTypes(), (juce::KnownPluginList::SortMethod) sortOrder, tickedIdentifier);
    }

    void RegisteredPluginList::addOwnPlugin (const juce::PluginDescription& description)
    {
        ownPlugins.add (description);
        sendChangeMessage();
    }
}
