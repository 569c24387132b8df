#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** Replaces the song's plug-in set list by one read from an XML text, undoably: the list it
        replaced is kept in the context on the first run, and undo reads it back. Either list form
        ("plg_set_list" or the older "sarnset_list") is read; a text of neither form leaves the
        song's list as it is. */
    class SarnsetImportFromXmlAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3b100;
        static constexpr juce::uint32 actionFlags = 0x1f047;

        /** What the previous list holds until the first run has stored the song's own. */
        static constexpr const char* notYetRead = "_empty_";

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (SarnsetImportFromXmlAction::actionId) {}

            juce::String xmlText;
            juce::String previousList;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit SarnsetImportFromXmlAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;
        void undo (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        void readList (const juce::String& text);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnsetImportFromXmlAction)
    };
}
