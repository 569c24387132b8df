#include "score/model/Voice.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"

#include <algorithm>

namespace pvl
{
    Voice::Voice (int i) : index (i)
    {
    }

    Voice::~Voice() = default;

    void Voice::addNote (std::shared_ptr<Note> note)
    {
        if (note == nullptr)
            return;

        note->setVoice (this);
        notes.push_back (std::move (note));
        empty = false;
        sortNotes();
    }

    bool Voice::removeNote (const Note* note)
    {
        auto found = std::find_if (notes.begin(), notes.end(), [note] (auto& n) { return n.get() == note; });

        if (found == notes.end())
            return false;

        notes.erase (found);
        return true;
    }

    void Voice::sortNotes()
    {
        const auto byString = [] (const auto& a, const auto& b) { return a->getString() < b->getString(); };

        // Notes mostly arrive in order: a sorted list is left as it is, as a stable sort would.
        if (! std::is_sorted (notes.begin(), notes.end(), byString))
            std::stable_sort (notes.begin(), notes.end(), byString);
    }

    const Duration& Voice::getDuration() const noexcept
    {
        static const Duration quarter;
        return beat != nullptr ? beat->getDuration() : quarter;
    }

    //==============================================================================
    bool Voice::hasAccent() const noexcept
    {
        return std::any_of (notes.begin(), notes.end(), [] (auto& n) { return n->isAccent(); });
    }

    bool Voice::hasHeavyAccent() const noexcept
    {
        return std::any_of (notes.begin(), notes.end(), [] (auto& n) { return n->isHeavyAccent(); });
    }

    void Voice::setAccent (bool shouldBeOn)
    {
        for (auto& n : notes)
            n->setAccent (shouldBeOn);
    }

    void Voice::setHeavyAccent (bool shouldBeOn)
    {
        for (auto& n : notes)
            n->setHeavyAccent (shouldBeOn);
    }

    bool Voice::isPercussion() const
    {
        if (beat == nullptr || beat->getMeasure() == nullptr)
            return false;

        return beat->getMeasure()->isPercussion();
    }

    //==============================================================================
    void Voice::readNotes (SongFactory& factory, const juce::XmlElement& beatElement)
    {
        for (auto* noteElement : beatElement.getChildWithTagNameIterator ("Note"))
        {
            auto note = factory.createNote();
            note->readXml (factory, *noteElement);
            note->setVoice (this);
            notes.push_back (std::move (note));
            empty = false;
        }

        sortNotes();
    }

    void Voice::writeNotes (juce::XmlElement& beatElement) const
    {
        for (auto& note : notes)
            note->writeXml (*beatElement.createNewChildElement ("Note"));
    }

    std::shared_ptr<Voice> Voice::clone (SongFactory& factory, Beat* newBeat) const
    {
        auto copy = factory.createVoice (index);
        copy->setBeat (newBeat);
        copy->empty = empty;
        copy->direction = direction;
        copy->velocity = velocity;

        for (auto& note : notes)
        {
            auto noteCopy = note->clone (factory);
            noteCopy->setVoice (copy.get());
            copy->notes.push_back (std::move (noteCopy));
        }

        copy->empty = false;
        copy->sortNotes();
        return copy;
    }
}
