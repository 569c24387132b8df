#pragma once

namespace pvl
{
    class FileFormatManager;

    /** Registers the Guitar Pro readers and writers with a format registry. */
    class GuitarProFormats
    {
    public:
        /** Appends the Guitar Pro 5, 4 and 3 readers, then the Guitar Pro 5, 4 and 3 writers,
            after whatever the registry holds (the native format first). */
        static void registerFormats (FileFormatManager& registry);

    private:
        GuitarProFormats() = delete;
    };
}
