#include "commands/app/SarnsetImportFromXmlAction.h"

#include "score/doc/DocEditorsHost.h"
#include "score/doc/SongDoc.h"
#include "score/model/Song.h"

namespace pvl
{
    SarnsetImportFromXmlAction::SarnsetImportFromXmlAction (SongDoc* doc)
        : ActionBase (doc, "action.sarnset.import-xml", "action.sarnset.import-xml", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool SarnsetImportFromXmlAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* doc = getDocument();
        auto* args = dynamic_cast<ActionContext*> (context.get());

        if (doc == nullptr || args == nullptr || doc->getSong() == nullptr)
            return false;

        doc->createEditorsIfMissing();
        doc->markChanged();

        if (args->previousList == notYetRead)
            doc->getSong()->pluginSetListToXml (args->previousList);

        readList (args->xmlText);
        return true;
    }

    void SarnsetImportFromXmlAction::undo (const std::shared_ptr<ActionContextBase>& context)
    {
        if (auto* args = dynamic_cast<ActionContext*> (context.get()))
            if (args->previousList != notYetRead)
                readList (args->previousList);
    }

    void SarnsetImportFromXmlAction::readList (const juce::String& text)
    {
        auto* doc = getDocument();

        if (doc == nullptr || doc->getSong() == nullptr)
            return;

        doc->getSong()->readPluginSetLists (doc->getSongFactory(), text);

        if (auto host = DocEditorsHost::getInstance())
            host->showSongPluginSet (*doc);
    }
}
