#include "editor/DroppedAudio.h"

#include "commands/framework/ActionManager.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    void DroppedAudio::post (const std::weak_ptr<SongDoc>& document, const juce::String& path)
    {
        auto held = document.lock();

        if (held == nullptr)
            return;

        juce::MessageManager::callAsync ([held = std::move (held), path]
        {
            run (held, path);
        });
    }

    bool DroppedAudio::run (const std::shared_ptr<SongDoc>& document, const juce::String& path)
    {
        if (document == nullptr || DocumentHost::getInstance().getCurrentSongDocument() != document.get())
            return false;

        if (auto* modals = juce::ModalComponentManager::getInstanceWithoutCreating())
            modals->cancelAllModalComponents();

        document->getActionManager().runAudioTrackAddData (path);
        return true;
    }
}
