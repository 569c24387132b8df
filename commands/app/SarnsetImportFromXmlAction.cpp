#include "commands/app/SarnsetImportFromXmlAction.h"

namespace pvl
{
    SarnsetImportFromXmlAction::SarnsetImportFromXmlAction (SongDoc* doc)
        : ActionBase (doc, "action.sarnset.import-xml", "action.sarnset.import-xml", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool SarnsetImportFromXmlAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
