#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace pvl
{
    /** One entry of the list that a layout sizes its track header by: the items the header shows
        under the track's name, and an optional second item beside them. An entry with either
        needs the taller header of tablature mode (LayoutBase::getTrackHeaderHeight).
    */
    struct TrackHeaderEntry
    {
        juce::StringArray items;
        juce::String secondItem;

        /** True when the entry has items or a second item. */
        bool hasExtraItems() const noexcept     { return ! items.isEmpty() || secondItem.isNotEmpty(); }
    };

    using TrackHeaderList = std::vector<TrackHeaderEntry>;
}
