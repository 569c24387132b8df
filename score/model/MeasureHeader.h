#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;
    class Song;
    class TimeSignature;
    class Tempo;
    class Marker;
    class FxSet;

    /** What every track shares for one bar: number, start tick, time signature, tempo, marker,
        repeat marks, alternate endings, triplet feel and the plug-in set in force.

        The song owns the ordered headers; each track's measure of the bar refers to its header.
        The bar's length is always derived from the time signature.
    */
    class MeasureHeader
    {
    public:
        /** Triplet-feel codes. */
        enum TripletFeel
        {
            noTripletFeel = 1,
            tripletFeelEighth = 2,
            tripletFeelSixteenth = 3
        };

        /** The largest repeat count a stored bar may carry. */
        static constexpr int maxRepeatCount = 99;

        /** A header at tick 960 holding the given (never null) time signature and tempo. */
        MeasureHeader (std::shared_ptr<TimeSignature> timeSignature, std::shared_ptr<Tempo> tempo);
        virtual ~MeasureHeader();

        /** Stores the marker (may be empty); a given marker takes the header's number. */
        virtual void setMarker (std::shared_ptr<Marker> newMarker);

        //==============================================================================
        int getNumber() const noexcept                              { return number; }
        void setNumber (int newNumber);
        juce::int64 getStart() const noexcept                       { return start; }
        void setStart (juce::int64 newStart) noexcept               { start = newStart; }

        /** A value other parts of the system may keep here; copied, never saved. */
        double getRealValue() const noexcept                        { return realValue; }
        void setRealValue (double newValue) noexcept                { realValue = newValue; }

        TimeSignature& getTimeSignature() const noexcept            { return *timeSignature; }
        Tempo& getTempo() const noexcept                            { return *tempo; }
        const std::shared_ptr<Marker>& getMarker() const noexcept   { return marker; }
        bool hasMarker() const noexcept                             { return marker != nullptr; }

        const std::shared_ptr<FxSet>& getAttachment() const noexcept { return attachment; }
        void setAttachment (std::shared_ptr<FxSet> newAttachment)   { attachment = std::move (newAttachment); }
        void clearAttachment()                                      { attachment.reset(); }

        bool isOpenRepeat() const noexcept                          { return openRepeat; }
        void setOpenRepeat (bool shouldOpen) noexcept               { openRepeat = shouldOpen; }

        /** Bit k set: the bar belongs to the ending of pass k + 1. */
        int getAlternateEndings() const noexcept                    { return alternateEndings; }
        void setAlternateEndings (int mask) noexcept                { alternateEndings = mask; }

        /** How often the repeat that ends here jumps back (0: no repeat end). */
        int getCloseRepeat() const noexcept                         { return closeRepeat; }
        void setCloseRepeat (int count) noexcept                    { closeRepeat = count; }

        int getTripletFeel() const noexcept                         { return tripletFeel; }
        void setTripletFeel (int newTripletFeel) noexcept           { tripletFeel = newTripletFeel; }

        /** The plug-in set in force from this bar on (never negative). */
        int getSarnSet() const noexcept                             { return sarnSet; }
        void setSarnSet (int newSarnSet) noexcept                   { sarnSet = std::max (0, newSarnSet); }

        Song* getSong() const noexcept                              { return song; }
        void setSong (Song* newSong) noexcept                       { song = newSong; }

        //==============================================================================
        /** The bar's length in ticks. */
        juce::int64 getLength() const noexcept;

        /** The bar's length in seconds at its tempo (0 without a positive tempo). */
        double getLengthInSeconds() const noexcept;

        int getTempoValue() const noexcept;
        int getNumerator() const noexcept;
        int getDenominatorValue() const noexcept;

        /** "No triplet feel", "Triplet feel 8th" or "Triplet feel 16th"; empty for other codes. */
        static juce::String getTripletFeelName (int code);

        //==============================================================================
        /** Copies this header into the target (see the class notes for what is shared). */
        void copyTo (SongFactory& factory, MeasureHeader& target, bool copyNumber) const;

        /** A new header from the factory filled by copyTo with the number. */
        std::shared_ptr<MeasureHeader> clone (SongFactory& factory) const;

        /** Reads a "Bar" element of the bar index; values not given are taken from the previous
            header. */
        void readXml (SongFactory& factory, const juce::XmlElement& element, int barNumber,
                      juce::int64 barStart, const MeasureHeader* previous);

        /** Fills a "Bar" element, writing tempo and time signature only where they change. */
        void writeXml (juce::XmlElement& element, const MeasureHeader* previous) const;

    private:
        int number = 0;
        juce::int64 start = 960;
        double realValue = -1.0;
        std::shared_ptr<TimeSignature> timeSignature;
        std::shared_ptr<Tempo> tempo;
        std::shared_ptr<Marker> marker;
        std::shared_ptr<FxSet> attachment;
        bool openRepeat = false;
        int alternateEndings = 0;
        int closeRepeat = 0;
        int tripletFeel = noTripletFeel;
        int sarnSet = 0;
        Song* song = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureHeader)
    };
}
