#include "ui/QuickStartWizardPage.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int imagePageTextHeight = 52;

        int getMargin()         { return uiScaleX (0.6f); }
    }

    QuickStartWizardPage::QuickStartWizardPage() : textHeight (3 * getAppLookAndFeel().lineHeight)
    {
        setOpaque (true);
    }

    QuickStartWizardPage::QuickStartWizardPage (const juce::Image& image) : textHeight (imagePageTextHeight), pageImage (image)
    {
        setOpaque (true);
    }

    QuickStartWizardPage::~QuickStartWizardPage() = default;

    void QuickStartWizardPage::drawImageCentred (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        if (! image.isValid() || area.getWidth() <= 0 || area.getHeight() <= 0)
            return;

        const double x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const double iw = image.getWidth(), ih = image.getHeight();
        double drawnHeight = h;
        double f = iw * h / ih;

        if (f > w)
        {
            f = w;
            drawnHeight = ih * w / iw;
        }

        g.drawImage (image, juce::roundToInt (x + (w - f) / 2.0), juce::roundToInt (y + (h - drawnHeight) / 2.0),
                     juce::roundToInt (f), juce::roundToInt (drawnHeight), 0, 0, image.getWidth(), image.getHeight());
    }

    juce::StringArray QuickStartWizardPage::wrapText (const juce::String& text, const juce::Font& font, int width)
    {
        juce::StringArray lines;
        juce::String line;

        for (auto& word : juce::StringArray::fromTokens (text, " ", {}))
        {
            const auto candidate = line + word + " ";

            if ((int) std::ceil (font.getStringWidthFloat (candidate)) > width)
            {
                lines.add (line);
                line = word + " ";
            }
            else
            {
                line = candidate;
            }
        }

        if (line.isNotEmpty())
            lines.add (line);

        return lines;
    }

    void QuickStartWizardPage::paint (juce::Graphics& g)
    {
        g.fillAll (backgroundColour);

        if (pageImage.has_value())
            drawImageCentred (g, *pageImage, getLocalBounds());

        if (pageText.isEmpty())
            return;

        const auto& lookAndFeel = getAppLookAndFeel();
        const int d = textHeight / 3;
        const auto font = lookAndFeel.boldFont.withHeight ((float) d);
        const auto accent = lookAndFeel.accentColour;
        g.setFont (font);
        g.setColour (juce::Colour ((juce::uint8) (accent.getRed() * 0.625), (juce::uint8) (accent.getGreen() * 0.625),
                                   (juce::uint8) (accent.getBlue() * 0.625), accent.getAlpha()));

        auto area = textArea;

        for (auto& line : wrapText (pageText, font, textArea.getWidth()))
        {
            const auto band = area.removeFromTop (juce::jmin (d, area.getHeight()));
            g.drawText (line, band, juce::Justification::centred, false);
        }
    }

    void QuickStartWizardPage::resized()
    {
        const int m = getMargin();

        if (pageText.isNotEmpty())
            textArea = { m, m, juce::jmax (0, getWidth() - 2 * m), juce::jmin (juce::jmax (0, getHeight() - 2 * m), textHeight) };
        else
            textArea = {};
    }
}
