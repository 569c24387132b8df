#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class GMChannelRouter;
    class ChannelInfo;
    class ChannelInfoParam;

    /** Fills a GMChannelRouter from a song's channel descriptions, in their order: each
        description asks for the channels its "gm-channel-1" and "gm-channel-2" parameters
        name (an imported file's channels), and drum descriptions (bank 128) take the drum
        channel. The router is not owned and must outlive the configurator.
    */
    class GMChannelRouterConfigurator
    {
    public:
        /** The parameter names under which imported files leave a track's channels. */
        static constexpr const char* channel1Parameter = "gm-channel-1";
        static constexpr const char* channel2Parameter = "gm-channel-2";

        /** The bank of the General MIDI drum kit. */
        static constexpr int drumBank = 128;

        explicit GMChannelRouterConfigurator (GMChannelRouter& routerToFill) noexcept : router (&routerToFill) {}
        virtual ~GMChannelRouterConfigurator() = default;

        /** Empties the router and enters one route per description, in list order. */
        void configure (const std::vector<std::shared_ptr<ChannelInfo>>& infos);

        /** The integer value of the first parameter with that exact name; -1 when there is none
            or its value is empty. */
        static int getChannelParameter (const ChannelInfo& info, const juce::String& name);

        /** The first parameter with that exact name, or empty. */
        static std::shared_ptr<ChannelInfoParam> findChannelParameter (const ChannelInfo& info, const juce::String& name);

    private:
        GMChannelRouter* router;
    };
}
