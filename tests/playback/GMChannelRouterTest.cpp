// General MIDI channel routing: drum tracks share the drum channel, stored channels stay unless
// a later track claims them, other tracks take the lowest free pairs.

#include "playback/midi/GMChannelRouter.h"
#include "playback/midi/GMChannelRouterConfigurator.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        std::shared_ptr<ChannelInfo> describe (int id, int bank, const juce::String& first = {}, const juce::String& second = {},
                                               bool withFirst = false, bool withSecond = false)
        {
            auto info = std::make_shared<ChannelInfo>();
            info->channel = id;
            info->bank = (juce::int16) bank;

            auto add = [&] (const char* name, const juce::String& value)
            {
                auto p = std::make_shared<ChannelInfoParam>();
                p->setName (name);
                p->setValue (value);
                info->parameters.push_back (p);
            };

            if (withFirst || first.isNotEmpty())   add (GMChannelRouterConfigurator::channel1Parameter, first);
            if (withSecond || second.isNotEmpty()) add (GMChannelRouterConfigurator::channel2Parameter, second);
            return info;
        }

        juce::String routesOf (const GMChannelRouter& router, int count)
        {
            juce::StringArray out;

            for (int id = 1; id <= count; ++id)
            {
                auto* r = router.findRoute (id);
                out.add (r == nullptr ? juce::String ("none") : "(" + juce::String (r->channel1) + "," + juce::String (r->channel2) + ")");
            }

            return out.joinIntoString (" ");
        }
    }

    TEST (GMChannelRouter, AssignsChannelsByTheRules)
    {
        struct Case
        {
            const char* name;
            std::vector<std::shared_ptr<ChannelInfo>> infos;
            int ports;
            const char* expected;
        };

        std::vector<std::shared_ptr<ChannelInfo>> tenMelodic;

        for (int i = 1; i <= 10; ++i)
            tenMelodic.push_back (describe (i, 0));

        std::vector<std::shared_ptr<ChannelInfo>> twelveMelodic = tenMelodic;
        twelveMelodic.push_back (describe (11, 0));
        twelveMelodic.push_back (describe (12, 0));

        const Case cases[] = {
            { "free pairs in order", tenMelodic, 1,
              "(0,1) (2,3) (4,5) (6,7) (8,10) (11,12) (13,14) (15,15) (-1,-1) (-1,-1)" },
            { "further ports after the first, without their drum channels", twelveMelodic, 4,
              "(0,1) (2,3) (4,5) (6,7) (8,10) (11,12) (13,14) (15,15) (16,17) (18,19) (20,21) (22,23)" },
            { "drums share channel 9 whatever is stored", { describe (1, 128, "3", "4"), describe (2, 128), describe (3, 0) }, 1,
              "(9,9) (9,9) (0,1)" },
            { "a missing second channel is the first", { describe (1, 0, "3") }, 1, "(3,3)" },
            { "an empty value counts as missing; text gives 0", { describe (1, 0, {}, {}, true, true), describe (2, 0, "abc", "5") }, 1,
              "(1,2) (0,5)" },
            { "a later track takes its stored channels from an earlier one", { describe (1, 0, "0", "1"), describe (2, 0, "1", "2") }, 1,
              "(0,3) (1,2)" },
            { "a melodic request for channel 9 takes free channels; the drums stay", { describe (1, 128), describe (2, 0, "9", "9") }, 1,
              "(9,9) (0,1)" },
            { "a melodic request for a later port's drum channel takes free channels", { describe (1, 128), describe (2, 0, "25", "3") }, 2,
              "(9,9) (0,1)" },
        };

        for (const auto& c : cases)
        {
            GMChannelRouter router (c.ports);
            GMChannelRouterConfigurator (router).configure (c.infos);
            EXPECT_EQ (routesOf (router, (int) c.infos.size()), c.expected) << c.name;
        }

        GMChannelRouter empty;
        GMChannelRouterConfigurator (empty).configure ({});
        EXPECT_TRUE (empty.getRoutes().empty());
    }

    TEST (GMChannelRouter, ReadsChannelParameters)
    {
        auto info = describe (1, 0, "  -7x", "+12");
        EXPECT_EQ (GMChannelRouterConfigurator::getChannelParameter (*info, "gm-channel-1"), -7);
        EXPECT_EQ (GMChannelRouterConfigurator::getChannelParameter (*info, "gm-channel-2"), 12);
        EXPECT_EQ (GMChannelRouterConfigurator::getChannelParameter (*info, "GM-CHANNEL-1"), -1);
        EXPECT_EQ (GMChannelRouterConfigurator::findChannelParameter (*info, "other"), nullptr);
    }
}
