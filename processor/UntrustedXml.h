#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML from a host project or a file is outside input: a damaged or crafted document must
// neither crash nor hang the host. These readers return nothing for text that the framework's
// parser cannot read safely, and drop "base64:" attributes, which the conversion to a tree
// would decode into blocks sized from an unchecked count.

/** Parses XML text from outside; nothing when it is not one complete, safe document. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** The XML in the framework's binary state form ("VC2!", the text's byte length, the text). */
std::unique_ptr<juce::XmlElement> untrustedXmlFromBinary (const void* data, int sizeInBytes);

/** Reads an XML file of at most maxBytes from its text, so that nothing in it can make the
    parser open other files; nothing when the file is missing, unreadable, larger or unsafe.
*/
std::unique_ptr<juce::XmlElement> loadUntrustedXmlFile (const juce::File& file, juce::int64 maxBytes);
