#pragma once

// The data side of the embedded resource table: plain rows, written by the build-time generator
// (tools/resgen) from a manifest and compiled into the program. The loader is cmn::ResourceTable.

namespace cmn
{
    /** One stored resource. A row whose sizes are negative holds no resource. */
    struct ResourceRow
    {
        int originalSize;                 // length of the content in bytes
        int storedSize;                   // length of the stored bytes; equal to originalSize when stored raw
        const unsigned char* storedData;  // the stored bytes: the content itself, or its zlib stream
    };

    /** A whole table: rows[i] holds the resource with id i + 1. */
    struct ResourceRows
    {
        const ResourceRow* rows;
        int numRows;
    };

    /** The application's own table, generated from resources/manifest.txt. */
    extern const ResourceRows embeddedResources;
}
