#include <gtest/gtest.h>

#include "app/shell/services/ModelDspObjects.h"
#include "dsp/MultiBandEQ.h"
#include "score/doc/DocTestSupport.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsStream.h"
#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/ScoreTrack.h"
#include "dsp/LevelWatcher.h"

#include <cmath>

namespace pvl::test
{
    namespace model_dsp_objects_test
    {
        /** The song model with the application's equalisers installed, and the native format. */
        class ModelDspObjectsTest : public ::testing::Test
        {
        protected:
            void SetUp() override       { ModelDspHook::install (&ModelDspObjects::getInstance()); }
            void TearDown() override    { ModelDspHook::install (nullptr); }

            std::shared_ptr<SongFactory> factory = std::make_shared<SongFactory>();
            std::shared_ptr<SongManager> manager = std::make_shared<SongManager> (factory);
            FileFormatManager registry;

            /** A song with one backing track holding a few bytes of audio. */
            std::shared_ptr<Song> songWithBacking()
            {
                auto song = factory->createSong();
                auto track = factory->createAudioTrack();
                song->appendAudioTrack (track);
                auto audio = factory->createAudioTrackData();
                audio->setFileData (juce::MemoryBlock ("RIFF....WAVEfmt ", 16), "Backing take.wav");
                track->setAudioData (audio);
                return song;
            }

            /** The audio of the song's first backing track that holds audio. */
            static std::shared_ptr<AudioTrackData> backingOf (const Song& song)
            {
                for (const auto& track : song.getAudioTracks())
                    if (track->getAudioData() != nullptr)
                        return track->getAudioData();

                return nullptr;
            }

            juce::MemoryBlock save (const std::shared_ptr<Song>& song)
            {
                auto out = std::make_shared<juce::MemoryOutputStream>();
                SongWriterHandle handle;
                handle.songManager = manager;
                handle.song = song;
                handle.stream = out;
                handle.format = TabsStream::getNativeFormat();
                registry.write (handle);
                return out->getMemoryBlock();
            }

            std::shared_ptr<Song> reopen (const juce::MemoryBlock& data)
            {
                auto outcome = readThroughRegistry (registry, manager, std::make_shared<juce::MemoryInputStream> (data, true));
                EXPECT_NE (outcome.song, nullptr) << outcome.error;
                return outcome.song;
            }

            static juce::String stateOf (const cmn::MultiBandEQ& eq)
            {
                juce::XmlElement parent ("audio");
                eq.writeXml (parent);
                return parent.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
            }

            /** The saved song read with its document's "eq_fx" element replaced by the text given. */
            std::shared_ptr<Song> readWithEqualizerText (const juce::MemoryBlock& archive, const juce::String& eqText)
            {
                const auto document = readArchiveEntry (archive, TabsStream::songEntryName);
                auto text = juce::String::fromUTF8 (static_cast<const char*> (document.getData()), (int) document.getSize() - 1);
                const auto start = text.indexOf ("<eq_fx"), end = text.indexOf ("</eq_fx>");
                EXPECT_GT (start, 0);
                EXPECT_GT (end, start);
                text = text.substring (0, start) + eqText + text.substring (end + 8);

                auto song = factory->createSong();
                auto parsed = juce::parseXML (text);
                EXPECT_NE (parsed, nullptr);

                juce::MemoryInputStream in (archive, false);
                juce::ZipFile zip (in);
                song->readXml (*factory, &zip, *parsed);
                return song;
            }

            static juce::MemoryBlock readArchiveEntry (const juce::MemoryBlock& archive, const juce::String& name)
            {
                juce::MemoryInputStream in (archive, false);
                juce::ZipFile zip (in);
                juce::MemoryBlock data;

                if (auto* entry = zip.getEntry (name))
                    if (std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (*entry)); stream != nullptr)
                        stream->readIntoMemoryBlock (data);

                return data;
            }
        };
    }

    using namespace model_dsp_objects_test;

    TEST_F (ModelDspObjectsTest, TheFactoryMakesTenBandEqualisersOnlyWithTheHook)
    {
        auto eq = factory->createEqualizer();
        ASSERT_NE (eq, nullptr);
        EXPECT_EQ (eq->getNumBands(), 10);
        EXPECT_TRUE (eq->isActive());
        EXPECT_NE (factory->createEqualizer(), eq);

        ModelDspHook::install (nullptr);
        EXPECT_EQ (factory->createEqualizer(), nullptr);
    }

    TEST_F (ModelDspObjectsTest, ScoreTracksAndThePluginHostNodeGetTheirLevelWatchers)
    {
        auto track = factory->createScoreTrack();
        auto watcher = track->getLevelWatcher();
        ASSERT_NE (watcher, nullptr);
        EXPECT_EQ (watcher->getName(), "Level");
        EXPECT_EQ (watcher->getNumChannels(), 2);
        EXPECT_NE (factory->createScoreTrack()->getLevelWatcher(), watcher);

        PlgHostInstance host;
        ASSERT_NE (host.getOutputLevelWatcher(), nullptr);
        ASSERT_NE (host.getInputLevelWatcher(), nullptr);
        EXPECT_EQ (host.getOutputLevelWatcher()->getName(), "Output level");
        EXPECT_EQ (host.getInputLevelWatcher()->getName(), "Input level");

        // Without the hook the model makes none.
        ModelDspHook::install (nullptr);
        EXPECT_EQ (factory->createScoreTrack()->getLevelWatcher(), nullptr);
        EXPECT_EQ (PlgHostInstance().getOutputLevelWatcher(), nullptr);
    }

    TEST_F (ModelDspObjectsTest, BackingEqualiserSurvivesANativeSaveAndReopen)
    {
        auto song = songWithBacking();
        auto eq = factory->createEqualizer();
        eq->setBandType (2, 6);
        eq->setBandFrequencyAndGain (2, 120.0, 7.5f);
        eq->setBandQ (6, 3.25);
        eq->setGainDb (-4.0f);
        eq->setActive (false);
        ASSERT_NE (backingOf (*song), nullptr);
        backingOf (*song)->setEq (eq);
        EXPECT_FALSE (backingOf (*song)->isEqActive());

        const auto archive = save (song);
        auto reopened = reopen (archive);
        ASSERT_NE (reopened, nullptr);
        auto audio = backingOf (*reopened);
        ASSERT_NE (audio, nullptr);
        ASSERT_NE (audio->getEq(), nullptr);
        EXPECT_NE (audio->getEq(), eq);
        EXPECT_EQ (stateOf (*audio->getEq()), stateOf (*eq));
        EXPECT_FALSE (audio->isEqActive());

        // Saved again: the document is the same.
        EXPECT_EQ (readArchiveEntry (save (reopened), TabsStream::songEntryName),
                   readArchiveEntry (archive, TabsStream::songEntryName));

        // Read without the application's equalisers, the state is kept and written back as it was,
        // and the next reading with them brings the equaliser back.
        ModelDspHook::install (nullptr);
        auto plain = reopen (archive);
        ASSERT_NE (plain, nullptr);
        EXPECT_EQ (backingOf (*plain)->getEq(), nullptr);
        const auto plainArchive = save (plain);
        ModelDspHook::install (&ModelDspObjects::getInstance());
        auto again = reopen (plainArchive);
        ASSERT_NE (again, nullptr);
        ASSERT_NE (backingOf (*again)->getEq(), nullptr);
        EXPECT_EQ (stateOf (*backingOf (*again)->getEq()), stateOf (*eq));

        // A copied track gets its own equaliser with the same settings.
        auto copy = factory->createAudioTrackData();
        copy->copyFrom (*audio);
        ASSERT_NE (copy->getEq(), nullptr);
        EXPECT_NE (copy->getEq(), audio->getEq());
        EXPECT_EQ (stateOf (*copy->getEq()), stateOf (*eq));

        // A track without "eq_fx" gets no equaliser.
        auto bare = songWithBacking();
        auto bareCopy = reopen (save (bare));
        ASSERT_NE (bareCopy, nullptr);
        ASSERT_NE (backingOf (*bareCopy), nullptr);
        EXPECT_EQ (backingOf (*bareCopy)->getEq(), nullptr);
        EXPECT_FALSE (backingOf (*bareCopy)->isEqActive());
    }

    TEST_F (ModelDspObjectsTest, HostileEqualiserStatesInASongPlayFiniteAudio)
    {
        auto song = songWithBacking();
        backingOf (*song)->setEq (factory->createEqualizer());
        const auto archive = save (song);

        juce::String manyBands ("<eq_fx ver=\"1\" bands=\"1000000\" active=\"1\" gain=\"1e308\">");

        for (int i = 0; i < 2000; ++i)
            manyBands << "<band type=\"" << (i % 9) << "\" freq=\"" << (20 + i * 10) << "\" q=\"0\" gain=\"1e300\"/>";

        manyBands << "</eq_fx>";

        const juce::String hostile[] = {
            "<eq_fx ver=\"1\" bands=\"10\" active=\"1\" gain=\"nan\"><band type=\"8\" freq=\"nan\" q=\"nan\" gain=\"nan\"/></eq_fx>",
            "<eq_fx ver=\"1\" bands=\"10\" active=\"1\" gain=\"0\"><band type=\"8\" freq=\"30\" q=\"0\" gain=\"0\"/>"
                "<band type=\"6\" freq=\"60\" q=\"0\" gain=\"0\"/><band type=\"7\" freq=\"19999\" q=\"-5\" gain=\"-1\"/></eq_fx>",
            "<eq_fx ver=\"99999999999\" bands=\"-7\" active=\"yes\" gain=\"-inf\"><band type=\"-2147483649\" freq=\"1e400\" q=\"inf\" gain=\"1e-400\"/></eq_fx>",
            manyBands,
        };

        for (const auto& text : hostile)
        {
            // As read, and as saved again and reopened.
            auto read = readWithEqualizerText (archive, text);
            auto reopened = reopen (save (read));
            ASSERT_NE (reopened, nullptr);

            for (auto eq : { backingOf (*read)->getEq(), backingOf (*reopened)->getEq() })
            {
                ASSERT_NE (eq, nullptr) << text.substring (0, 80);
                EXPECT_LE (eq->getNumBands(), 10);

                for (const double rate : { 44100.0, 48000.0 })
                {
                    eq->prepare (rate);
                    juce::AudioBuffer<float> buffer (2, 512);

                    for (int block = 0; block < 8; ++block)
                    {
                        for (int ch = 0; ch < 2; ++ch)
                            for (int i = 0; i < 512; ++i)
                                buffer.setSample (ch, i, 0.5f * (float) std::sin (0.05 * (block * 512 + i) + ch));

                        eq->processBlock (buffer);

                        for (int ch = 0; ch < 2; ++ch)
                            for (int i = 0; i < 512; ++i)
                                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << text.substring (0, 80);
                    }
                }
            }
        }
    }
}
