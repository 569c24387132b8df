#include "commands/app/ViewSetViewType.h"

#include "score/doc/DocumentHost.h"

namespace pvl
{
    ViewSetViewType::ViewSetViewType (SongDoc* doc, const juce::String& name, const juce::String& description,
                                      int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : ActionBase (doc, name, description, id, flags, defaultKey)
    {
    }

    bool ViewSetViewType::execute (const std::shared_ptr<ActionContextBase>&)
    {
        auto& host = DocumentHost::getInstance();

        if (host.getActiveViewMode() == getViewType())
            return false;

        host.setActiveViewMode (getViewType(), getName());
        return true;
    }
}
