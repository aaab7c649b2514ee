/*
 * Checks whether XML text stays inside a plain subset before the framework's parser sees it, and
 * records where attributes whose names start with "base64:" sit. checkXmlInput builds a Scanner
 * that moves one cursor through any leading space and markup, then through the root element.
 * scanElement and scanContent call each other once per nesting level, and scanText, scanQuoted and
 * scanEntity handle the characters in between. Every step returns false on refusal, and the first
 * false ends the whole walk. Binary attribute ranges are gathered along the way but handed back
 * only when the whole document was accepted.
 */
#include "XmlInputCheck.h"

namespace
{
using CharPointer = juce::String::CharPointerType;

bool isSpace (juce::juce_wchar c) noexcept
{
    // Space plus the control characters tab through carriage return (codes 9 to 13).
    return c == ' ' || (c >= 9 && c <= 13);
}

/** The ASCII part of the characters the parser takes into element and attribute names;
    a name that uses any other character is refused.
*/
bool isNameChar (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

/** Walks the text the way the framework's parser does, one character at a time, refusing
    everything outside the plain subset that the parser handles safely.
*/
class Scanner
{
public:
    Scanner (const juce::String& text, int maxDepthToAccept)
        : start (text.getCharPointer()), p (start), maxDepth (maxDepthToAccept)
    {
    }

    bool scanDocument()
    {
        // The root must be an element. Text, the end of the string or a '<!' declaration such as a
        // DOCTYPE before it refuses the document. Nothing after the root's closing tag is
        // examined.
        if (! skipSpaceAndMarkup() || *p != '<' || p[1] == '!')
            return false;

        // The root counts as depth 1, so a maxDepth of 1 accepts a root only when it has no child
        // elements.
        return scanElement (1);
    }

    std::vector<std::pair<size_t, size_t>> binaryAttributes;

private:
    bool startsWith (const char* s) const noexcept
    {
        const auto length = (int) std::strlen (s);
        // Compares only the first length characters, so text that ends before s is complete does
        // not match.
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (s), length) == 0;
    }

    bool skipPast (const char* terminator) noexcept
    {
        // Searches from the cursor to the end of the text. When the terminator never appears the
        // cursor stays where it is and the caller refuses.
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (index < 0)
            return false;

        p += index + (int) std::strlen (terminator);
        return true;
    }

    /** White space, comments and processing instructions, as the parser skips them between tokens. */
    bool skipSpaceAndMarkup() noexcept
    {
        for (;;)
        {
            while (isSpace (*p))
                ++p;

            if (startsWith ("<!--"))
            {
                // Stepping over the opener first means "<!-->" is not taken as a finished comment.
                p += 4;

                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                p += 2;

                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool skipName() noexcept
    {
        // An empty name refuses, so "< a>" or a bare '<' ends the scan.
        if (! isNameChar (*p))
            return false;

        while (isNameChar (*p))
            ++p;

        return true;
    }

    /** Digits of a character reference up to its ';', which must name a Unicode character. */
    bool scanCharacterReference (int radix, int maxDigits) noexcept
    {
        juce::int64 value = 0;
        int digits = 0;

        for (;; ++p)
        {
            const auto c = *p;

            // The string's terminating NUL is not a digit, so text that ends inside a reference
            // refuses rather than reading on.
            if (c == ';')
                break;

            const auto digit = radix == 16 ? juce::CharacterFunctions::getHexDigitValue (c)
                                           : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

            // maxDigits bounds the value as well as the length. Six hex digits reach at most
            // 0xffffff and seven decimal digits at most 9999999, so the int64 cannot overflow.
            if (digit < 0 || ++digits > maxDigits)
                return false;

            value = value * radix + digit;
        }

        ++p;
        // Refuses "&#;" (no digits), "&#0;" (zero) and values past the last code point. For
        // example "&#x110000;" is 1114112 and refuses, while "&#x10ffff;" passes.
        return digits > 0 && value > 0 && value <= 0x10ffff;
    }

    /** An entity at '&': one of the five predefined ones or a character reference. */
    bool scanEntity() noexcept
    {
        ++p;

        // Matching ignores case, so "&AMP;" passes as well as "&amp;".
        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);

            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        // Any other named entity, such as one a document type would declare, refuses.
        if (*p != '#')
            return false;

        ++p;

        if (*p == 'x' || *p == 'X')
        {
            ++p;
            return scanCharacterReference (16, 6);
        }

        return scanCharacterReference (10, 7);
    }

    bool scanQuoted() noexcept
    {
        // Called with the cursor on the opening quote. Only the same character, single or double,
        // closes the value, so the other kind may appear inside it.
        const auto quote = *p;
        ++p;

        for (;;)
        {
            const auto c = *p;

            // Reaching the terminating NUL means the value was never closed.
            if (c == 0)
                return false;

            if (c == quote)
            {
                ++p;
                return true;
            }

            // Entities in values are checked just as in text, so a lone '&' refuses.
            if (c == '&')
            {
                if (! scanEntity())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    size_t offset (CharPointer position) const noexcept
    {
        return (size_t) (position.getAddress() - start.getAddress());
    }

    bool scanAttribute()
    {
        const auto nameStart = p;
        // The caller has already seen a name character, so this cannot fail here.
        skipName();
        // The prefix test is case-sensitive: "base64:blob" is recorded but "Base64:blob" is not.
        const auto isBinary = juce::String (nameStart, p).startsWith ("base64:");

        if (! skipSpaceAndMarkup() || *p != '=')
            return false;

        ++p;

        if (! skipSpaceAndMarkup() || (*p != '"' && *p != '\''))
            return false;

        if (! scanQuoted())
            return false;

        // The range runs from the first name character to just past the closing quote, so erasing
        // it removes the whole attribute but not the space in front of it.
        if (isBinary)
            binaryAttributes.emplace_back (offset (nameStart), offset (p));

        return true;
    }

    bool scanElement (int depth)
    {
        // Checked before anything else at this level, so recursion never goes deeper than
        // maxDepth.
        if (depth > maxDepth)
            return false;

        ++p;

        if (! skipName())
            return false;

        for (;;)
        {
            if (! skipSpaceAndMarkup())
                return false;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                return scanContent (depth);
            }

            // Anything other than '/>', '>' or the first character of another attribute name
            // refuses.
            if (! isNameChar (*p) || ! scanAttribute())
                return false;
        }
    }

    bool scanText() noexcept
    {
        for (;;)
        {
            const auto c = *p;

            if (c == 0)
                return false;

            if (c == '<')
            {
                // Text ends at any '<' that does not open a comment, and the caller decides what
                // that tag is.
                if (! startsWith ("<!--"))
                    return true;

                p += 4;

                if (! skipPast ("-->"))
                    return false;
            }
            else if (c == '&')
            {
                if (! scanEntity())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    bool scanContent (int depth)
    {
        for (;;)
        {
            const auto beforeSpace = p;

            if (! skipSpaceAndMarkup() || *p == 0)
                return false;

            if (*p != '<')
            {
                // Text after a processing instruction: the parser steps back to the
                // instruction, reads no text and then loops on the same spot for ever.
                p = beforeSpace;

                // If the rewound text starts with a tag such as "<?pi?>", scanText stops at once
                // and the content refuses. Plain leading text such as "  hello<" moves the cursor
                // on to the '<'.
                if (! scanText() || p == beforeSpace)
                    return false;

                continue;
            }

            // A closing tag is passed over up to its '>' and ends this element's content.
            if (p[1] == '/')
                return skipPast (">");

            if (startsWith ("<![CDATA["))
            {
                // CDATA content is taken as it is, up to its "]]>".
                p += 9;

                if (! skipPast ("]]>"))
                    return false;

                continue;
            }

            // Any other '<!' form refuses. A child element is scanned one level deeper.
            if (p[1] == '!' || ! scanElement (depth + 1))
                return false;
        }
    }

    // start stays at the first character so that offsets can be measured from it. p is the single
    // cursor that every step advances.
    const CharPointer start;
    CharPointer p;
    const int maxDepth;
};
} // namespace

XmlInputCheck checkXmlInput (const juce::String& text, int maxDepth)
{
    Scanner scanner (text, maxDepth);
    XmlInputCheck result;
    result.safe = scanner.scanDocument();

    // Ranges found before a refusal are dropped, so a refused result always carries an empty list.
    if (result.safe)
        result.binaryAttributes = std::move (scanner.binaryAttributes);

    return result;
}
