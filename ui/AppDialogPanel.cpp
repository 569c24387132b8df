#include "ui/AppDialogPanel.h"

#include "ui/BaseLookAndFeel.h"
#include "ui/FullClientDialog.h"

namespace cmn
{
    AppDialogPanel::AppDialogPanel (const juce::String& componentName, unsigned flags)
        : juce::Component (componentName)
    {
        if (flags & okButton)       ok = addStandardButton ("OK");
        if (flags & applyButton)    apply = addStandardButton ("Apply");
        if (flags & resetButton)    reset = addStandardButton ("Reset");
        if (flags & clearButton)    clear = addStandardButton ("Clear");
        if (flags & cancelButton)   cancel = addStandardButton ("Cancel");
        if (flags & closeButton)    close = addStandardButton ("Close");

        defaultButton = apply != nullptr ? apply.get() : ok != nullptr ? ok.get() : close.get();
    }

    AppDialogPanel::~AppDialogPanel()
    {
        buttonRow.clear();
        close.reset();
        cancel.reset();
        clear.reset();
        reset.reset();
        apply.reset();
        ok.reset();
    }

    std::unique_ptr<juce::TextButton> AppDialogPanel::addStandardButton (const juce::String& text)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        addAndMakeVisible (button.get());
        buttonRow.add (button.get());
        button->addListener (this);
        return button;
    }

    std::pair<int, int> AppDialogPanel::getMinimumButtonsWidth (int width)
    {
        const auto n = buttonRow.size();
        const auto h = uiScaleX (1.8f);
        const auto w = uiScaleX (5.0f);
        const auto m = uiScaleX (0.4f);
        const auto g = uiScaleY (0.52f);

        if (n > 0)
            width = juce::jmax (width, (n + 1) * g + n * w);

        const auto content = layoutContent (width);

        if (n == 0)
            return content;

        const auto gap = juce::jmin (h, (width - n * w) / (n + 1));
        auto x = juce::jlimit (0, width, (width - (n - 1) * gap - n * w) / 2);
        const auto y = content.second + m;

        for (auto* button : buttonRow)
        {
            const auto bw = juce::jmin (juce::jmax (0, width - x), w);
            button->setBounds (x, y, bw, h);
            x += bw + juce::jmin (juce::jmax (0, width - x - bw), gap);
        }

        return { content.first, content.second + h + 2 * m };
    }

    void AppDialogPanel::updateSize()
    {
        laidOut = true;
        const auto size = getMinimumButtonsWidth (getPreferredWidth());
        setBounds (getX(), getY(), size.first, size.second);
    }

    void AppDialogPanel::resized()
    {
        getMinimumButtonsWidth (getWidth());
    }

    bool AppDialogPanel::keyPressed (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();

        if (key.getKeyCode() == juce::KeyPress::returnKey && defaultButton != nullptr
            && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
        {
            buttonClicked (defaultButton);
            return true;
        }

        return false;
    }

    void AppDialogPanel::closeDialog()
    {
        FullClientDialog::closeModal (this, 0);
    }

    void AppDialogPanel::buttonClicked (juce::Button* b)
    {
        if (b == nullptr)
            return;

        if (b == ok.get())
        {
            if (isInputValid())
            {
                onOk();
                closeDialog();
            }
        }
        else if (b == apply.get())
        {
            if (isInputValid())
            {
                onApply();
                closeDialog();
            }
        }
        else if (b == reset.get())
        {
            onReset();
        }
        else if (b == clear.get())
        {
            onClear();
            closeDialog();
        }
        else if (b == cancel.get() || b == close.get())
        {
            onCancel();
            closeDialog();
        }
    }
}
