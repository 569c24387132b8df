#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    /** The application's list of plug-ins, in the least form the application shell needs: the
        known external plug-ins with their black list (JUCE's list, which tells its change
        listeners when it changes), the program's own plug-ins, the registration of the plug-in
        formats, storing as XML and the plug-in menu.

        The plug-in graph's own implementation (playback/) replaces this one and adds the
        program's internal plug-ins and the graph's input and output nodes.
    */
    class RegisteredPluginList : public juce::KnownPluginList
    {
    public:
        /** The first menu id of the known plug-ins (JUCE's menu numbering of a known-plug-in list). */
        static constexpr int knownPluginMenuIdBase = 0x324503f4;

        RegisteredPluginList() = default;
        ~RegisteredPluginList() override = default;

        /** Registers the plug-in formats that can be hosted here (VST3; no VST2 SDK is packaged). */
        void registerFormats (juce::AudioPluginFormatManager& formatManager);

        /** Restores the known plug-ins and the black list from a stored element (children
            "Plugins" and "BlackListed"); anything else in it is ignored. */
        void restoreFromXml (const juce::XmlElement& stored);

        /** The list for storing: the known plug-ins under "Plugins", the black list under "BlackListed". */
        std::unique_ptr<juce::XmlElement> createXml() const;

        /** Adds the program's own plug-ins from the second one on (ids: index + 1; in a sub-menu
            "Internal" unless the sort order is below 1), then the known plug-ins as JUCE's menu
            tree for the sort order (a juce::KnownPluginList::SortMethod), ids from knownPluginMenuIdBase. */
        void addToMenu (juce::PopupMenu& menu, int sortOrder, const juce::String& tickedIdentifier) const;

        /** The program's own plug-ins. */
        int getNumOwnPlugins() const noexcept                               { return ownPlugins.size(); }
        const juce::PluginDescription& getOwnPlugin (int index) const       { return ownPlugins.getReference (index); }

        /** Adds one of the program's own plug-ins. */
        void addOwnPlugin (const juce::PluginDescription& description);

        /** The internal plug-ins offered to the user, and the graph's input and output nodes,
            as the internal formats list them when the formats are registered. */
        const juce::Array<juce::PluginDescription>& getInternalTypes() const noexcept { return internalTypes; }
        const juce::Array<juce::PluginDescription>& getIOTypes() const noexcept       { return ioTypes; }

        /** True when a hosted plug-in is one the user scanned (a saved graph may create it). */
        bool isScannedPlugin (const juce::PluginDescription& description) const;

    private:
        juce::Array<juce::PluginDescription> ownPlugins, internalTypes, ioTypes;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RegisteredPluginList)
    };
}
