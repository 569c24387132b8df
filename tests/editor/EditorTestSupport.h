#pragma once

#include "app/AppSettings.h"
#include "app/SettingsHost.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/ActionManagerHost.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"
#include "support/QuarterNoteSong.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace pvl::test
{
    /** A document whose playing state a test sets. */
    class PlayableDoc : public SongDoc
    {
    public:
        using SongDoc::SongDoc;
        PlayableDoc() : SongDoc (nullptr, nullptr, nullptr) {}
        bool isPlaying() const override                     { return playing; }
        bool playing = false;
    };

    /** Every command posted for execution and every update and zoom event on a document's bus. */
    struct BusRecorder : public EventListener
    {
        explicit BusRecorder (SongDoc& doc) : bus (doc.getEventManager())
        {
            for (auto type : { EventBase::executionType, EventBase::updateType, EventBase::zoomType })
                bus.addListener (type, this);
        }

        ~BusRecorder() override
        {
            for (auto type : { EventBase::executionType, EventBase::updateType, EventBase::zoomType })
                bus.removeListener (type, this);
        }

        void onEvent (EventBase& e) override
        {
            if (auto* action = dynamic_cast<ActionExecutionEvent*> (&e))
                posted.push_back (action->getActionId());
            else if (auto* update = dynamic_cast<UpdateEvent*> (&e))
                updates.push_back (update->getKind());
            else if (auto* zoom = dynamic_cast<ZoomEvent*> (&e))
                zooms.push_back ({ zoom->getKind(), zoom->getValue() });
        }

        int countUpdates (int kind) const
        {
            return (int) std::count (updates.begin(), updates.end(), kind);
        }

        void clear()                                        { posted.clear(); updates.clear(); zooms.clear(); }

        EventManager& bus;
        std::vector<int> posted;
        std::vector<int> updates;
        std::vector<std::pair<int, int>> zooms;
    };

    /** A host that gives documents the application settings of the test's private home. */
    struct SettingsDocumentHost : public DocumentHost
    {
        SettingsDocumentHost()
        {
            settings.load();
            DocumentHost::setInstance (this);
        }

        ~SettingsDocumentHost() override
        {
            DocumentHost::setInstance (nullptr);
        }

        AppSettings* getSettings() override                 { return &settings; }

        SettingsHost settingsHost;
        AppSettings settings { settingsHost };
    };

    /** A document with command manager on the editing mask over a song of 4/4 measures and
        guitar tracks, every measure holding four quarter notes (fret = measure number modulo 20). */
    struct DocFixture
    {
        explicit DocFixture (int numMeasures = 8, int numTracks = 2)
        {
            static const bool installed = [] { ActionManagerHost::install(); return true; }();
            juce::ignoreUnused (installed);

            auto factory = std::make_shared<SongFactoryImpl>();
            auto manager = std::make_shared<SongManager> (factory);
            auto song = makeQuarterNoteSong (*manager, numMeasures, numTracks, {}, 20);

            doc = std::make_shared<PlayableDoc> (factory, manager, song);
            doc->getActionManager().setMask (0x2000);
            doc->setSong (song);
        }

        ActionManager& actions()                            { return doc->getActionManager(); }

        std::shared_ptr<PlayableDoc> doc;
    };

    /** A wheel event for the component at its centre, at the time given. */
    inline juce::MouseEvent wheelEventFor (juce::Component& c, juce::ModifierKeys mods, juce::Time time)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, time, centre, time, 0, false);
    }

    inline juce::MouseWheelDetails wheel (float dx, float dy, bool reversed = false)
    {
        juce::MouseWheelDetails w;
        w.deltaX = dx;
        w.deltaY = dy;
        w.isReversed = reversed;
        w.isSmooth = false;
        w.isInertial = false;
        return w;
    }
}
