#pragma once

#include "formats/guitarpro/GPXDocument.h"

namespace pvl
{
    /** Fills a GPXDocument from the root element of a GPIF text, one top-level list per
        operation. Tag names match with case ignored, attribute names exactly.

        The list readers refuse (answer false) a document beyond the limits below, so that a
        small text cannot ask for millions of measures.
    */
    class GPXDocumentReader
    {
    public:
        GPXDocumentReader (GPXDocument& document, const juce::XmlElement& root);

        bool readScore();
        bool readMasterTrack();
        bool readTracks();
        bool readMasterBars();
        bool readBars();
        bool readVoices();
        bool readBeats();
        bool readNotes();
        bool readRhythms();

        /** All readers in order; false at the first that fails. */
        bool readAll();

        static constexpr int maxMasterBars = 8191;
        static constexpr int maxTracks = 127;
        static constexpr int maxBeatsPerVoice = 1024;
        static constexpr int maxNotesPerBeat = 64;

        //==============================================================================
        /** The first child whose tag equals the name, case ignored. */
        static const juce::XmlElement* childByName (const juce::XmlElement* parent, const juce::String& name);

        /** The child's whole text, trimmed; empty without the child. */
        static juce::String childText (const juce::XmlElement* parent, const juce::String& name);

        /** The decimal integer at the start of the text (blanks, sign, digits), 0 without one;
            values beyond the int range saturate. */
        static int intValue (const juce::String& text) noexcept;

        /** False when empty; true for "true" or "yes"; otherwise whether its int value is not 0. */
        static bool boolValue (const juce::String& text);

        /** The attribute's int value, 0 when missing. */
        static int intAttribute (const juce::XmlElement& element, const juce::String& name);

        /** True when the attribute's text begins with 1, t, T, y or Y. */
        static bool boolAttribute (const juce::XmlElement& element, const juce::String& name);

        /** The text split at every separator character, each item by intValue. */
        static std::vector<int> intList (const juce::String& text, juce::juce_wchar separator);

    private:
        template <typename Fn>
        void forEachListItem (const juce::String& listTag, const juce::String& itemTag, Fn&& fn) const;

        void readBeatProperty (GPXBeat& beat, const juce::XmlElement& property) const;
        void readNoteProperty (GPXNote& note, const juce::XmlElement& property) const;

        GPXDocument& document;
        const juce::XmlElement& root;
    };
}
