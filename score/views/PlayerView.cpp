#include "score/views/PlayerView.h"
#include "commands/app/ViewToggleTablatureWindowAction.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"
#include "score/views/SongViewsHost.h"

namespace pvl
{
    PlayerView::PlayerView (std::shared_ptr<SongDoc> doc) : BaseSongView (std::move (doc))
    {
    }

    PlayerView::~PlayerView()
    {
        if (content != nullptr)
            removeChildComponent (content.get());

        content.reset();
    }

    juce::StringArray PlayerView::getMenuBarNames()
    {
        return SongViewsHost::getInstance().getMenuBarNames (document.get());
    }

    juce::PopupMenu PlayerView::getMenuForName (int, const juce::String& name)
    {
        return SongViewsHost::getInstance().getMenuForName (document.get(), name);
    }

    void PlayerView::getAllCommands (juce::Array<juce::CommandID>& commands)
    {
        BaseSongView::getAllCommands (commands);
        commands.add (toggleScoreWindowCommand);
    }

    bool PlayerView::perform (const InvocationInfo& invocation)
    {
        if (document == nullptr)
            return false;

        if ((int) invocation.commandID == toggleScoreWindowCommand)
        {
            document->getActionManager().postAction (std::make_shared<ViewToggleTablatureWindowAction::ActionContext>());
            return true;
        }

        return BaseSongView::perform (invocation);
    }
}
