#pragma once
// Little-endian reading with every access checked against the buffer's end, and
// little-endian appending. Every length and field read from a file goes through
// Reader or the checked field accessors, so a damaged file becomes a FormatError
// instead of a read past the end.
#include "xls/Workbook.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace xls {

using Bytes = std::vector<std::uint8_t>;

class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size, const char *what) : m_data(data), m_size(size), m_what(what) {}
    explicit Reader(const Bytes &bytes, const char *what = "record") : Reader(bytes.data(), bytes.size(), what) {}

    std::size_t pos() const { return m_pos; }
    std::size_t size() const { return m_size; }
    std::size_t left() const { return m_size - m_pos; }
    void seek(std::size_t pos)
    {
        need(pos, 0);
        m_pos = pos;
    }
    void skip(std::size_t n)
    {
        need(m_pos, n);
        m_pos += n;
    }
    const std::uint8_t *here() const { return m_data + m_pos; }

    std::uint8_t u8()
    {
        need(m_pos, 1);
        return m_data[m_pos++];
    }
    std::uint16_t u16()
    {
        need(m_pos, 2);
        std::uint16_t v = std::uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        need(m_pos, 4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | m_data[m_pos + i];
        m_pos += 4;
        return v;
    }
    std::uint64_t u64()
    {
        std::uint64_t lo = u32();
        return lo | std::uint64_t(u32()) << 32;
    }
    double f64()
    {
        std::uint64_t v = u64();
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    Bytes bytes(std::size_t n)
    {
        need(m_pos, n);
        Bytes b(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return b;
    }

private:
    void need(std::size_t at, std::size_t n) const
    {
        if (at > m_size || n > m_size - at)
            throw FormatError(std::string("The workbook is damaged: a ") + m_what + " ends too soon");
    }
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    const char *m_what;
};

inline void put8(Bytes &b, std::uint8_t v)
{
    b.push_back(v);
}
inline void put16(Bytes &b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void putF64(Bytes &b, double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    put32(b, std::uint32_t(v));
    put32(b, std::uint32_t(v >> 32));
}
inline void putBytes(Bytes &b, const Bytes &more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// Fields at fixed offsets of a record's data: a record too short for the field
// is a damaged file, never a read or write past its end.
inline void needField(const Bytes &b, std::size_t at, std::size_t n)
{
    if (at > b.size() || n > b.size() - at)
        throw FormatError("The workbook is damaged: a record is too short for its fields");
}
inline std::uint16_t get16(const Bytes &b, std::size_t at)
{
    needField(b, at, 2);
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
inline std::uint32_t get32(const Bytes &b, std::size_t at)
{
    needField(b, at, 4);
    return std::uint32_t(get16(b, at)) | std::uint32_t(get16(b, at + 2)) << 16;
}
inline void set16(Bytes &b, std::size_t at, std::uint16_t v)
{
    needField(b, at, 2);
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void set32(Bytes &b, std::size_t at, std::uint32_t v)
{
    set16(b, at, std::uint16_t(v));
    set16(b, at + 2, std::uint16_t(v >> 16));
}

}   // namespace xls
