#pragma once

#include "ui/IndicatorDigit.h"
#include "ui/PopupMenuButton.h"

namespace pvl
{
    /** The position display of a song document: measure, beat and hundredths (or a recording
        time, or any number) in segment digits, with the time signature and the tempo (and the
        playback rate when it is not 100%) in small text at its left. A click asks the
        application for the go-to-measure command.

        The transport bar keeps a list of the indicators that show its document's position and
        updates them; other windows (the document's toolbar) add their own indicator there and
        remove it before it goes. Message thread.
    */
    class TransportIndicator : public cmn::PopupMenuButton
    {
    public:
        /** The command a click invokes: go to measure. */
        static constexpr int gotoMeasureCommandId = 0x3100a;

        /** The most characters the text holds. */
        static constexpr int maxTextLength = 255;

        static constexpr juce::uint32 textColour = 0xff2f4f4f;
        static constexpr juce::uint32 backgroundTop = 0xffeee8aa, backgroundBottom = 0xffbdb76b;

        TransportIndicator();
        ~TransportIndicator() override;

        /** "12.2.50": measure, beat and two-digit hundredths. */
        void setPositionText (int measure, int beat, int hundredths);

        /** "hh:mm:ss" of the seconds. */
        void setTimeText (int seconds);

        /** 0 hides the time signature (numerator or denominator) or the tempo. */
        void setTimeSignature (int numerator, int denominator, int tempo);

        /** The playback rate in percent, shown after the tempo unless it is 100. */
        void setRate (int percent);

        const juce::String& getText() const noexcept                    { return text; }
        int getNumerator() const noexcept                               { return numerator; }
        int getDenominator() const noexcept                             { return denominator; }
        int getTempo() const noexcept                                   { return tempo; }
        int getRate() const noexcept                                    { return rate; }

        /** The text of the tempo line: the tempo, then " - 80%" when the rate is not 100. Empty
            without a tempo. */
        juce::String getTempoText() const;

        /** Whether the background follows the pressed and mouse-over states. */
        void setStateColours (bool shouldFollowState)                   { stateColours = shouldFollowState; repaint(); }

        /** The area the digits are drawn in, the width of one digit, the gap and how many fit. */
        juce::Rectangle<float> getDigitArea() const noexcept            { return digitArea; }
        float getDigitWidth() const noexcept                            { return digitWidth; }
        float getDigitGap() const noexcept                              { return digitGap; }
        int getNumDigitsFitting() const noexcept                        { return digitsFitting; }

        void resized() override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    protected:
        void clicked() override;

    private:
        void setText (const juce::String& newText);

        cmn::IndicatorMaskedDigits digits { {}, 0.25f, 0.0f };
        juce::Rectangle<float> digitArea;
        float digitWidth = 0.0f, digitGap = 0.0f;
        int digitsFitting = 0;
        juce::String text;
        bool stateColours = true;
        int numerator = 0, denominator = 0, tempo = 0;
        int rate = 0;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TransportIndicator)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportIndicator)
    };
}
