#include "InstrumentTestRig.h"

#include "playback/midi/InstrumentMap.h"
#include "playback/midi/InstrumentSynth.h"
#include "score/model/GeneralMidiTables.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
        {
            return juce::parseXML (text);
        }

        std::shared_ptr<InstrumentSynth> customSynth (InstrumentManager& m, const juce::String& name,
                                                      const juce::PluginDescription& plugin, float gain = 1.0f, int transpose = 0)
        {
            auto s = makeSynth (m, name, plugin, gain, transpose);
            s->makeCustom();
            return s;
        }
    }

    //==============================================================================
    TEST (InstrumentSynth, IdentitiesAreNameHashOverChainHash)
    {
        const auto plugin = InstrumentRig::hosted ("Pad", "Nobody", 42);
        const auto chainHash = (juce::uint32) plugin.createIdentifierString().hashCode();
        const auto chainText = juce::String::toHexString ((juce::int64) chainHash);

        InstrumentSynth a;
        a.setName ("A");
        a.addPlugin (plugin);
        a.makeCustom();
        EXPECT_EQ (juce::String ("A").hashCode(), 65);
        EXPECT_EQ (a.getIdentityText(), "41" + juce::String::toHexString ((juce::int64) chainHash).paddedLeft ('0', 8));
        EXPECT_EQ (a.getIdentityText().length(), 10);
        EXPECT_FALSE (a.isPluginSynth());

        a.makePluginSynth();
        EXPECT_EQ (a.getIdentityText(), chainText);
        EXPECT_TRUE (a.isPluginSynth());

        // A name whose hash is negative fills all sixteen digits, never sign-extending the chain half.
        InstrumentSynth neg;
        neg.setName ("some rather long synth name");
        neg.addPlugin (plugin);
        neg.makeCustom();
        ASSERT_LT (neg.getNameHash(), 0);
        EXPECT_EQ (neg.getIdentityText().length(), 16);
        EXPECT_EQ (neg.getIdentity() & 0xffffffffu, chainHash);

        InstrumentSynth empty;
        EXPECT_EQ (empty.getChainHash(), 0);
        EXPECT_TRUE (empty.isDefault());
        EXPECT_EQ (empty.getIdentityText(), "0");

        InstrumentSynth named;
        named.addPlugin (plugin);
        EXPECT_EQ (named.getName(), "Pad") << "an unnamed configuration takes its plug-in's name";
    }

    TEST (InstrumentSynth, StoredFormRoundTripsAndBadElementsAreRefused)
    {
        InstrumentRig rig;
        auto s = customSynth (*rig.manager, "Warm", InstrumentRig::soundFontLoader(), 0.5f, 12);
        s->getState()->getData().append ("\x01\x02\xff state", 9);

        juce::XmlElement e ("synth");
        s->writeXml (e);
        EXPECT_EQ (e.getStringAttribute ("uid"), s->getIdentityText());
        EXPECT_EQ (e.getStringAttribute ("ver"), "1");
        auto* state = e.getChildByName ("state");
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getStringAttribute ("gain"), "0.5");
        EXPECT_EQ (state->getStringAttribute ("transpose"), "12");
        EXPECT_EQ (state->getAllSubText(), s->getState()->getData().toBase64Encoding());

        InstrumentSynth back (rig.manager.get());
        ASSERT_TRUE (back.readXml (e));
        EXPECT_TRUE (back == *s);
        EXPECT_EQ (back.getNameHash(), 0) << "the reader leaves the identity to its caller";

        juce::XmlElement again ("synth");
        back.makeCustom();
        back.writeXml (again);
        EXPECT_EQ (again.toString(), e.toString());

        // A whole gain keeps one decimal place.
        InstrumentSynthState whole;
        juce::XmlElement parent ("p");
        whole.writeXml (parent);
        EXPECT_EQ (parent.getChildByName ("state")->getStringAttribute ("gain"), "1.0");

        const auto plugins = juce::String ("<plugins>") + InstrumentRig::soundFontLoader().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) + "</plugins>";

        struct Case { juce::String xml; bool ok; int transpose; int dataSize; };
        const std::vector<Case> cases {
            { "<synth name='x'>" + plugins + "</synth>", false, 0, 0 },                       // no version
            { "<synth ver='0' name='x'>" + plugins + "</synth>", false, 0, 0 },
            { "<synth ver='2' name='x'>" + plugins + "</synth>", true, 0, 0 },
            { "<synth ver=' +1z' name='x'>" + plugins + "</synth>", true, 0, 0 },
            { "<synth ver='1'>" + plugins + "</synth>", false, 0, 0 },                        // no name
            { "<synth ver='1' name='x'><plugins/></synth>", false, 0, 0 },                   // no plug-in
            { "<synth ver='1' name='x'><plugins><PLUGIN name=''/></plugins></synth>", false, 0, 0 },
            { "<synth ver='1' name='x'>" + plugins + "<state transpose='30'/></synth>", true, 24, 0 },
            { "<synth ver='1' name='x'>" + plugins + "<state transpose='-100'>3.AAAA</state></synth>", true, -24, 3 },
            // A damaged size never asks for more than the text carries.
            { "<synth ver='1' name='x'>" + plugins + "<state>2000000000.AAAA</state></synth>", true, 0, 3 },
            { "<synth ver='1' name='x'>" + plugins + "<state>-5.AAAA</state></synth>", true, 0, 0 },
            { "<synth ver='1' name='x'>" + plugins + "<state>no dot</state></synth>", true, 0, 0 },
        };

        for (size_t i = 0; i < cases.size(); ++i)
        {
            auto xml = parse (cases[i].xml);
            ASSERT_NE (xml, nullptr) << i;
            InstrumentSynth r (rig.manager.get());
            EXPECT_EQ (r.readXml (*xml), cases[i].ok) << "case " << i;

            if (cases[i].ok)
            {
                EXPECT_EQ (r.getState()->getTranspose(), cases[i].transpose) << "case " << i;
                EXPECT_EQ ((int) r.getState()->getData().getSize(), cases[i].dataSize) << "case " << i;
            }
        }
    }

    TEST (InstrumentSynth, EqualityAndClone)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        const auto pad = InstrumentRig::hosted ("Pad", "Nobody", 42);
        auto a = customSynth (m, "Warm", pad, 0.5f);
        auto b = customSynth (m, "Warm", pad, 0.5f);
        b->addPlugin (InstrumentRig::hosted ("Other", "Nobody", 7));
        b->makePluginSynth();

        EXPECT_TRUE (*a == *b) << "identity and later plug-ins do not count";
        b->getState()->setGain (0.6f);
        EXPECT_FALSE (*a == *b);
        b->getState()->setGain (std::numeric_limits<float>::quiet_NaN());
        EXPECT_FALSE (*b == *b->clone()) << "a NaN gain equals nothing";

        auto c = customSynth (m, "Warm", InstrumentRig::hosted ("Pad2", "Nobody", 43), 0.5f);
        EXPECT_FALSE (*a == *c);

        auto copy = a->clone();
        EXPECT_TRUE (*copy == *a);
        EXPECT_NE (copy->getState(), a->getState());
        EXPECT_EQ (copy->getNameHash(), 0);
        EXPECT_EQ (copy->getChainHash(), a->getChainHash());

        InstrumentSynth none1, none2;
        EXPECT_TRUE (none1 == none2);
        EXPECT_FALSE (none1 == *a);
    }

    //==============================================================================
    TEST (InstrumentMap, WritesOnlyWhatIsNotDefault)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        auto custom = m.addCustomSynth (customSynth (m, "Warm", InstrumentRig::hosted ("Pad", "Nobody", 42)));
        ASSERT_NE (custom, nullptr);

        InstrumentMap map (m);
        map.reset();
        juce::XmlElement plain ("Map");
        map.writeXml (plain);
        EXPECT_EQ (plain.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()), "<Map name=\"Default\"/>");

        map.setSynth (30, custom);
        map.setSynth (129, custom);
        juce::XmlElement one ("Map");
        map.writeXml (one);
        ASSERT_EQ (one.getNumChildElements(), 1);
        EXPECT_EQ (one.getChildElement (0)->getIntAttribute ("instr"), 30);
        EXPECT_EQ (one.getChildElement (0)->getStringAttribute ("name"), "Warm");
        EXPECT_EQ (one.getChildElement (0)->getStringAttribute ("uid"), custom->getIdentityText());

        auto copy = map.clone();
        EXPECT_EQ (copy->getSynth (30), custom);
        EXPECT_EQ (copy->getEntries().size(), 129u);
    }

    TEST (InstrumentMap, ReadingSkipsWhatItCannotPlace)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        auto warm = m.addCustomSynth (customSynth (m, "Warm", InstrumentRig::hosted ("Pad", "Nobody", 42)));
        auto cold = m.addCustomSynth (customSynth (m, "Cold", InstrumentRig::hosted ("Pad", "Nobody", 42)));
        const auto w = warm->getIdentityText(), c = cold->getIdentityText();

        auto xml = parse ("<Map>"
                          "<synth instr='129' uid='" + w + "'/>"
                          "<synth instr='-1' uid='" + w + "'/>"
                          "<synth uid='" + w + "'/>"
                          "<synth instr='7' uid='123456789abc'/>"
                          "<synth instr='5' uid='" + w + "'/>"
                          "<synth instr=' 5x' uid='0x" + c + "'/>"
                          "<synth instr='128' name='ignored' uid='" + w + "'/>"
                          "<other instr='1' uid='" + w + "'/>"
                          "</Map>");
        InstrumentMap map (m);
        map.readXml (*xml);

        EXPECT_EQ (map.getName(), "Default");
        EXPECT_EQ (map.getEntries().size(), 129u);
        EXPECT_EQ (map.getSynth (5), cold) << "the later child wins; other characters in a uid are ignored";
        EXPECT_EQ (map.getSynth (128), warm);
        EXPECT_EQ (map.getSynth (7), m.getDefaultSynth()) << "a removed configuration falls back to the default";
        EXPECT_EQ (map.getSynth (1), m.getDefaultSynth());
        EXPECT_EQ (map.getSynth (0), m.getDefaultSynth());

        map.readXml (*parse ("<Map name=''/>"));
        EXPECT_EQ (map.getName(), "");
    }

    TEST (InstrumentMap, CheckReportsMissingPluginsPerInstrument)
    {
        InstrumentRig rig;
        auto& m = *rig.manager;
        auto gone = m.addCustomSynth (customSynth (m, "Gone", InstrumentRig::hosted ("Pad", "Nobody", 42)));
        EXPECT_FALSE (gone->isAvailable()) << "no VST3 file of that name exists";

        auto* map = m.getActiveMap();
        map->setSynth (0, gone);
        map->setSynth (30, gone);

        juce::String report;
        EXPECT_TRUE (map->checkSynths (report, 1));
        EXPECT_TRUE (report.isEmpty());

        EXPECT_FALSE (map->checkSynths (report, -1));

        auto heading = [] (int instrument)
        {
            juce::String group;

            for (const auto& g : getMidiInstrumentGroups())
                if (group.isEmpty() && std::find (g.getInstruments().begin(), g.getInstruments().end(), instrument) != g.getInstruments().end())
                    group = g.getName();

            return "For instrument \"" + group + "->" + getMidiInstruments()[(size_t) instrument].getName() + "\":\r\n";
        };

        const juce::String line ("    - unable to locate the \"Pad\" plug-in (/plugins/Pad.vst3).\r\n");
        EXPECT_EQ (report, heading (0) + line + "\r\n" + heading (30) + line + "\r\n");
        EXPECT_FALSE (gone->isAvailable());
    }
}
