#include "formats/guitarpro/GPXDocumentReader.h"

namespace pvl
{
    namespace
    {
        template <typename Fn>
        void forEachChild (const juce::XmlElement* parent, const juce::String& tag, Fn&& fn)
        {
            if (parent == nullptr)
                return;

            for (auto* child : parent->getChildIterator())
                if (child->getTagName().equalsIgnoreCase (tag))
                    fn (*child);
        }

        int floatChild (const juce::XmlElement& property, const char* child)
        {
            return GPXDocumentReader::intValue (GPXDocumentReader::childText (&property, child));
        }

        bool hasEnable (const juce::XmlElement& property)
        {
            return GPXDocumentReader::childByName (&property, "Enable") != nullptr;
        }
    }

    GPXDocumentReader::GPXDocumentReader (GPXDocument& doc, const juce::XmlElement& rootElement)
        : document (doc), root (rootElement)
    {
    }

    bool GPXDocumentReader::readAll()
    {
        return readScore() && readMasterTrack() && readTracks() && readMasterBars() && readBars()
            && readVoices() && readBeats() && readNotes() && readRhythms();
    }

    //==============================================================================
    const juce::XmlElement* GPXDocumentReader::childByName (const juce::XmlElement* parent, const juce::String& name)
    {
        if (parent == nullptr)
            return nullptr;

        for (auto* child : parent->getChildIterator())
            if (child->isTextElement() == false && child->getTagName().equalsIgnoreCase (name))
                return child;

        return nullptr;
    }

    juce::String GPXDocumentReader::childText (const juce::XmlElement* parent, const juce::String& name)
    {
        if (auto* child = childByName (parent, name))
            return child->getAllSubText().trim();

        return {};
    }

    int GPXDocumentReader::intValue (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = *p == '-';
            ++p;
        }

        juce::int64 value = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            value = value * 10 + (juce::int64) (*p - '0');

            if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
                value = (juce::int64) std::numeric_limits<int>::max() + 1;
        }

        if (negative)
            value = -value;

        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), value);
    }

    bool GPXDocumentReader::boolValue (const juce::String& text)
    {
        if (text.isEmpty())
            return false;

        if (text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes"))
            return true;

        return intValue (text) != 0;
    }

    int GPXDocumentReader::intAttribute (const juce::XmlElement& element, const juce::String& name)
    {
        return element.hasAttribute (name) ? intValue (element.getStringAttribute (name)) : 0;
    }

    bool GPXDocumentReader::boolAttribute (const juce::XmlElement& element, const juce::String& name)
    {
        if (! element.hasAttribute (name))
            return false;

        const auto first = element.getStringAttribute (name)[0];
        return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
    }

    std::vector<int> GPXDocumentReader::intList (const juce::String& text, juce::juce_wchar separator)
    {
        std::vector<int> values;

        if (text.isEmpty())
            return values;

        int start = 0;

        for (;;)
        {
            const auto end = text.indexOfChar (start, separator);
            values.push_back (intValue (text.substring (start, end < 0 ? text.length() : end)));

            if (end < 0)
                break;

            start = end + 1;
        }

        return values;
    }

    //==============================================================================
    template <typename Fn>
    void GPXDocumentReader::forEachListItem (const juce::String& listTag, const juce::String& itemTag, Fn&& fn) const
    {
        forEachChild (&root, listTag, [&] (const juce::XmlElement& list)
        {
            forEachChild (&list, itemTag, fn);
        });
    }

    bool GPXDocumentReader::readScore()
    {
        auto* score = childByName (&root, "Score");

        if (score == nullptr)
            return false;

        document.title = childText (score, "Title");
        document.subtitle = childText (score, "SubTitle");
        document.artist = childText (score, "Artist");
        document.album = childText (score, "Album");
        document.words = childText (score, "Words");
        document.music = childText (score, "Music");
        document.wordsAndMusic = childText (score, "WordsAndMusic");
        document.copyright = childText (score, "Copyright");
        document.tabber = childText (score, "Tabber");
        document.instructions = childText (score, "Instructions");
        document.notices = childText (score, "Notices");
        return true;
    }

    bool GPXDocumentReader::readMasterTrack()
    {
        auto* automations = childByName (childByName (&root, "MasterTrack"), "Automations");

        forEachChild (automations, "Automation", [this] (const juce::XmlElement& element)
        {
            auto automation = std::make_shared<GPXAutomation>();
            automation->type = childText (&element, "Type");
            automation->bar = intValue (childText (&element, "Bar"));
            automation->position = intValue (childText (&element, "Position"));
            automation->linear = boolValue (childText (&element, "Linear"));
            automation->visible = boolValue (childText (&element, "Visible"));
            automation->value = intList (childText (&element, "Value"), ' ');
            document.automations.push_back (std::move (automation));
        });

        return true;
    }

    bool GPXDocumentReader::readTracks()
    {
        bool withinLimit = true;

        forEachChild (childByName (&root, "Tracks"), "Track", [&] (const juce::XmlElement& element)
        {
            if ((int) document.tracks.size() >= maxTracks)
            {
                withinLimit = false;
                return;
            }

            auto track = std::make_shared<GPXTrack>();
            track->id = intAttribute (element, "id");
            track->colour = intList (childText (&element, "Color"), ' ');
            track->name = childText (&element, "Name");

            if (auto* midi = childByName (&element, "GeneralMidi"))
            {
                track->program = intValue (childText (midi, "Program"));
                track->primaryChannel = intValue (childText (midi, "PrimaryChannel"));
                track->secondaryChannel = intValue (childText (midi, "SecondaryChannel"));
            }

            forEachChild (childByName (&element, "Properties"), "Property", [&] (const juce::XmlElement& property)
            {
                if (property.getStringAttribute ("name").equalsIgnoreCase ("Tuning"))
                    track->tuningPitches = intList (childText (&property, "Pitches"), ' ');
            });

            document.tracks.push_back (std::move (track));
        });

        return withinLimit;
    }

    bool GPXDocumentReader::readMasterBars()
    {
        bool withinLimit = true;

        forEachListItem ("MasterBars", "MasterBar", [&] (const juce::XmlElement& element)
        {
            if (! withinLimit || (int) document.masterBars.size() >= maxMasterBars)
            {
                withinLimit = false;
                return;
            }

            auto bar = std::make_shared<GPXMasterBar>();
            bar->barIds = intList (childText (&element, "Bars"), ' ');
            bar->time = intList (childText (&element, "Time"), '/');
            bar->tripletFeel = childText (&element, "TripletFeel");

            if (auto* repeat = childByName (&element, "Repeat"))
            {
                bar->repeatStart = boolAttribute (*repeat, "start");

                if (boolAttribute (*repeat, "end"))
                    bar->repeatCount = intAttribute (*repeat, "count");
            }

            if (auto* key = childByName (&element, "Key"))
            {
                bar->keyAccidentalCount = intValue (childText (key, "AccidentalCount"));
                bar->keyMode = childText (key, "Mode");
            }

            document.masterBars.push_back (std::move (bar));
        });

        return withinLimit;
    }

    bool GPXDocumentReader::readBars()
    {
        forEachListItem ("Bars", "Bar", [this] (const juce::XmlElement& element)
        {
            auto bar = std::make_shared<GPXBar>();
            bar->id = intAttribute (element, "id");
            bar->voiceIds = intList (childText (&element, "Voices"), ' ');
            bar->clef = childText (&element, "Clef");
            bar->simileMark = childText (&element, "SimileMark");
            document.bars.push_back (std::move (bar));
        });

        return true;
    }

    bool GPXDocumentReader::readVoices()
    {
        bool withinLimit = true;

        forEachListItem ("Voices", "Voice", [&] (const juce::XmlElement& element)
        {
            auto voice = std::make_shared<GPXVoice>();
            voice->id = intAttribute (element, "id");
            voice->beatIds = intList (childText (&element, "Beats"), ' ');

            if ((int) voice->beatIds.size() > maxBeatsPerVoice)
                withinLimit = false;

            document.voices.push_back (std::move (voice));
        });

        return withinLimit;
    }

    bool GPXDocumentReader::readBeats()
    {
        bool withinLimit = true;

        forEachListItem ("Beats", "Beat", [&] (const juce::XmlElement& element)
        {
            auto beat = std::make_shared<GPXBeat>();
            beat->id = intAttribute (element, "id");

            if (auto* rhythm = childByName (&element, "Rhythm"))
                beat->rhythmRef = intAttribute (*rhythm, "ref");

            beat->noteIds = intList (childText (&element, "Notes"), ' ');
            beat->dynamic = childText (&element, "Dynamic");
            beat->tremolo = intList (childText (&element, "Tremolo"), '/');

            if ((int) beat->noteIds.size() > maxNotesPerBeat)
                withinLimit = false;

            forEachChild (&element, "Properties", [&] (const juce::XmlElement& properties)
            {
                forEachChild (&properties, "Property", [&] (const juce::XmlElement& property)
                {
                    readBeatProperty (*beat, property);
                });
            });

            document.beats.push_back (std::move (beat));
        });

        return withinLimit;
    }

    void GPXDocumentReader::readBeatProperty (GPXBeat& beat, const juce::XmlElement& property) const
    {
        const auto name = property.getStringAttribute ("name");

        if (name.equalsIgnoreCase ("WhammyBar"))                       beat.whammyBar = hasEnable (property);
        else if (name.equalsIgnoreCase ("WhammyBarOriginValue"))       beat.whammyOriginValue = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarMiddleValue"))       beat.whammyMiddleValue = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarDestinationValue"))  beat.whammyDestinationValue = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarOriginOffset"))      beat.whammyOriginOffset = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarMiddleOffset1"))     beat.whammyMiddleOffset1 = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarMiddleOffset2"))     beat.whammyMiddleOffset2 = floatChild (property, "Float");
        else if (name.equalsIgnoreCase ("WhammyBarDestinationOffset")) beat.whammyDestinationOffset = floatChild (property, "Float");
    }

    bool GPXDocumentReader::readNotes()
    {
        forEachListItem ("Notes", "Note", [this] (const juce::XmlElement& element)
        {
            auto note = std::make_shared<GPXNote>();
            note->id = intAttribute (element, "id");
            note->trill = intValue (childText (&element, "Trill"));
            note->ghost = childText (&element, "AntiAccent").equalsIgnoreCase ("Normal");
            note->vibrato = childByName (&element, "Vibrato") != nullptr;
            note->accent = intValue (childText (&element, "Accent"));

            if (auto* tie = childByName (&element, "Tie"))
                note->tieDestination = tie->getStringAttribute ("destination").equalsIgnoreCase ("true");

            forEachChild (&element, "Properties", [&] (const juce::XmlElement& properties)
            {
                forEachChild (&properties, "Property", [&] (const juce::XmlElement& property)
                {
                    readNoteProperty (*note, property);
                });
            });

            document.notes.push_back (std::move (note));
        });

        return true;
    }

    void GPXDocumentReader::readNoteProperty (GPXNote& note, const juce::XmlElement& property) const
    {
        const auto name = property.getStringAttribute ("name");
        auto is = [&name] (const char* known) { return name.equalsIgnoreCase (known); };

        if (is ("Fret"))                        note.fret = floatChild (property, "Fret");
        else if (is ("String"))                 note.string = floatChild (property, "String");
        else if (is ("Tone"))                   note.toneStep = floatChild (property, "Step");
        else if (is ("Octave"))                 note.octave = floatChild (property, "Number");
        else if (is ("Element"))                note.element = floatChild (property, "Element");
        else if (is ("Variation"))              note.variation = floatChild (property, "Variation");
        else if (is ("Midi"))                   note.midiNumber = floatChild (property, "Number");
        else if (is ("Bended"))                 note.bended = hasEnable (property);
        else if (is ("BendOriginValue"))        note.bendOriginValue = floatChild (property, "Float");
        else if (is ("BendMiddleValue"))        note.bendMiddleValue = floatChild (property, "Float");
        else if (is ("BendDestinationValue"))   note.bendDestinationValue = floatChild (property, "Float");
        else if (is ("BendOriginOffset"))       note.bendOriginOffset = floatChild (property, "Float");
        else if (is ("BendMiddleOffset1"))      note.bendMiddleOffset1 = floatChild (property, "Float");
        else if (is ("BendMiddleOffset2"))      note.bendMiddleOffset2 = floatChild (property, "Float");
        else if (is ("BendDestinationOffset"))  note.bendDestinationOffset = floatChild (property, "Float");
        else if (is ("HopoOrigin"))             note.hammerOnOrigin = true;
        else if (is ("Slide"))                  { note.slide = true; note.slideFlags = floatChild (property, "Flags"); }
        else if (is ("Tapped"))                 note.tapped = hasEnable (property);
        else if (is ("Muted"))                  note.muted = hasEnable (property);
        else if (is ("PalmMuted"))              note.palmMuted = hasEnable (property);
        else if (is ("HarmonicFret"))           note.harmonicFret = floatChild (property, "HFret");
        else if (is ("HarmonicType"))           note.harmonicType = childText (&property, "HType");
    }

    bool GPXDocumentReader::readRhythms()
    {
        forEachListItem ("Rhythms", "Rhythm", [this] (const juce::XmlElement& element)
        {
            auto rhythm = std::make_shared<GPXRhythm>();
            rhythm->id = intAttribute (element, "id");
            rhythm->noteValue = childText (&element, "NoteValue");

            if (auto* dot = childByName (&element, "AugmentationDot"))
                rhythm->augmentationDots = intAttribute (*dot, "count");

            if (auto* tuplet = childByName (&element, "PrimaryTuplet"))
            {
                rhythm->tupletNum = intAttribute (*tuplet, "num");
                rhythm->tupletDen = intAttribute (*tuplet, "den");
            }

            document.rhythms.push_back (std::move (rhythm));
        });

        return true;
    }
}
