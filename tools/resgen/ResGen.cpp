// resgen: turns a resource manifest into the C++ source of an embedded resource table.
//
//   resgen --manifest <file> --output <file.cpp> --table <qualified::name> --count <rows>
//          [--depfile <file>] [--generated <folder>]
//
// The manifest holds one resource a line: its id, then its file (relative to the manifest's
// folder, no spaces), then optionally the word "raw" to keep it uncompressed. A file written
// as "generated:<path>" is one that another build step made, relative to the --generated
// folder. Blank lines and lines starting with '#' are ignored. Every id must lie in 1..count
// and appear once.

#include "tools/resgen/ResourceEncoder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct ManifestRow
    {
        std::string file;   // as written in the manifest
        std::string path;   // resolved
        bool keepRaw = false;
    };

    struct Options
    {
        std::string manifest, output, table, depfile, generated;
        int count = 0;
    };

    /** Marks a manifest file as the output of another build step. */
    constexpr const char* generatedPrefix = "generated:";

    [[noreturn]] void fail (const std::string& message)
    {
        throw std::runtime_error (message);
    }

    std::string folderOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? std::string (".") : path.substr (0, slash);
    }

    cmn::ResourceEncoder::Bytes readFile (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        if (! in)
            fail ("cannot read " + path);

        cmn::ResourceEncoder::Bytes bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        if (in.bad())
            fail ("cannot read " + path);
        return bytes;
    }

    Options parseOptions (int argc, char** argv)
    {
        Options options;
        for (int i = 1; i < argc; ++i)
        {
            const std::string name = argv[i];
            if (i + 1 >= argc)
                fail ("missing value after " + name);
            const std::string value = argv[++i];

            if (name == "--manifest")      options.manifest = value;
            else if (name == "--output")   options.output = value;
            else if (name == "--table")    options.table = value;
            else if (name == "--depfile")  options.depfile = value;
            else if (name == "--generated") options.generated = value;
            else if (name == "--count")
            {
                try { options.count = std::stoi (value); }
                catch (const std::exception&) { fail ("bad --count " + value); }
            }
            else
                fail ("unknown option " + name);
        }

        if (options.manifest.empty() || options.output.empty() || options.table.empty() || options.count < 1)
            fail ("usage: resgen --manifest <file> --output <file.cpp> --table <name> --count <rows> "
                  "[--depfile <file>] [--generated <folder>]");
        return options;
    }

    std::map<int, ManifestRow> readManifest (const Options& options)
    {
        std::ifstream in (options.manifest);
        if (! in)
            fail ("cannot read " + options.manifest);

        const auto base = folderOf (options.manifest);
        std::map<int, ManifestRow> rows;
        std::string line;

        for (int lineNumber = 1; std::getline (in, line); ++lineNumber)
        {
            const auto where = options.manifest + ":" + std::to_string (lineNumber) + ": ";
            std::istringstream words (line);
            std::string idText, file, flag, extra;

            if (! (words >> idText) || idText[0] == '#')
                continue;

            int id = 0;
            std::size_t used = 0;
            try { id = std::stoi (idText, &used); }
            catch (const std::exception&) { used = 0; }

            if (used != idText.size())
                fail (where + "bad id \"" + idText + "\"");
            if (id < 1 || id > options.count)
                fail (where + "id " + idText + " outside 1.." + std::to_string (options.count));
            if (rows.count (id) != 0)
                fail (where + "id " + idText + " given twice");
            if (! (words >> file))
                fail (where + "no file for id " + idText);
            if ((words >> flag) && flag != "raw")
                fail (where + "unknown flag \"" + flag + "\"");
            if (words >> extra)
                fail (where + "unexpected \"" + extra + "\"");

            std::string path;
            if (file.rfind (generatedPrefix, 0) == 0)
            {
                if (options.generated.empty())
                    fail (where + "generated file " + file + " without --generated");
                path = options.generated + "/" + file.substr (std::string (generatedPrefix).size());
            }
            else
                path = file[0] == '/' ? file : base + "/" + file;

            if (! std::ifstream (path, std::ios::binary))
                fail (where + "cannot read " + path);

            rows[id] = { file, path, flag == "raw" || cmn::ResourceEncoder::isAlwaysRaw (file) };
        }

        return rows;
    }

    // Bytes become an ordinary string literal: far quicker for the compiler than a list of numbers.
    void writeLiteral (std::ostream& out, const cmn::ResourceEncoder::Bytes& bytes)
    {
        constexpr std::size_t lineLength = 96;
        std::string line;

        out << "        \"";
        for (auto b : bytes)
        {
            if (b == '"' || b == '\\' || b == '?')
                (line += '\\') += (char) b;
            else if (b >= 0x20 && b < 0x7f)
                line += (char) b;
            else
            {
                char octal[5];
                std::snprintf (octal, sizeof (octal), "\\%03o", (unsigned) b);
                line += octal;
            }

            if (line.size() >= lineLength)
            {
                out << line << "\"\n        \"";
                line.clear();
            }
        }
        out << line << "\"";
    }

    std::string escapeForDepfile (const std::string& path)
    {
        std::string escaped;
        for (auto c : path)
        {
            if (c == ' ' || c == '#' || c == '\\')
                escaped += '\\';
            else if (c == '$')
                escaped += '$';
            escaped += c;
        }
        return escaped;
    }

    // An output that already holds the text is left alone, so that what is built from it is
    // not rebuilt when only an input's time stamp moved.
    void writeAtomically (const std::string& path, const std::string& text)
    {
        if (std::ifstream existing { path, std::ios::binary })
            if (std::string ((std::istreambuf_iterator<char> (existing)), std::istreambuf_iterator<char>()) == text)
                return;

        const auto temp = path + ".tmp";
        {
            std::ofstream out (temp, std::ios::binary | std::ios::trunc);
            out << text;
            out.flush();
            if (! out)
                fail ("cannot write " + temp);
        }
        if (std::rename (temp.c_str(), path.c_str()) != 0)
            fail ("cannot replace " + path);
    }

    void generate (const Options& options)
    {
        const auto manifest = readManifest (options);

        std::string nameSpace, name = options.table;
        if (const auto colons = options.table.rfind ("::"); colons != std::string::npos)
        {
            nameSpace = options.table.substr (0, colons);
            name = options.table.substr (colons + 2);
        }

        std::ostringstream out;
        // Only the manifest's file name: an absolute path here would make the text differ from one
        // checkout folder to the next, and the compiler cache would miss this large file.
        const auto slash = options.manifest.find_last_of ('/');
        const auto manifestName = slash == std::string::npos ? options.manifest : options.manifest.substr (slash + 1);
        out << "// Generated by resgen from " << manifestName << " for " << options.table << ". Do not edit.\n\n"
            << "#include \"resources/EmbeddedResources.h\"\n\n"
            << "namespace\n{\n";

        std::map<int, std::pair<std::size_t, std::size_t>> sizes;  // id -> (original, stored)
        for (const auto& [id, row] : manifest)
        {
            const auto content = readFile (row.path);
            const auto stored = cmn::ResourceEncoder::encode (content, row.keepRaw);
            sizes[id] = { content.size(), stored.size() };

            out << "    // " << row.file << (stored.size() == content.size() ? ", raw" : ", zlib") << "\n"
                << "    const unsigned char resource" << id << "[] =\n";
            writeLiteral (out, stored);
            out << ";\n\n";
        }

        out << "    const cmn::ResourceRow rows[" << options.count << "] =\n    {\n";
        for (int id = 1; id <= options.count; ++id)
        {
            if (const auto found = sizes.find (id); found != sizes.end())
                out << "        { " << found->second.first << ", " << found->second.second << ", resource" << id << " },\n";
            else
                out << "        { -1, -1, nullptr },\n";
        }
        out << "    };\n}\n\n";

        if (! nameSpace.empty())
            out << "namespace " << nameSpace << "\n{\n";
        out << "    extern const cmn::ResourceRows " << name << ";\n"
            << "    const cmn::ResourceRows " << name << " { rows, " << options.count << " };\n";
        if (! nameSpace.empty())
            out << "}\n";

        writeAtomically (options.output, out.str());

        if (! options.depfile.empty())
        {
            std::ostringstream deps;
            deps << escapeForDepfile (options.output) << ": " << escapeForDepfile (options.manifest);
            for (const auto& entry : manifest)
                deps << " \\\n  " << escapeForDepfile (entry.second.path);
            deps << "\n";
            writeAtomically (options.depfile, deps.str());
        }
    }
}

int main (int argc, char** argv)
{
    try
    {
        generate (parseOptions (argc, argv));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "resgen: " << e.what() << "\n";
        return 1;
    }
}
