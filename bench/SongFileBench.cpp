// Opening and saving a large song document (64 score tracks, 500 bars, four notes a bar)
// through the native song file, against the peers that bound it: the zip and unzip tools on
// the same XML document, and a plain JUCE XML parse of it as the floor of any reader.

#include "commands/framework/ActionManagerHost.h"
#include "platform/Launcher.h"
#include "platform/PrivateFolder.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Duration.h"
#include "score/model/Measure.h"
#include "score/model/ModelXml.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
    constexpr int numTracks = 64;
    constexpr int numBars = 500;

    /** No settings, no dialogs: the benchmark measures the file work alone. */
    struct QuietHost : pvl::DocumentHost
    {
        pvl::AppSettings* getSettings() override { return nullptr; }
        std::unique_ptr<juce::Component> showBusyMessage (const juce::String&, const juce::String&) override { return {}; }
        void showErrorAsync (const juce::String& message) override { std::fprintf (stderr, "%s\n", message.toRawUTF8()); }
    };

    struct Fixture
    {
        Fixture()
        {
            pvl::DocumentHost::setInstance (&host);
            factory.buildTemplates();

            auto song = factory.getSongFactory()->createSong();
            auto& manager = *factory.getSongManager();
            pvl::SongDocFactory::initNewSong (manager, *song, 26);

            for (int t = 1; t < numTracks; ++t)
                song->insertTrack (manager.createScoreTrack (song.get(), 1 + (t % 100)), -1);

            while (song->countMeasureHeaders() < numBars)
                manager.appendMeasure (song.get());

            auto& modelFactory = *factory.getSongFactory();

            for (auto& track : song->getScoreTracks())
            {
                for (auto& measure : dynamic_cast<pvl::ScoreTrack&> (*track).getMeasures())
                {
                    for (int b = 0; b < 4; ++b)
                    {
                        auto beat = modelFactory.createBeat();
                        beat->setDuration (pvl::Duration (4));
                        beat->getVoice()->setEmpty (false);
                        auto note = modelFactory.createNote();
                        note->setString (1 + b);
                        note->setFret (b * 2);
                        beat->getVoice()->addNote (note);
                        measure->addBeat (beat);
                    }
                }
            }

            document = factory.makeDocument (song);
            folder = plat::PrivateFolder::createTempFolder ("songbench");
            songFile = folder.getChildFile ("big.song");

            if (document->saveToFile (songFile.getFullPathName()).isNotEmpty())
                std::abort();

            juce::ZipFile zip (songFile);
            std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (zip.getIndexOfFileName ("the_song.dat")));
            entry->readIntoMemoryBlock (documentBytes);
            documentText = juce::String::fromUTF8 (static_cast<const char*> (documentBytes.getData()),
                                                   (int) documentBytes.getSize() - 1);
            xmlFile = folder.getChildFile ("the_song.dat");
            xmlFile.replaceWithData (documentBytes.getData(), documentBytes.getSize());
            zipFile = folder.getChildFile ("peer.zip");
            plat::Launcher::run ({ "zip", "-1", "-q", "-j", zipFile.getFullPathName(), xmlFile.getFullPathName() });
        }

        ~Fixture()
        {
            document.reset();
            folder.deleteRecursively();
            pvl::DocumentHost::setInstance (nullptr);
        }

        QuietHost host;
        pvl::SongDocFactory factory;
        std::shared_ptr<pvl::SongDoc> document;
        juce::File folder, songFile, xmlFile, zipFile;
        juce::MemoryBlock documentBytes;
        juce::String documentText;
    };

    Fixture& getFixture()
    {
        static Fixture fixture;
        return fixture;
    }

    void DocumentOpen (benchmark::State& state)
    {
        auto& f = getFixture();
        auto target = f.factory.makeDocument (nullptr);

        for (auto _ : state)
        {
            bool showError = true;
            if (target->loadFromFile (f.songFile.getFullPathName(), showError).isNotEmpty())
                state.SkipWithError ("load failed");
        }

        state.counters["xml_bytes"] = (double) f.documentBytes.getSize();
        state.counters["file_bytes"] = (double) f.songFile.getSize();
    }

    void DocumentSave (benchmark::State& state)
    {
        auto& f = getFixture();
        const auto path = f.folder.getChildFile ("saved.song").getFullPathName();

        for (auto _ : state)
            if (f.document->saveToFile (path).isNotEmpty())
                state.SkipWithError ("save failed");
    }

    void PeerZipTool (benchmark::State& state)
    {
        auto& f = getFixture();
        const auto out = f.folder.getChildFile ("out.zip");

        for (auto _ : state)
        {
            out.deleteFile();
            plat::Launcher::run ({ "zip", "-1", "-q", "-j", out.getFullPathName(), f.xmlFile.getFullPathName() });
        }
    }

    void PeerUnzipTool (benchmark::State& state)
    {
        auto& f = getFixture();
        const auto out = f.folder.getChildFile ("unzipped");

        for (auto _ : state)
            plat::Launcher::run ({ "unzip", "-o", "-q", f.zipFile.getFullPathName(), "-d", out.getFullPathName() });
    }

    /** The checks a document read from a file passes before it is parsed: UTF-8 and grammar. */
    void DocumentChecks (benchmark::State& state)
    {
        auto& f = getFixture();
        const auto* bytes = static_cast<const char*> (f.documentBytes.getData());
        const auto length = f.documentBytes.getSize() - 1;

        for (auto _ : state)
        {
            auto valid = juce::CharPointer_UTF8::isValidString (bytes, (int) length)
                           && pvl::ModelXml::isReadableDocument (bytes, length, pvl::ModelXml::maxDocumentDepth);
            benchmark::DoNotOptimize (valid);
        }
    }

    void FloorXmlParse (benchmark::State& state)
    {
        auto& f = getFixture();

        for (auto _ : state)
        {
            auto root = juce::XmlDocument::parse (f.documentText);
            benchmark::DoNotOptimize (root.get());
        }
    }
}

BENCHMARK (DocumentOpen)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (DocumentSave)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (PeerZipTool)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (PeerUnzipTool)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (DocumentChecks)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (FloorXmlParse)->Unit (benchmark::kMillisecond)->MinTime (2.0);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    pvl::ActionManagerHost::install();
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
