#pragma once

#include "engine/image/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvn::test
{
    /** A private folder for one test's files, removed with its contents at the end. */
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();

        std::string path (const std::string& name) const     { return folder + "/" + name; }

    private:
        std::string folder;
    };

    std::vector<unsigned char> readBytes (const std::string& path);
    void writeBytes (const std::string& path, const std::vector<unsigned char>& bytes);

    /** Runs a program with an argument vector; true when it exits with 0. */
    bool runTool (const std::vector<std::string>& args);

    /** True when the program is on the path. */
    bool haveTool (const std::string& name);

    /** True when /usr/bin/python3 can import every module named. */
    bool havePython (const std::vector<std::string>& modules);

    /** Little-endian byte builder for file fixtures. */
    struct Bytes
    {
        std::vector<unsigned char> data;

        Bytes& u8 (unsigned v)              { data.push_back ((unsigned char) v); return *this; }
        Bytes& u16 (unsigned v)             { return u8 (v).u8 (v >> 8); }
        Bytes& u32 (std::uint32_t v)        { return u16 (v & 0xffff).u16 (v >> 16); }
        Bytes& u16be (unsigned v)           { return u8 (v >> 8).u8 (v); }
        Bytes& u32be (std::uint32_t v)      { return u16be (v >> 16).u16be (v & 0xffff); }
        Bytes& text (const std::string& s)  { data.insert (data.end(), s.begin(), s.end()); return *this; }
        Bytes& raw (const std::vector<unsigned char>& b) { data.insert (data.end(), b.begin(), b.end()); return *this; }
        Bytes& fill (std::size_t n, unsigned v) { data.insert (data.end(), n, (unsigned char) v); return *this; }
    };

    /** The bytes of level 0 of layer 0. */
    std::vector<unsigned char> level0 (const Image& image);
}
