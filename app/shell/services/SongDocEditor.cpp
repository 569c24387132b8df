#include "app/shell/services/SongDocEditor.h"
#include "commands/app/SarnQuickStartWizard.h"
#include "app/AppSettings.h"
#include "app/shell/PopupMenus.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnGlobal.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    SongDocEditor::SongDocEditor (std::shared_ptr<SongDoc> document)
        : cmn::EditorViewBase (document), songDocument (std::move (document))
    {
        setWantsKeyboardFocus (true);
    }

    SongDocEditor::~SongDocEditor() = default;

    void SongDocEditor::applyOpenFlags (int flags)
    {
        appliedOpenFlags = flags;
        ++numOpenFlagsApplied;
    }

    void SongDocEditor::refreshCommandButtons()
    {
        menuItemsChanged();
    }

    void SongDocEditor::showQuickStart (std::function<void()> continuation)
    {
        // The wizard runs the continuation once it closes (also when it cannot show at all).
        showQuickStartWizard (this, continuation != nullptr ? continuation : [] {});
    }

    bool SongDocEditor::canCloseDocument (bool mayAskUser)
    {
        if (songDocument == nullptr || ! mayAskUser)
            return true;

        return songDocument->askSaveChanges() == 0;
    }

    juce::StringArray SongDocEditor::getMenuBarNames()
    {
        if (auto* actions = PopupMenus::getCurrentActionManager (songDocument.get()))
            return PopupMenus::getMenuBarNames (*actions, songDocument != nullptr);

        return {};
    }

    juce::PopupMenu SongDocEditor::getMenuForIndex (int, const juce::String& menuName)
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (app == nullptr)
            return {};

        return PopupMenus::getMenuForName (songDocument.get(), app->getCommandManager(), menuName);
    }

    void SongDocEditor::menuItemSelected (int menuItemID, int)
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();

        if (app == nullptr || songDocument == nullptr)
            return;

        if (menuItemID >= PopupMenus::firstRecentSongItem && menuItemID < PopupMenus::firstMarkerItem)
        {
            // A recent song opens like any other file: through the application's one dispatcher.
            if (auto* settings = app->getAppSettings())
                app->openFileInMainWindow (settings->getRecentDocuments().getFile (menuItemID - PopupMenus::firstRecentSongItem)
                                               .getFullPathName());
        }
        else if (! PopupMenus::handleMarkerChoice (*songDocument, menuItemID))
        {
            PopupMenus::handleTrackChoice (*songDocument, menuItemID);
        }
    }

    void SongDocEditor::paint (juce::Graphics& g)
    {
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
        g.setColour (getLookAndFeel().findColour (juce::Label::textColourId));
        g.drawText (songDocument != nullptr ? songDocument->getDisplayName() : juce::String(),
                    getLocalBounds(), juce::Justification::centred);
    }
}
