#pragma once

#include "ScriptTestSupport.h"

#include "engine/core/LogCapture.h"
#include "engine/script/machine/Machine.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kvn::test
{
    /** Loads script texts from files in a private temporary folder and calls their functions. */
    class ScriptProgram : public ScriptTest
    {
    protected:
        std::filesystem::path folder;
        int fileCount = 0;

        void SetUp() override
        {
            folder = std::filesystem::temp_directory_path() / ("kvn_program_" + std::to_string (::getpid()) + "_"
                                                               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories (folder);
            std::filesystem::permissions (folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        }

        void TearDown() override
        {
            std::error_code ec;
            std::filesystem::remove_all (folder, ec);
        }

        std::string write (const std::string& name, const std::string& text)
        {
            const auto path = (folder / name).string();
            std::ofstream (path, std::ios::binary) << text;
            return path;
        }

        /** Loads the text; the log's errors joined, empty when it loaded. */
        std::string load (const std::string& text, const char* cache = nullptr)
        {
            const auto path = write ("s" + std::to_string (fileCount++) + ".sc", text);
            LogCapture log;
            const int ok = interpreter.load (path.c_str(), cache);
            std::string errors;

            for (auto& e : log.errors)
                errors += e;

            return ok ? errors : (errors.empty() ? std::string ("failed") : errors);
        }

        /** Calls a script function by name with int arguments; logged errors go to lastError. */
        Variable call (const char* name)
        {
            LogCapture log;
            Variable r;
            interpreter.runFunction (r, name, 0, "");
            keep (log);
            return r;
        }

        Variable call (const char* name, Variable a)
        {
            LogCapture log;
            Variable r;
            interpreter.runFunction (r, name, 1, "*", &a);
            keep (log);
            return r;
        }

        Variable call (const char* name, Variable a, Variable b)
        {
            LogCapture log;
            Variable r;
            interpreter.runFunction (r, name, 2, "*,*", &a, &b);
            keep (log);
            return r;
        }

        int runWaits()
        {
            LogCapture log;
            const int r = interpreter.runWaits();
            keep (log);
            return r;
        }

        /** The value of a global variable. */
        Variable global (const char* name)
        {
            NameSpace* root = interpreter.getRoot();
            const int id = root->getVariableID (name);
            return interpreter.getVariableBases()[id & 0xffff][(unsigned) id >> 16];
        }

        std::string lastError;

    private:
        void keep (LogCapture& log)
        {
            lastError.clear();

            for (auto& e : log.errors)
                lastError += e;
        }
    };
}
