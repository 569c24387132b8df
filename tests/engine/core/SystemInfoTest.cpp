#include "engine/core/GuiSkinImages.h"
#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvn
{
    TEST (EngineSystemInfo, ReportKeepsItsTextsAndMeasuresThisMachine)
    {
        ASSERT_EQ (SystemInfo::init(), 1);

        const std::string binary = SystemInfo::getBinaryInfo();
        EXPECT_EQ (binary.rfind ("Windows 64bit ", 0), 0u) << binary;
        EXPECT_NE (binary.find (" Release "), std::string::npos) << binary;
        // The build date in the compiler's form ("Dec 17 2026"); the library may have been built
        // on another day than this test (a compiler cache keeps objects across days).
        const std::string date = binary.substr (binary.size() - 11);
        const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const auto isDigit = [&date] (size_t i) { return date[i] >= '0' && date[i] <= '9'; };
        EXPECT_TRUE (months.find (date.substr (0, 3)) % 3 == 0 && months.find (date.substr (0, 3)) != std::string::npos
                     && date[3] == ' ' && (date[4] == ' ' || isDigit (4)) && isDigit (5) && date[6] == ' '
                     && isDigit (7) && isDigit (8) && isDigit (9) && isDigit (10)) << binary;

        EXPECT_STREQ (SystemInfo::getSystemInfo(), "Windows NT 6.2 (build 0) 64bit");
        EXPECT_GT (SystemInfo::getSystemMemory(), 0);
        EXPECT_STREQ (SystemInfo::getCpuInfo(), "Unknown CPU");
        EXPECT_EQ (SystemInfo::getCpuFrequency(), 1000);
        EXPECT_EQ (SystemInfo::getCpuCount(), 1);
        ASSERT_NE (SystemInfo::getGpuInfo(), nullptr);
        EXPECT_GT (SystemInfo::getGpuMemory(), 0);
        EXPECT_GE (SystemInfo::getGpuCount(), 1);

        ASSERT_EQ (SystemInfo::shutdown(), 1);
        EXPECT_EQ (SystemInfo::getSystemInfo(), nullptr);
        EXPECT_EQ (SystemInfo::getCpuInfo(), nullptr);
        EXPECT_EQ (SystemInfo::getGpuInfo(), nullptr);
        EXPECT_EQ (SystemInfo::getSystemMemory(), 0);
        EXPECT_EQ (SystemInfo::getGpuCount(), 0);
        EXPECT_STREQ (SystemInfo::getBinaryInfo(), binary.c_str());
        EXPECT_EQ (SystemInfo::getCpuCount(), 1);
    }

    TEST (EngineSystemInfo, GraphicsAdaptersFoldIntoOneText)
    {
        using Adapter = SystemInfo::GraphicsAdapter;
        const Adapter a { "Card A", "1.0", true, 2048ull << 20 };
        const Adapter b { "Card B", nullptr, true, 4294967295ull };
        const Adapter driverOnly { nullptr, "2.0", false, 0 };

        const struct { std::vector<Adapter> adapters; const char* text; int count; int memory; } cases[] = {
            { {}, "Unknown GPU", 1, 256 },
            { { a }, "Card A 1.0", 1, 2048 },
            { { a, a }, "Card A 1.0", 2, 2048 },
            { { a, b }, "Card A 1.0/Card B", 1, 4095 },
            { { a, b, a }, "Card A 1.0/Card B/Card A 1.0", 1, 4095 },
            { { driverOnly }, "2.0", 1, 256 },
        };

        for (const auto& c : cases)
        {
            SystemInfo::setGraphicsAdapters (c.adapters.data(), (int) c.adapters.size());
            EXPECT_STREQ (SystemInfo::getGpuInfo(), c.text);
            EXPECT_EQ (SystemInfo::getGpuCount(), c.count) << c.text;
            EXPECT_EQ (SystemInfo::getGpuMemory(), c.memory) << c.text;
        }

        // Texts longer than the report's buffer are cut, never overrun.
        const std::string longCaption (3000, 'x');
        const Adapter huge { longCaption.c_str(), "9", false, 0 };
        const Adapter other { "y", nullptr, false, 0 };
        const Adapter many[] = { huge, other, huge };
        SystemInfo::setGraphicsAdapters (many, 3);
        EXPECT_EQ (std::string (SystemInfo::getGpuInfo()).size(), (std::size_t) SystemInfo::textSize - 1);
    }

    TEST (EngineGuiSkinImages, TwentyTwoImagesInLoadingOrder)
    {
        const char* const names[] = {
            "gui_mouse.png", "gui_background.png", "gui_selection.png", "gui_tooltip.png", "gui_vpaned.png",
            "gui_hpaned.png", "gui_border.png", "gui_tabbox.png", "gui_window.png", "gui_button.png",
            "gui_checkbox.png", "gui_combobox.png", "gui_treebox.png", "gui_vspacer.png", "gui_hspacer.png",
            "gui_vslider.png", "gui_hslider.png", "gui_vscroll.png", "gui_hscroll.png", "gui_spinbox.png",
            "gui_editor.png", "gui_white.png"
        };

        static_assert (numGuiSkinImages == 22);

        for (int i = 0; i < numGuiSkinImages; ++i)
        {
            EXPECT_EQ (guiSkinImages[i].index, i);
            EXPECT_STREQ (guiSkinImages[i].fileName, names[i]);
            EXPECT_EQ (guiSkinImages[i].texture, nullptr);
        }
    }
}
