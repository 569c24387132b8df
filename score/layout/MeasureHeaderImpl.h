#pragma once

#include "score/model/MeasureHeader.h"
#include <vector>

namespace pvl
{
    class LayoutBase;
    class MeasureImpl;

    /** The measure header the application uses: the model header plus the layout state that
        every track's measure at one index shares (what the header shows, the clef, key and label
        allowances, the common width and the beat columns that line up the tracks).

        The state is rebuilt by prepareLayout at every layout pass and read by painting.
    */
    class MeasureHeaderImpl : public MeasureHeader
    {
    public:
        /** Display flags. */
        enum DisplayFlags
        {
            showsTempo          = 1,
            showsTripletFeel    = 2,
            showsTimeSignature  = 4,
            repeatAfterPrefix   = 8
        };

        /** One beat column: a start tick shared by the tracks and the widest beat there. */
        struct Column
        {
            juce::int64 tick = 0;
            int width = 0;
        };

        MeasureHeaderImpl (std::shared_ptr<TimeSignature> timeSignature, std::shared_ptr<Tempo> tempo);
        ~MeasureHeaderImpl() override;

        /** Stores the marker, gives it the header's number and recomputes the label width. */
        void setMarker (std::shared_ptr<Marker> newMarker) override;

        /** labelWidth := the label's width taken up to whole pixels, plus 20; returns it. */
        int updateLabelWidth();
        /** The header label's width, taken up to whole pixels, plus 20. */
        int getLabelWidth() const;

        /** Resets the layout state and prepares the measures of every track at the index. */
        void prepareLayout (LayoutBase& layout, int index);
        void updateAlignment (LayoutBase& layout, int index);
        void updateDisplayFlags (LayoutBase& layout);

        int getClefAllowance (const LayoutBase& layout, const MeasureImpl& measure) const;
        int getKeyAllowance (const LayoutBase& layout, const MeasureImpl& measure) const;
        /** labelWidth when every track of the view is collapsed, else commonWidth. */
        int getAlignedWidth (const LayoutBase& layout) const;
        /** The room before the first beat of the measure. */
        int getPrefixWidth (const LayoutBase& layout, const MeasureImpl& measure) const;

        /** Widens the column at the tick (or adds one) and raises commonWidth; returns its width. */
        void addToColumn (juce::int64 tick, int width);

        //==============================================================================
        bool unaligned = false;
        int displayFlags = 0;
        int minContentWidth = 0;
        int clefWidth = 0;
        int keyWidth = 0;
        int headerX = 0;
        int commonWidth = 0;
        int labelWidth = 0;
        std::vector<Column> columns;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureHeaderImpl)
    };
}
