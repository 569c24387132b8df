// The engine's file system against reading the same files straight from the disk, in the same
// run. Targets: getFile by short suffix names at least 0.8x of POSIX open/read/close of full
// paths (10,000 files of 1-16 KiB); 64 MiB through the mapped path at least 1.0x of fread;
// a raw package at least 1.0x of a zip of the same files.

#include "engine/core/ConsoleVariables.h"
#include "engine/core/Log.h"
#include "engine/fs/EngineFileSystem.h"
#include "engine/fs/PackageRaw.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    constexpr int numFiles = 10000;
    constexpr int numPackedFiles = 1000;
    constexpr std::size_t bigSize = 64u << 20;

    class SilentLog final : public kvn::Log::Writer
    {
    public:
        void write (kvn::Log::Kind, const char*) override {}
    };

    /** A private folder with the data tree, a big file and two packages, made once. */
    struct Fixture
    {
        Fixture()
        {
            static SilentLog silent;
            kvn::Log::setWriter (&silent);

            const char* base = std::getenv ("TMPDIR");
            app = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/engine-fs-bench-XXXXXX";

            if (mkdtemp (app.data()) == nullptr)
                std::abort();

            app += "/";
            data = app + "data/res/";
            mkdir ((app + "data").c_str(), 0700);
            mkdir (data.c_str(), 0700);
            mkdir ((app + "packed").c_str(), 0700);

            std::mt19937 random (38);
            std::vector<char> bytes (16384);

            for (char& c : bytes)
                c = (char) random();

            for (int i = 0; i < numFiles; ++i)
            {
                const std::string folder = data + "d" + std::to_string (i / 100) + "/";
                mkdir (folder.c_str(), 0700);
                names.push_back ("f" + std::to_string (i) + ".bin");
                paths.push_back (folder + names.back());
                writeFile (paths.back(), bytes.data(), 1024 + random() % (15 * 1024));
            }

            // The packed set: text-like files, the same in both packages.
            std::string header ("blob\x50\x03\0\0", 8);
            writeFile (app + "set.blob", header.data(), header.size());
            kvn::PackageRaw writer ("");
            writer.create ((app + "set.blob").c_str());

            for (int i = 0; i < numPackedFiles; ++i)
            {
                std::string text;

                while (text.size() < 1024 + (std::size_t) (random() % (15 * 1024)))
                    text += "entry " + std::to_string (i) + " line " + std::to_string (random() % 1000) + "\n";

                const std::string name = "p" + std::to_string (i) + ".txt";
                packedNames.push_back (name);
                writeFile (app + "packed/" + name, text.data(), text.size());
                writer.writeFile (name.c_str(), (const unsigned char*) text.data(), (int) text.size());
            }

            writer.close();
            run ({ "zip", "-q", "-r", "../set.zip", "." }, app + "packed");

            big.resize (bigSize);

            for (std::size_t i = 0; i < bigSize; i += 4096)
                big[i] = (char) random();

            writeFile (data + "big.bin", big.data(), big.size());
        }

        ~Fixture()
        {
            run ({ "rm", "-rf", app }, "");
            kvn::Log::setWriter (nullptr);
        }

        static void writeFile (const std::string& path, const void* bytes, std::size_t size)
        {
            std::FILE* f = std::fopen (path.c_str(), "wb");
            std::fwrite (bytes, 1, size, f);
            std::fclose (f);
        }

        static void run (const std::vector<std::string>& args, const std::string& folder)
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);

            if (! folder.empty())
                posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());

            std::vector<char*> argv;

            for (const std::string& a : args)
                argv.push_back (const_cast<char*> (a.c_str()));

            argv.push_back (nullptr);
            pid_t pid = 0;

            if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
                waitpid (pid, nullptr, 0);

            posix_spawn_file_actions_destroy (&actions);
        }

        std::string app, data;
        std::vector<std::string> names, paths, packedNames;
        std::vector<char> big;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    std::size_t readAll (kvn::FileInterface* opened, std::vector<char>& buffer)
    {
        std::unique_ptr<kvn::FileInterface> file (opened);

        if (file == nullptr)
            return 0;

        const std::size_t size = (std::size_t) file->getSize();

        if (buffer.size() < size)
            buffer.resize (size);

        return file->read (buffer.data(), 1, size);
    }

    //==============================================================================
    void SmallFiles_getFile (benchmark::State& state)
    {
        Fixture& f = fixture();
        kvn::filesystem_mmap.value = 1;
        kvn::EngineFileSystem fs ("");
        fs.init (f.app.c_str(), f.data.c_str());
        std::vector<char> buffer (16384);
        std::size_t bytes = 0;

        for (auto _ : state)
            for (const std::string& name : f.names)
                bytes += readAll (fs.getFile (name.c_str(), "rb"), buffer);

        state.SetBytesProcessed ((std::int64_t) bytes);
        state.SetItemsProcessed ((std::int64_t) state.iterations() * numFiles);
    }

    void SmallFiles_posix (benchmark::State& state)
    {
        Fixture& f = fixture();
        std::vector<char> buffer (16384);
        std::size_t bytes = 0;

        for (auto _ : state)
        {
            for (const std::string& path : f.paths)
            {
                const int fd = open (path.c_str(), O_RDONLY | O_CLOEXEC);
                struct stat info {};
                fstat (fd, &info);

                if (buffer.size() < (std::size_t) info.st_size)
                    buffer.resize ((std::size_t) info.st_size);

                const ssize_t n = read (fd, buffer.data(), (std::size_t) info.st_size);
                bytes += n > 0 ? (std::size_t) n : 0;
                close (fd);
            }
        }

        state.SetBytesProcessed ((std::int64_t) bytes);
        state.SetItemsProcessed ((std::int64_t) state.iterations() * numFiles);
    }

    //==============================================================================
    void BigFile_mapped (benchmark::State& state)
    {
        Fixture& f = fixture();
        kvn::filesystem_mmap.value = 1;
        kvn::EngineFileSystem fs ("");
        fs.init (f.app.c_str(), f.data.c_str());
        std::vector<char> buffer (bigSize);

        for (auto _ : state)
            benchmark::DoNotOptimize (readAll (fs.getFile ("big.bin", "rb"), buffer));

        state.SetBytesProcessed ((std::int64_t) (state.iterations() * bigSize));
    }

    void BigFile_fread (benchmark::State& state)
    {
        Fixture& f = fixture();
        std::vector<char> buffer (bigSize);
        const std::string path = f.data + "big.bin";

        for (auto _ : state)
        {
            std::FILE* file = std::fopen (path.c_str(), "rb");
            benchmark::DoNotOptimize (std::fread (buffer.data(), 1, bigSize, file));
            std::fclose (file);
        }

        state.SetBytesProcessed ((std::int64_t) (state.iterations() * bigSize));
    }

    //==============================================================================
    void Package (benchmark::State& state, const char* package)
    {
        Fixture& f = fixture();
        kvn::EngineFileSystem fs ("");
        fs.init (f.app.c_str(), (f.app + "none/").c_str());
        fs.loadPackage ((f.app + package).c_str());
        std::vector<char> buffer (16384);
        std::size_t bytes = 0;

        for (auto _ : state)
            for (const std::string& name : f.packedNames)
                bytes += readAll (fs.getFile (name.c_str(), "rb"), buffer);

        state.SetBytesProcessed ((std::int64_t) bytes);
        state.SetItemsProcessed ((std::int64_t) state.iterations() * numPackedFiles);
    }

    void Package_blob (benchmark::State& state)   { Package (state, "set.blob"); }
    void Package_zip (benchmark::State& state)    { Package (state, "set.zip"); }
}

BENCHMARK (SmallFiles_getFile)->Unit (benchmark::kMillisecond);
BENCHMARK (SmallFiles_posix)->Unit (benchmark::kMillisecond);
BENCHMARK (BigFile_mapped)->Unit (benchmark::kMillisecond);
BENCHMARK (BigFile_fread)->Unit (benchmark::kMillisecond);
BENCHMARK (Package_blob)->Unit (benchmark::kMillisecond);
BENCHMARK (Package_zip)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
