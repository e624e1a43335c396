/*
 * Counts code points by skipping the low half of each valid surrogate pair; a lone surrogate
 * counts as one.
 */
#include "logic/TextLength.h"

namespace textlength {

int characters(const QString &text)
{
    int count = 0;
    for (int at = 0; at < text.size(); ++at, ++count)
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    return count;
}

}   // namespace textlength
