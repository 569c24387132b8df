#include "commands/framework/ActionDialog.h"

#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    ActionDialog::ActionDialog (SongDoc* doc, const juce::String& title, unsigned buttonFlags)
        : AppDialogPanel (title, buttonFlags), document (doc)
    {
        setInterceptsMouseClicks (false, true);
    }

    ActionDialog::~ActionDialog() = default;

    std::shared_ptr<Caret> ActionDialog::getCaret() const
    {
        return document != nullptr ? document->getCaret() : nullptr;
    }

    std::shared_ptr<Song> ActionDialog::getSong() const
    {
        return document != nullptr ? document->getSong() : nullptr;
    }

    std::shared_ptr<SongManager> ActionDialog::getSongManager() const
    {
        return document != nullptr ? document->getSongManager() : nullptr;
    }

    ActionManager* ActionDialog::getActionManager() const
    {
        return document != nullptr ? &document->getActionManager() : nullptr;
    }
}
