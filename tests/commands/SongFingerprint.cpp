#include "SongFingerprint.h"

#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl::test
{
    juce::String fingerprint (const Song& song)
    {
        juce::XmlElement root ("Song");

        for (auto& header : song.getMeasureHeaders())
        {
            auto* e = root.createNewChildElement ("Header");
            header->writeXml (*e, nullptr);
            e->setAttribute ("number", header->getNumber());
            e->setAttribute ("start", (double) header->getStart());
            e->setAttribute ("open", header->isOpenRepeat() ? 1 : 0);
        }

        for (auto& track : song.getScoreTracks())
        {
            auto* e = root.createNewChildElement (track->getXmlTag());
            track->writeXml (nullptr, *e);
            e->setAttribute ("name", track->getName());
            e->setAttribute ("colour", juce::String::toHexString ((int) track->getColour()));

            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
            {
                for (auto& measure : scoreTrack->getMeasures())
                {
                    auto* m = e->createNewChildElement ("M");
                    m->setAttribute ("header", measure->getHeader()->getNumber());
                    m->setAttribute ("headerStart", (double) measure->getHeader()->getStart());
                    m->setAttribute ("inSong", measure->getHeader()->getSong() == &song ? 1 : 0);
                    m->setAttribute ("clef", measure->getClef());
                    m->setAttribute ("key", measure->getKeySignature());
                    m->setAttribute ("trackOk", measure->getTrack() == track.get() ? 1 : 0);

                    for (auto& beat : measure->getBeats())
                    {
                        auto* b = m->createNewChildElement ("B");
                        beat->writeXml (*b, false);
                        b->setAttribute ("start", (double) beat->getStart());
                        b->setAttribute ("value", beat->getDuration().getValue());
                    }
                }
            }
        }

        return root.toString (juce::XmlElement::TextFormat().withoutHeader());
    }
}
