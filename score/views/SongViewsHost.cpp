#include "score/views/SongViewsHost.h"
#include "app/AppBase.h"
#include "app/AppGlobalHook.h"
#include "score/doc/DocumentHost.h"
#include "score/views/SongDocEditor.h"

namespace pvl
{
    namespace
    {
        SongViewsHost*& installedHost() noexcept
        {
            static SongViewsHost* host = nullptr;
            return host;
        }

        cmn::AppBase* getApp() noexcept
        {
            return dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());
        }
    }

    /** Listens to the application's broadcasters on behalf of the views. It joins each current
        broadcaster whenever a view starts listening (joining twice does nothing) and never
        leaves one, which may be gone by then: the application's host lives as long as the
        process, and a test's host joins none. */
    class SongViewsHost::ApplicationRelay : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            listeners.call ([source] (juce::ChangeListener& l) { l.changeListenerCallback (source); });
        }

        juce::ListenerList<juce::ChangeListener> listeners;
    };

    SongViewsHost::SongViewsHost() : relay (std::make_unique<ApplicationRelay>())
    {
    }

    SongViewsHost::~SongViewsHost()
    {
        if (installedHost() == this)
            installedHost() = nullptr;
    }

    void SongViewsHost::addApplicationListener (juce::ChangeListener* listener)
    {
        relay->listeners.add (listener);

        for (auto* broadcaster : { getInstrumentManager(), getAudioDeviceManager() })
            if (broadcaster != nullptr)
                broadcaster->addChangeListener (relay.get());
    }

    void SongViewsHost::removeApplicationListener (juce::ChangeListener* listener)
    {
        relay->listeners.remove (listener);
    }

    SongViewsHost& SongViewsHost::getInstance()
    {
        if (auto* host = installedHost())
            return *host;

        static SongViewsHost defaultHost;
        return defaultHost;
    }

    void SongViewsHost::setInstance (SongViewsHost* host) noexcept
    {
        installedHost() = host;
    }

    //==============================================================================
    void SongViewsHost::setActiveEditor (SongDocEditor* editor) noexcept
    {
        activeEditor = editor;
    }

    SongDocEditor* SongViewsHost::getActiveEditor() const noexcept
    {
        return dynamic_cast<SongDocEditor*> (activeEditor.getComponent());
    }

    int SongViewsHost::getActiveViewMode()
    {
        if (auto* editor = getActiveEditor())
            return editor->getViewMode();

        return 0;
    }

    void SongViewsHost::setActiveViewMode (int mode, const juce::String& message)
    {
        if (auto* editor = getActiveEditor())
            editor->setViewMode (mode, message);
    }

    //==============================================================================
    bool SongViewsHost::openFile (const juce::String&)
    {
        return false;
    }

    std::shared_ptr<SongDoc> SongViewsHost::getCurrentDocument()
    {
        if (auto* editor = getActiveEditor())
            return editor->getSongDocument();

        return {};
    }

    bool SongViewsHost::invokeCommand (int commandId, bool asynchronously)
    {
        if (auto* app = getApp())
            return app->invokeCommand (commandId, asynchronously);

        return false;
    }

    void SongViewsHost::updateMainWindowTitle (const juce::String& name, const juce::String& path, bool changed,
                                               const juce::String& suffix)
    {
        if (auto* app = getApp())
            app->setMainWindowTitle (name, path.isEmpty() ? juce::File() : juce::File (path), changed, suffix);
    }

    void SongViewsHost::showSplashMessage (const juce::String& text)
    {
        if (auto* app = getApp())
            app->showMessageSplash (text, 1.0f);
    }

    juce::Component* SongViewsHost::getMainWindow()
    {
        if (auto* app = getApp())
            return app->getMainWindow();

        return nullptr;
    }

    juce::Rectangle<int> SongViewsHost::getMainWindowBounds()
    {
        if (auto* window = getMainWindow())
            return window->getBounds();

        auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

        if (auto* display = displays.getDisplayForPoint (mouse))
            return display->userArea;

        if (auto* display = displays.getPrimaryDisplay())
            return display->userArea;

        return {};
    }

    bool SongViewsHost::mainWindowHasOwnMenuBar()
    {
        if (auto* window = dynamic_cast<juce::DocumentWindow*> (getMainWindow()))
            return window->getMenuBarComponent() != nullptr;

        // Without a document window around it, the song editor draws no menu strip either.
        return true;
    }

    juce::StringArray SongViewsHost::getMenuBarNames (SongDoc*)
    {
        return {};
    }

    juce::PopupMenu SongViewsHost::getMenuForName (SongDoc*, const juce::String&)
    {
        return {};
    }

    void SongViewsHost::handleDocumentMenuItem (SongDoc&, int)
    {
    }

    juce::ApplicationCommandManager* SongViewsHost::getCommandManager()
    {
        if (auto* app = getApp())
            return &app->getCommandManager();

        return nullptr;
    }

    //==============================================================================
    juce::AudioFormatManager& SongViewsHost::getAudioFormatManager()
    {
        return DocumentHost::getInstance().getAudioFormatManager();
    }

    juce::ChangeBroadcaster* SongViewsHost::getInstrumentManager()
    {
        return nullptr;
    }

    juce::ChangeBroadcaster* SongViewsHost::getAudioDeviceManager()
    {
        return cmn::AppBase::getAudioDeviceManagerWithoutCreating();
    }

    cmn::LevelWatcher* SongViewsHost::getMasterLevelWatcher()
    {
        return nullptr;
    }

    bool SongViewsHost::isLeftHandedFretboard()     { return false; }
    bool SongViewsHost::isColourCodedTabs()         { return false; }
    bool SongViewsHost::is3dStringsReversed()       { return false; }
}
