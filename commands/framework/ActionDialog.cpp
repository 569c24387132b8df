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

    void ActionDialog::setContent (std::unique_ptr<juce::Component> newContent)
    {
        if (content != nullptr)
            removeChildComponent (content.get());

        content = std::move (newContent);

        if (content != nullptr)
            addAndMakeVisible (*content);

        if (isLaidOut())
            updateSize();
    }

    int ActionDialog::getPreferredWidth()
    {
        const auto width = AppDialogPanel::getPreferredWidth();
        return content != nullptr ? juce::jmax (width, content->getWidth()) : width;
    }

    std::pair<int, int> ActionDialog::layoutContent (int width)
    {
        if (content == nullptr)
            return AppDialogPanel::layoutContent (width);

        content->setBounds (0, 0, width, content->getHeight());
        return { width, content->getHeight() };
    }
}
