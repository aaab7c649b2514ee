#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContext;

/** The drawing of the selected layer's envelope, with a bar showing the layer's envelope level. */
class EnvelopeView : public juce::Component
{
public:
    explicit EnvelopeView (EditorContext& context);

    /** Where the view stands in the window. */
    static const juce::Rectangle<int> windowArea;

    struct Shape
    {
        float attackMs = 0.0f, decayMs = 0.0f, sustainPercent = 0.0f, releaseMs = 0.0f;
        bool on = false;

        bool operator== (const Shape& other) const noexcept
        {
            return attackMs == other.attackMs && decayMs == other.decayMs && sustainPercent == other.sustainPercent
                   && releaseMs == other.releaseMs && on == other.on;
        }
    };

    /** The envelope's outline in window coordinates: attack, decay and release on a square-root
        time axis with a fixed sustain plateau between them, always spanning x 684 to 1080, from
        silence at y 624 to full level at y 564.
    */
    static juce::Path makePath (const Shape& shape);

    /** The level bar in window coordinates for an envelope level of 0..1; a level that is not
        finite counts as 0, and levels outside 0..1 are held at the nearer end.
    */
    static juce::Rectangle<float> levelBar (float level);

    /** Repaints what changed since the last call: the drawing when the shape changed, only the
        bar when the level did.
    */
    void refresh (float level);

    void paint (juce::Graphics& g) override;

private:
    Shape currentShape() const;
    float currentLevel() const;
    void repaintWindowArea (juce::Rectangle<float> area);

    EditorContext& context;
    Shape shownShape;
    int shownLayer = -1;
    float shownLevel = -1.0f;
};
