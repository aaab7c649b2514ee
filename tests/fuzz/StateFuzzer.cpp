// Feeds outside input to the plug-in's state restore and to the stored one-shot decoder.
// The first byte chooses the target; the rest is the input:
//   0: the host's state data as it comes (binary form with its header),
//   1: XML text, wrapped in the binary form before restoring it,
//   2: the stored text of a one-shot block.

#include "UserSampleBlock.h"
#include "VelunderProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
/** The framework's runtime, and a user home of its own so that no real settings file is read. */
struct FuzzRuntime
{
    FuzzRuntime()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velunder-fuzz-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
};

juce::MemoryBlock framed (const uint8_t* text, size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void restoreAndRoundTrip (const void* data, size_t size)
{
    VelunderProcessor processor;
    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.selectAbSlot (1 - processor.getActiveAbSlot());
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.selectAbSlot (1 - processor.getActiveAbSlot());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never shut down: the framework's own statics may be gone by the time this one would be.
    static auto* runtime = new FuzzRuntime();
    juce::ignoreUnused (runtime);

    if (size == 0 || size > (size_t) std::numeric_limits<int>::max() / 2)
        return 0;

    const auto target = data[0] % 3;
    ++data;
    --size;

    if (target == 0)
    {
        restoreAndRoundTrip (data, size);
    }
    else if (target == 1)
    {
        const auto state = framed (data, size);
        restoreAndRoundTrip (state.getData(), state.getSize());
    }
    else
    {
        // Stored texts reach the decoder from parsed XML, which is valid UTF-8.
        const auto* text = reinterpret_cast<const char*> (data);

        if (juce::CharPointer_UTF8::isValidString (text, (int) size))
            UserSampleBlock::decode (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + size)));
    }

    return 0;
}
