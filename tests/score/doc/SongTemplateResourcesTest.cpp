#include "DocTestSupport.h"

#include "app/BinaryResources.h"
#include "commands/framework/ActionManager.h"
#include "platform/Launcher.h"
#include "score/doc/BlankSongTemplates.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/model/InstrString.h"
#include "score/model/SongEquality.h"
#include "support/TestHelpers.h"

namespace pvl::test
{
    namespace
    {
        /** Keeps the busy message off the screen and records what the document reports. */
        struct QuietTemplateHost : DocumentHost
        {
            QuietTemplateHost()                  { DocumentHost::setInstance (this); }
            ~QuietTemplateHost() override        { DocumentHost::setInstance (nullptr); }

            void showErrorAsync (const juce::String& message) override      { errors.add (message); }
            std::unique_ptr<juce::Component> showBusyMessage (const juce::String&, const juce::String&) override { return {}; }

            juce::StringArray errors;
        };

        int lowestTuning (const ScoreTrack& track)
        {
            int lowest = 128;

            for (auto& string : track.getStrings())
                lowest = juce::jmin (lowest, string->getTuning());

            return lowest;
        }
    }

    TEST (SongTemplateResources, EveryTemplateIsAnOlderLayoutArchiveThatOpensAsTheSongItsRecipeBuilds)
    {
        QuietTemplateHost host;
        SongDocFactory factory;
        const auto folder = makeTempFolder ("templates");
        juce::StringArray paths;

        for (int index = 0; index < BlankSongTemplates::numTemplates; ++index)
        {
            const auto recipe = BlankSongTemplates::getRecipe (index);
            SCOPED_TRACE ("resource " + juce::String (recipe.resourceId));

            juce::MemoryBlock archive;
            ASSERT_TRUE (cmn::BinaryResources::load (recipe.resourceId, archive));
            EXPECT_EQ (listEntries (archive), juce::StringArray ({ "version.info", "sarnset_list.xml", "score.xml" }));

            const auto file = folder.getChildFile ("blank " + juce::String (recipe.resourceId) + ".tmpl");
            ASSERT_TRUE (file.replaceWithData (archive.getData(), archive.getSize()));
            paths.add (file.getFullPathName());

            auto document = factory.openDocument (file.getFullPathName(), false);
            ASSERT_NE (document, nullptr) << host.errors.joinIntoString ("\n");

            // Read by the template reader: the native one would have made the document native.
            // A document that is not native counts as changed, so saving it asks for a name.
            EXPECT_FALSE (document->isNative());
            EXPECT_TRUE (document->isChanged());
            EXPECT_TRUE (document->getActionManager().getHistory().empty());

            auto expected = factory.getSongFactory()->createSong();
            BlankSongTemplates::build (*factory.getSongManager(), *expected, recipe);
            EXPECT_TRUE (songsEqual (*expected, *document->getSong()));

            // The recipe itself: the menu entry's instrument, the metre in every bar, drop D
            // only for the repeated steel-string guitar.
            const auto& song = *document->getSong();
            const auto entry = index / (int) BlankSongTemplates::metres.size();
            const auto& metre = BlankSongTemplates::metres[(size_t) (index % (int) BlankSongTemplates::metres.size())];
            ASSERT_EQ (song.countScoreTracks(), 1);
            const auto& track = dynamic_cast<const ScoreTrack&> (*song.getScoreTracks().front());
            EXPECT_EQ (track.getInstrument(), SongDocFactory::templateSpecs[(size_t) entry].instrument);
            ASSERT_EQ (song.countMeasureHeaders(), 8);

            juce::int64 start = SongManager::firstTick;

            for (auto& header : song.getMeasureHeaders())
            {
                EXPECT_EQ (header->getNumerator(), metre.numerator);
                EXPECT_EQ (header->getDenominatorValue(), metre.denominator);
                EXPECT_EQ (header->getStart(), start);
                start += metre.numerator * Duration::ticksPerQuarter * 4 / metre.denominator;
            }

            auto plain = factory.getSongFactory()->createSong();
            SongDocFactory::initNewSong (*factory.getSongManager(), *plain, track.getInstrument());
            const auto& plainTrack = dynamic_cast<const ScoreTrack&> (*plain->getScoreTracks().front());
            EXPECT_EQ (lowestTuning (track), lowestTuning (plainTrack) - (entry == 5 ? 2 : 0));
        }

        // An outside reader sees standard archives, every entry stamped with the same fixed time.
        const auto script = "import sys, zipfile\n"
                            "stamps = set()\n"
                            "for p in sys.argv[1:]:\n"
                            "    z = zipfile.ZipFile(p)\n"
                            "    assert z.testzip() is None, p\n"
                            "    stamps.update(i.date_time for i in z.infolist())\n"
                            "print(len(stamps))\n";
        juce::StringArray arguments { "python3", "-c", script };
        arguments.addArray (paths);
        const auto outcome = plat::Launcher::run (arguments, true, 30000);
        ASSERT_TRUE (outcome.succeeded()) << outcome.errorMessage << outcome.output;
        EXPECT_EQ (outcome.output.trim(), "1");
    }
}
