#include "CommandTestSupport.h"

#include "commands/edit/EffectDialogBase.h"
#include "ui/BaseLookAndFeel.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        std::unique_ptr<juce::Component> editorOfSize (int width, int height)
        {
            auto editor = std::make_unique<juce::Component>();
            editor->setSize (width, height);
            return editor;
        }
    }

    TEST (EffectDialogBaseTest, TitledByTheCommandWithApplyClearAndCancel)
    {
        auto doc = std::make_shared<TestDoc>();
        EffectDialogBase bend (doc.get(), 0x3a00d, editorOfSize (380, 240));
        EffectDialogBase trill (doc.get(), 0x3a011, editorOfSize (220, 120));

        EXPECT_EQ (bend.getName(), "Bend");
        EXPECT_EQ (trill.getName(), "Trill");

        juce::StringArray buttons;

        for (auto* b : bend.getButtonRow())
            buttons.add (b->getButtonText());

        EXPECT_EQ (buttons.joinIntoString (","), "Apply,Clear,Cancel");
        EXPECT_EQ (bend.getDefaultButton()->getButtonText(), "Apply");
    }

    TEST (EffectDialogBaseTest, TheEditorSitsWithinTheSharedMargins)
    {
        const int m = cmn::uiScaleY (0.52f), g = cmn::uiScaleX (0.4f);

        EffectDialogBase dialog (nullptr, 0x3a00d, editorOfSize (380, 240));
        EXPECT_EQ (dialog.getPreferredWidth(), 380 + 2 * m);
        EXPECT_EQ (dialog.getEditor().getBounds(), juce::Rectangle<int> (m, 2 * g, dialog.getWidth() - 2 * m, 240));

        struct Case { int width; juce::Rectangle<int> editor; int contentHeight; };
        const Case cases[] = {
            { 500,   { m, 2 * g, 500 - 2 * m, 240 },  2 * g + 240 + g },
            { 2 * m + 3, { m, 2 * g, 3, 240 },        2 * g + 240 + g },
            { m + 3, { m, 2 * g, 0, 240 },            2 * g + 240 + g },    // narrower than both margins
            { m - 1, { m - 1, 2 * g, 0, 240 },        2 * g + 240 + g },    // no room left at all
        };

        for (const auto& c : cases)
        {
            const auto content = dialog.layoutContent (c.width);
            EXPECT_EQ (dialog.getEditor().getBounds(), c.editor) << c.width;
            EXPECT_EQ (content, std::make_pair (c.width, c.contentHeight)) << c.width;
        }

        // A very tall editor is cut to the content's limit and the gap under it goes first.
        EffectDialogBase tall (nullptr, 0x3a00d, editorOfSize (100, 40000));
        const auto content = tall.layoutContent (200);
        EXPECT_EQ (tall.getEditor().getHeight(), EffectDialogBase::maxContentHeight - 2 * g);
        EXPECT_EQ (content.second, EffectDialogBase::maxContentHeight);
    }
}
