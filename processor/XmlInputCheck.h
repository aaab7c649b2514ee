#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** What a look at XML text from outside (a host project, a preset or settings file) found
    before the framework's parser is given it.

    The parser recurses once per nesting level, follows document type declarations into
    entity expansions (recursively, and into other files when it reads a file), and reads past
    the end of its text on some malformed character references. The check accepts only text
    that the parser reads without any of that.
*/
struct XmlInputCheck
{
    /** True when the text holds one complete root element that is safe to parse. */
    bool safe = false;

    /** Byte ranges (start, end) in the text's UTF-8 of every attribute whose name starts with
        "base64:". Converting such an attribute to a tree property decodes it and sizes memory
        from an unchecked byte count, so these are removed before conversion.
    */
    std::vector<std::pair<size_t, size_t>> binaryAttributes;
};

/** Checks XML text: no document type declaration, only the predefined entities and
    character references, a complete root element, and elements nested at most maxDepth deep.
*/
XmlInputCheck checkXmlInput (const juce::String& text, int maxDepth);
