/*
 * Wraps the compound-file tree. parse reads the whole tree from a buffer, write hands it to a sink
 * piece by piece, serialize collects those pieces into one buffer, and stream looks up a stream
 * directly under the root.
 */
#include "xls/CompoundFile.h"

#include "xls/CompoundFileFormat.h"

namespace xls {

CompoundFile CompoundFile::parse(const Bytes &file)
{
    CompoundFile cf;
    cf.m_root = cfb::readTree(file);
    return cf;
}

void CompoundFile::write(const ByteSink &sink) const
{
    cfb::writeTree(m_root, sink);
}

Bytes CompoundFile::serialize() const
{
    Bytes file;
    write([&file](const std::uint8_t *data, std::size_t size) { file.insert(file.end(), data, data + size); });
    return file;
}

CompoundEntry *CompoundFile::stream(const std::u16string &name)
{
    // Names match ignoring case for ASCII letters only; every other character must match exactly.
    auto upper = [](std::u16string s) {
        for (char16_t &c : s)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
        return s;
    };
    for (CompoundEntry &e : m_root.children)
        if (e.type == CompoundEntry::Stream && upper(e.name) == upper(name))
            return &e;
    return nullptr;
}

}   // namespace xls
