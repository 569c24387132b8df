#pragma once

#include "support/QuarterNoteSong.h"
#include "support/TestHelpers.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManagerHost.h"
#include "commands/framework/EventBase.h"
#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "commands/edit/GotoAction.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <set>
#include <vector>

namespace pvl::test
{
    /** A song of 4/4 measures and guitar tracks numbered from 1; every measure holds four
        quarter beats with a note, except the measures whose numbers are listed as empty. */
    inline std::shared_ptr<Song> makeViewSong (SongManager& manager, int numMeasures, int numTracks,
                                               const std::set<int>& emptyMeasures = {})
    {
        return makeQuarterNoteSong (manager, numMeasures, numTracks, emptyMeasures);
    }

    /** A document around a generated song, with its command manager as the application makes it. */
    inline std::shared_ptr<SongDoc> makeViewDocument (int numMeasures, int numTracks, const std::set<int>& emptyMeasures = {})
    {
        ActionManagerHost::install();
        auto doc = std::make_shared<SongDoc> (nullptr, nullptr, nullptr);
        doc->setSong (makeViewSong (*doc->getSongManager(), numMeasures, numTracks, emptyMeasures));
        drainMessages();
        return doc;
    }

    /** The commands posted for execution on a document's bus, by id and context, recorded
        without running them. */
    struct PostedCommands : public EventListener
    {
        explicit PostedCommands (SongDoc& doc) : bus (doc.getEventManager())
        {
            bus.addListener (EventBase::executionType, this);
        }

        ~PostedCommands() override { bus.removeListener (EventBase::executionType, this); }

        void onEvent (EventBase& event) override
        {
            if (auto* e = dynamic_cast<ActionEvent*> (&event))
            {
                ids.push_back (e->getActionId());
                contexts.push_back (e->getContext());
            }
        }

        /** The measure numbers of the go-to commands posted so far. */
        std::vector<int> gotoTargets() const
        {
            std::vector<int> targets;

            for (const auto& c : contexts)
                if (auto* g = dynamic_cast<GotoAction::ActionContext*> (c.get()))
                    targets.push_back (g->measureNumber);

            return targets;
        }

        EventManager& bus;
        std::vector<int> ids;
        std::vector<std::shared_ptr<ActionContextBase>> contexts;
    };

    /** A mouse event at a point of the component, as its peer would deliver it. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods,
                                     juce::Point<int> downAt = { -1, -1 })
    {
        const auto now = juce::Time::getCurrentTime();
        const auto down = downAt.x < 0 ? p : downAt;
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                                 down.toFloat(), now, 1, down != p);
    }

    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
}
